// Lines of the double-star catalogue's summary file for tests and the
// benchmark, written column by column as the keepers' layout places them.
#pragma once

#include <string>

namespace dscalc::testing {

struct WdsLineFields {
    std::string wds = "07346+3153";
    std::string discoverer = "STF1110";
    std::string components = "AB";
    std::string firstYear = "1778", lastYear = "2026", observations = "1577";
    std::string firstPA = "303", lastPA = "49";
    std::string firstSep = "5.2", lastSep = "5.7";
    std::string magA = "1.93", magB = "2.97";
    std::string spectrum = "A1V+A4Vm";
    std::string motionA = "-206-148", motionB = "-206-148";
    std::string durchmusterung = "+32 1581";
    std::string notes = "NO V";
    std::string position = "073435.86+315317.8";
};

// Text placed with its last character at column `last` (right-aligned) or
// its first at column `first` (left-aligned), columns counted from 1.
inline void PutRight(std::string& line, std::size_t last, const std::string& text) {
    line.replace(last - text.size(), text.size(), text);
}
inline void PutLeft(std::string& line, std::size_t first, const std::string& text) {
    line.replace(first - 1, text.size(), text);
}

inline std::string WdsLine(const WdsLineFields& f) {
    std::string line(130, ' ');
    PutLeft(line, 1, f.wds);
    PutLeft(line, 11, f.discoverer);
    PutLeft(line, 18, f.components);
    PutRight(line, 27, f.firstYear);
    PutRight(line, 32, f.lastYear);
    PutRight(line, 37, f.observations);
    PutRight(line, 41, f.firstPA);
    PutRight(line, 45, f.lastPA);
    PutRight(line, 51, f.firstSep);
    PutRight(line, 57, f.lastSep);
    PutRight(line, 63, f.magA);
    PutRight(line, 69, f.magB);
    PutLeft(line, 71, f.spectrum);
    PutLeft(line, 81, f.motionA);
    PutLeft(line, 90, f.motionB);
    PutLeft(line, 99, f.durchmusterung);
    PutLeft(line, 108, f.notes);
    PutLeft(line, 113, f.position);
    return line;
}

// Castor, gamma Virginis and the two pairs of epsilon Lyrae, as the summary
// file gives them (figures of the 2020s).
inline std::string CastorLine() { return WdsLine({}); }
inline std::string GammaVirginisLine() {
    return WdsLine({"12417-0127", "STF1670", "AB", "1718", "2023", "1416", "293", "1", "6.0", "3.3",
                    "3.48", "3.50", "F0V+F0mV", "-615+061", "-615+061", "-00 2601", "NO",
                    "124141.49-012657.4"});
}
inline std::string EpsilonLyrae12Line() {
    return WdsLine({"18443+3940", "STF2382", "AB", "1779", "2023", "1067", "30", "344", "3.6",
                    "2.3", "5.15", "6.10", "A4V+F1V", "+011+062", "+007+052", "+39 3509", "NO",
                    "184420.35+394012.4"});
}
inline std::string EpsilonLyrae34Line() {
    return WdsLine({"18443+3940", "STF2383", "CD", "1778", "2023", "1015", "178", "76", "3.0",
                    "2.4", "5.25", "5.38", "A8Vn+F0Vn", "+007+050", "+007+050", "+39 3510", "NO",
                    "184422.78+393645.6"});
}

}  // namespace dscalc::testing
