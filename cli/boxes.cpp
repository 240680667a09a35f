#include "boxes.h"

#include "common/numbers.h"

namespace dscalc::cli {

std::string Shown(const std::string& text) { return std::string(TrimBlanks(text)); }

void ShownInto(std::string& to, const std::string& text) { to.assign(TrimBlanks(text)); }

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
