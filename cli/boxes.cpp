#include "boxes.h"

namespace dscalc::cli {

std::string Shown(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

void ShownInto(std::string& to, const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        to.clear();
        return;
    }
    to.assign(text, first, text.find_last_not_of(' ') - first + 1);
}

std::string OneLine(const std::string& text) {
    std::string line;
    for (char c : text) {
        if (c == '\r') continue;
        line += (c == '\n' || c == '\t') ? ' ' : c;
    }
    return Shown(line);
}

void CollectedBoxes::MessageBox(const std::string& text, const std::string&) {
    texts_.push_back(OneLine(text));
}

std::optional<std::string> CollectedBoxes::InputBox(const std::string&, const std::string&) {
    return std::nullopt;
}

void CollectedBoxes::ErrorBox(const std::string& text, const std::string&) {
    texts_.push_back(OneLine(text));
}

}  // namespace dscalc::cli
