#include "current_pair_fields.h"

#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include "common/sky/current_pair.h"

namespace dscalc::ui {

namespace {

// "07 34 35.9" as its three figures; nothing when it is not three.
std::optional<std::array<std::string, 3>> ThreeFigures(const std::string& text) {
    std::istringstream words(text);
    std::array<std::string, 3> figures;
    for (std::string& figure : figures) {
        if (!(words >> figure)) return std::nullopt;
    }
    std::string more;
    if (words >> more) return std::nullopt;
    return figures;
}

}  // namespace

void ShowCurrentPair(Label& line) { line.SetCaption(CurrentPairLine(ReadCurrentPair())); }

bool OfferCurrentPair(Label& line, const CurrentPairFields& fields) {
    const ReadCurrentPairResult read = ReadCurrentPair();
    std::string caption = CurrentPairLine(read);
    if (!read.pair) {
        line.SetCaption(caption);
        return false;
    }
    std::vector<std::string> filled;
    // The position: every field of it empty, and the pair's two figures
    // each three, or none is filled.
    std::vector<std::pair<Edit*, std::string>> position;
    bool empty = true;
    const auto take = [&](const std::array<Edit*, 3>& edits, const std::string& text) {
        if (!edits[0]) return;
        for (const Edit* field : edits) empty = empty && field->Text().empty();
        const auto figures = ThreeFigures(text);
        if (!figures) {
            empty = false;
            return;
        }
        for (std::size_t i = 0; i < 3; ++i) position.emplace_back(edits[i], (*figures)[i]);
    };
    take(fields.rightAscension, read.pair->rightAscension);
    take(fields.declination, read.pair->declination);
    const bool placed = empty && !position.empty();
    if (placed) {
        for (auto& [field, text] : position) field->SetText(text);
        filled.push_back(fields.rightAscension[0] ? "position" : "declination");
    }
    if (fields.properMotionRA && fields.properMotionRA->Text().empty() &&
        !read.pair->properMotionRA.empty()) {
        fields.properMotionRA->SetText(read.pair->properMotionRA);
        filled.push_back("proper motion");
    }
    if (!filled.empty()) {
        caption += "; its ";
        for (std::size_t i = 0; i < filled.size(); ++i) caption += (i ? " and " : "") + filled[i];
        caption += " filled in";
    }
    line.SetCaption(caption);
    return placed;
}

}  // namespace dscalc::ui
