#include "calculation.h"

namespace dscalc::cli {

Outcome Finish(const CollectedBoxes& boxes, const std::vector<std::string>& shown) {
    Outcome outcome;
    outcome.boxes = boxes.Texts();
    for (const std::string& text : shown) {
        std::string result = Shown(text);
        if (result.empty()) {
            outcome.results.clear();
            return outcome;
        }
        outcome.results.push_back(std::move(result));
    }
    return outcome;
}

const std::vector<FormCalculation>& FormCalculations() {
    static const std::vector<FormCalculation> calculations = {
        JulianCalculation(), JulianToDateCalculation(), PolarCalculation(),  PrecessCalculation(),
        TripleCalculation(), FocalCalculation(),        ZenithCalculation(),
    };
    return calculations;
}

}  // namespace dscalc::cli
