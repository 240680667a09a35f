#include "current_pair_fields.h"

#include <optional>
#include <sstream>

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

bool OfferCurrentPairPosition(Label& line, const std::array<Edit*, 3>& rightAscension,
                              const std::array<Edit*, 3>& declination) {
    const ReadCurrentPairResult read = ReadCurrentPair();
    line.SetCaption(CurrentPairLine(read));
    if (!read.pair) return false;
    for (const auto* fields : {&rightAscension, &declination}) {
        for (const Edit* field : *fields) {
            if (!field->Text().empty()) return false;
        }
    }
    const auto ra = ThreeFigures(read.pair->rightAscension);
    const auto dec = ThreeFigures(read.pair->declination);
    if (!ra || !dec) return false;
    for (std::size_t i = 0; i < 3; ++i) {
        rightAscension[i]->SetText((*ra)[i]);
        declination[i]->SetText((*dec)[i]);
    }
    return true;
}

}  // namespace dscalc::ui
