// What the random clicks know of this window: the values its handlers test
// or are delicate at, and the boxes and texts it may show.
#include "tools/testing/clicks.h"

#include "daycount/frmdaycount.h"

namespace dscalc::tools {

namespace {

// "hh : mm : ss.s", each part within its range.
std::optional<std::string> SiderealTime(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(" : ", start);
        parts.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) break;
        start = end + 3;
    }
    if (parts.size() != 3) return "not hours : minutes : seconds";
    const double limits[3] = {24.0, 60.0, 60.0};
    for (std::size_t k = 0; k < 3; ++k) {
        const auto value = ShownNumber(parts[k]);
        if (!value || !(*value >= 0.0 && *value < limits[k]) ||
            parts[k].find('-') != std::string::npos) {
            return "a part out of its range";
        }
    }
    return std::nullopt;
}

// A field of the calendar date a Julian date gives back: a figure in
// [low, high] or no figure at all.
TextCheck Within(std::string field, double low, double high, std::string fault) {
    return {std::move(field), [low, high, fault](const std::string& text) {
                if (text.find("nan") != std::string::npos ||
                    text.find("inf") != std::string::npos ||
                    text.find("NaN") != std::string::npos || text.find("Inf") != std::string::npos)
                    return std::optional<std::string>("not a number");
                const auto value = ShownNumber(text);
                if (value && !(*value >= low && *value <= high)) return std::optional(fault);
                return std::optional<std::string>();
            }};
}

}  // namespace

template <>
ProgramClicks ClicksOf<TfrmDayCount>() {
    ProgramClicks p;
    p.anchors = {0,
                 0.5,
                 1125899906842624.0,
                 1125899906842623.5,
                 2451545,
                 2451545.3,
                 2299160.5,
                 2299149.5,
                 1e15,
                 -4712,
                 1582,
                 1900,
                 2000,
                 2024,
                 1,
                 2,
                 12,
                 13,
                 28,
                 29,
                 31,
                 32,
                 23.99999,
                 59.95,
                 59.99};
    p.sexagesimalBoxes = true;
    p.calendarBoxes = true;
    p.boxes = {{"Valid only for non-negative Julian dates", "Invalid data"}};
    p.boxPatterns = {
        {"File not found",
         "Geographical Location file missing.  Longitude = 0, time zone = 0 assumed. \n",
         kLocationAdvice},
        {"Input Error", "'", "' is not a time: type 22:15, 22 15 30 or decimal hours. "}};
    // Where the time is counted from, and in which scale.
    p.words = {"Local", "Greenwich", "Local Time", "Universal Time"};
    // The sidereal time is named for its meridian once worked out.
    p.checks = {{"Greenwich apparent sidereal time", SiderealTime},
                {"Local apparent sidereal time", SiderealTime},
                Within("Month", 1, 12, "no month"),
                Within("Day", 1, 31, "no day of a month"),
                {"Time: hours", [](const std::string& text) {
                     const auto value = ShownNumber(text);
                     if (value && !(*value >= 0 && *value < 24)) {
                         return std::optional<std::string>("no hour of a day");
                     }
                     return std::optional<std::string>();
                 }}};
    return p;
}

}  // namespace dscalc::tools
