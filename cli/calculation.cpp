#include "calculation.h"

namespace dscalc::cli {

void TypeInto(const std::vector<ui::Edit*>& fields, const std::vector<std::string>& values) {
    for (std::size_t i = 0; i < fields.size() && i < values.size(); ++i) fields[i]->Type(values[i]);
}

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
        {"julian",
         "",
         "daycount",
         "the Julian date, epochs and sidereal time of a date",
         {"year", "month", "day", "hours", "minutes", "seconds"},
         {"time", "meridian", "sidereal-time", "day-of-year", "jd", "besselian-epoch",
          "julian-epoch"},
         true,
         RunJulian},
        {"julian",
         "to-date",
         "daycount",
         "the date and time of a Julian date",
         {"jd"},
         {"year", "month", "day", "hours", "minutes", "seconds", "sidereal-time", "day-of-year",
          "besselian-epoch", "julian-epoch"},
         false,
         RunJulianToDate},
        {"polar",
         "",
         "polarconv",
         "PA and separation from the two stars' co-ordinates",
         {"ra1-h", "ra1-m", "ra1-s", "dec1-d", "dec1-m", "dec1-s", "ra2-h", "ra2-m", "ra2-s",
          "dec2-d", "dec2-m", "dec2-s"},
         {"ra-diff-h", "ra-diff-m", "ra-diff-s", "dec-diff-d", "dec-diff-m", "dec-diff-s", "pa",
          "sep", "sep-unit"},
         false,
         RunPolar},
        {"precess",
         "",
         "angleshift",
         "a position angle carried to another equinox",
         {"ra-h", "ra-m", "ra-s", "dec-d", "dec-m", "dec-s", "pm", "pa", "from", "to"},
         // Every column its own name: JSON readers keep one value a key.
         {"pa-out"},
         false,
         RunPrecess},
        {"triple",
         "",
         "thirdbody",
         "the measure of C from A, from C from AB's mid-point",
         {"ab-pa", "ab-sep", "c-pa", "c-sep"},
         {"ac-pa", "ac-sep"},
         false,
         RunTriple},
        {"focal",
         "",
         "wirescope",
         "the least focal ratio for micrometer wires",
         {"wire"},
         {"f-ratio", "f-ratio-2x", "f-ratio-3x"},
         false,
         RunFocal},
        {"zenith",
         "",
         "zenithtool",
         "zenith distance, parallactic angle, refraction",
         {"year", "month", "day", "hours", "minutes", "seconds", "ra-h", "ra-m", "ra-s", "dec-d",
          "dec-m", "dec-s", "temp", "pressure", "pa", "sep"},
         {"parallactic-angle", "field-rotation", "besselian-epoch", "zenith-distance", "pa-out",
          "sep-out"},
         true,
         RunZenith},
    };
    return calculations;
}

}  // namespace dscalc::cli
