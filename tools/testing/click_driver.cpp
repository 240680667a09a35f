/*
 * Drives one calculator window with random clicks and judges what each click leaves behind.
 * RunRandomClicks seeds a mt19937_64 from the run's seed and the program name, installs
 * RandomDialogs so every prompt and box of the window goes through it, and per click types field
 * texts, picks radios, table rows and the two data files, then presses a button or runs a command.
 * Afterwards JudgeBox judges each box shown, Checker compares the window with a Snapshot taken
 * before the click, and the data files, measures log and data folder are checked. The first
 * failure ends the run with a report of fields and dialogs, and Summary turns the ClickRun into
 * text with a replay line.
 */
#include "tools/testing/click_driver.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "common/datafiles.h"
#include "common/faults.h"
#include "common/measures/log.h"
#include "common/numbers.h"
#include "common/testing/scripted_dialogs.h"
#include "common/ui/dialogs.h"
#include "common/ui/form.h"
#include "common/ui/names.h"
#include "tools/testing/clicks.h"

namespace dscalc::tools {

namespace {

namespace fs = std::filesystem;
using Rng = std::mt19937_64;

// ---------------------------------------------------------------------------
// Random texts

std::uint64_t Mix(std::uint64_t x) {  // splitmix64's finaliser
    // Each step adds, xor-shifts and multiplies so that inputs differing in one bit give unrelated
    // outputs; it is a pure function, so one input gives one seed on every run.
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// One run seed thus gives each window its own stream of choices, and a failure replays from the
// seed and program name alone, which Summary prints.
std::uint64_t ProgramSeed(std::uint64_t seed, const std::string& program) {
    std::uint64_t h = 0xCBF29CE484222325ull;  // FNV-1a of the name
    for (unsigned char c : program) h = (h ^ c) * 0x100000001B3ull;
    return Mix(seed ^ h);
}

// Reduces rng() modulo n, so n must be at least one; Pick therefore needs a non-empty vector.
std::size_t Below(Rng& rng, std::size_t n) { return static_cast<std::size_t>(rng() % n); }
// Compares a uniform double from [0, 1) with p; p of 0.3 succeeds about three draws in ten.
bool Chance(Rng& rng, double p) { return std::generate_canonical<double, 53>(rng) < p; }
template <class T>
const T& Pick(Rng& rng, const std::vector<T>& items) {
    return items[Below(rng, items.size())];
}

// Numbers at the edges of what every program takes: the sexagesimal and
// calendar bounds, a turn, the double range and the 32-bit range.
const std::vector<double> kCommonAnchors = {0,
                                            0.5,
                                            1,
                                            2,
                                            3,
                                            10,
                                            12,
                                            23.999999999,
                                            24,
                                            29,
                                            30,
                                            31,
                                            59.99995,
                                            59.9999999,
                                            60,
                                            89.9999999,
                                            90,
                                            90.5,
                                            180,
                                            270,
                                            359.9995,
                                            359.99999999,
                                            360,
                                            720,
                                            1e-300,
                                            1e300,
                                            1.7976931348623157e308,
                                            4.9e-324,
                                            2.2250738585072014e-308,
                                            1e15,
                                            1e20,
                                            2147483647.0,
                                            2147483648.0,
                                            1e-9};

// Texts that are no plain number, or one at the very edge of the reader.
const std::vector<std::string> kOddTexts = {"",
                                            " ",
                                            "-0",
                                            "-00",
                                            "-0.0",
                                            "+0",
                                            "-",
                                            "+",
                                            ".",
                                            "-.",
                                            "5.",
                                            ".5",
                                            " 5 ",
                                            "\t7",
                                            "1e",
                                            "e5",
                                            "1e+",
                                            "1e309",
                                            "-1e309",
                                            "1e-400",
                                            "1.7976931348623158e308",
                                            std::string(400, '9'),
                                            "0." + std::string(500, '0') + "1",
                                            "abc",
                                            "x",
                                            "X",
                                            "1,5",
                                            "1.2.3",
                                            "--1",
                                            "+-1",
                                            "nan",
                                            "NaN",
                                            "inf",
                                            "-Infinity",
                                            "0x1p3",
                                            "$10",
                                            "x10",
                                            "1 2",
                                            "1\n2",
                                            "\xd9\xab"
                                            "5",
                                            "\xef\xbc\x91",
                                            "12:30",
                                            "5 x"};

// Each value reaches fields in one of four styles; 0.5 becomes "0.5", "0.5", "0.500" or
// "5.0000000000e-01". The 512 bytes hold the longest %.3f text of a finite double: 309 digits, a
// sign and ".000".
std::string Format(Rng& rng, double v) {
    char buffer[512];
    switch (Below(rng, 4)) {
    case 0:
        std::snprintf(buffer, sizeof buffer, "%.17g", v);
        break;
    case 1:
        std::snprintf(buffer, sizeof buffer, "%g", v);
        break;
    case 2:
        std::snprintf(buffer, sizeof buffer, "%.3f", v);
        break;
    default:
        std::snprintf(buffer, sizeof buffer, "%.10e", v);
        break;
    }
    return buffer;
}

// Starts from an anchor, in 60% of draws the program's own when it has any, else a common one,
// then moves it one ulp up or down, by a small step, to a random value about twice its size either
// way, or to a whole number 0 to 100, or leaves it; three in ten are negated. Anchor 60 with step
// 1e-3 down gives 59.999.
std::string NumberText(Rng& rng, const std::vector<double>& anchors) {
    const double a =
        Chance(rng, 0.6) && !anchors.empty() ? Pick(rng, anchors) : Pick(rng, kCommonAnchors);
    double v = a;
    switch (Below(rng, 8)) {
    case 0:
        // nextafter toward infinity from the largest double gives infinity, which the finite test
        // below catches.
        v = std::nextafter(a, std::numeric_limits<double>::infinity());
        break;
    case 1:
        v = std::nextafter(a, -std::numeric_limits<double>::infinity());
        break;
    case 2: {
        const std::vector<double> steps = {1e-12, 1e-9, 1e-6, 1e-3};
        v = a + (Chance(rng, 0.5) ? 1 : -1) * Pick(rng, steps);
        break;
    }
    case 3:
        v = std::uniform_real_distribution<double>(-2 * std::abs(a) - 1, 2 * std::abs(a) + 1)(rng);
        break;
    case 4:
        v = static_cast<double>(Below(rng, 101));
        break;
    default:
        break;
    }
    if (Chance(rng, 0.3)) v = -v;
    // A value past the double range is written as "1e309" or "-1e309", a text beyond the range,
    // rather than as "inf".
    if (!std::isfinite(v)) return v > 0 ? "1e309" : "-1e309";
    return Format(rng, v);
}

// "1", "2" and "3" appear twice to be drawn more often; the rest probe empty text, signs, spaces,
// fractions, exponents, hex-looking texts and the 32-bit edges.
std::string CountText(Rng& rng) {
    static const std::vector<std::string> counts = {
        "-1",         "0",           "1",           "1",   "2",   "2",         "3",
        "3",          "4",           "5",           "",    "-0",  "+2",        " 2 ",
        "2.5",        "1e1",         "$3",          "x2",  "0x3", "$7FFFFFFF", "2147483647",
        "2147483648", "-2147483648", "-2147483649", "abc", "12"};
    return Pick(rng, counts);
}

// ---------------------------------------------------------------------------
// The dialogs: random answers, every box recorded and judged

struct Box {
    // Set for ErrorBox calls, clear for MessageBox; JudgeBox judges the two kinds by different
    // rules.
    bool error;  // the default error box
    std::string text;
    std::string caption;
};

// Answers every dialog a click opens: records each message and error box, answers prompts and
// field boxes with random texts or Cancel, and stops a click that prompts too often. StartClick
// must run before each click to reset the per-click state; totalPrompts_ and last_ carry across
// clicks.
class RandomDialogs final : public ui::Dialogs {
public:
    RandomDialogs(Rng& rng, const ProgramClicks& program) : rng_(rng), program_(program) {}

    void StartClick() {
        prompts_ = 0;
        cancelled_ = false;
        boxes_.clear();
        log_.clear();
        // Some clicks are answered to the end, some are cancelled early.
        const std::vector<double> rates = {0.002, 0.01, 0.05, 0.2};
        // One rate per click: at 0.2 a click of five prompts is answered to the end about a third
        // of the time (0.8 to the fifth is about 0.33).
        cancelRate_ = Pick(rng_, rates);
    }

    void MessageBox(const std::string& text, const std::string& caption) override {
        boxes_.push_back({false, text, caption});
        log_ += "    box [" + caption + "] \"" + text + "\"\n";
    }
    void ErrorBox(const std::string& text, const std::string& caption) override {
        boxes_.push_back({true, text, caption});
        log_ += "    error box [" + caption + "] \"" + text + "\"\n";
    }
    std::optional<std::string> InputBox(const std::string& caption,
                                        const std::string& prompt) override {
        ++prompts_;
        ++totalPrompts_;
        // From the kMaxPromptsPerClick-th prompt of a click on, each prompt is cancelled and the
        // click flagged, so a handler that keeps asking still returns; RunRandomClicks reports the
        // flag as a failure.
        if (prompts_ >= kMaxPromptsPerClick) {
            runaway_ = true;
            return std::nullopt;
        }
        std::optional<std::string> answer = Answer(prompt);
        // A cancelled prompt makes the click not silent, so Checker does not require its results
        // to stay filled.
        if (!answer) cancelled_ = true;
        // Prompt lines stop being logged past about 20000 characters so a long prompting click
        // keeps its report readable; boxes are logged without that cap.
        if (log_.size() < 20000) {
            log_ += "    prompt [" + caption + "] \"" + prompt + "\" -> " +
                    (answer ? "\"" + *answer + "\"" : std::string("Cancel")) + "\n";
        }
        return answer;
    }

    std::optional<std::vector<std::string>> FieldsBox(
        const std::string& caption, const std::vector<ui::FieldRequest>& fields) override {
        ++prompts_;
        ++totalPrompts_;
        if (prompts_ >= kMaxPromptsPerClick) {
            runaway_ = true;
            return std::nullopt;
        }
        // Field boxes are cancelled at the same per-click rate as prompts.
        if (Chance(rng_, cancelRate_)) {
            cancelled_ = true;
            log_ += "    fields box [" + caption + "] -> Cancel\n";
            return std::nullopt;
        }
        // Mostly what the fields ask for, now and then anything at all.
        static const std::vector<std::string> kFieldTexts = {"",     "06451-1643",  "STF 1110 AB",
                                                             "200",  "12,5",        "6451-1643",
                                                             "=1+1", "a, \"b\"\nc", "\xce\xa3 Ori"};
        std::vector<std::string> answers;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            // One answer per field, in order, so the result has exactly fields.size() entries.
            answers.push_back(Chance(rng_, 0.8) ? Pick(rng_, kFieldTexts) : Pick(rng_, kOddTexts));
        }
        if (log_.size() < 20000) {
            log_ += "    fields box [" + caption + "] ->";
            for (const std::string& answer : answers) log_ += " \"" + answer + "\"";
            log_ += "\n";
        }
        return answers;
    }

    const std::vector<Box>& Boxes() const { return boxes_; }
    bool Cancelled() const { return cancelled_; }
    bool Runaway() const { return runaway_; }
    // Counts over every click, unlike prompts_; RunRandomClicks reads it once the run ends.
    long TotalPrompts() const { return totalPrompts_; }
    const std::string& Log() const { return log_; }

private:
    // Order of choice: cancel at the click's rate; a fixed answer when the program lists this
    // exact prompt; otherwise one in ten the previous answer when there is one, one in ten an odd
    // text, else a number from the program's anchors. last_ survives StartClick, so a repeat may
    // come from an earlier click.
    std::optional<std::string> Answer(const std::string& prompt) {
        if (Chance(rng_, cancelRate_)) return std::nullopt;
        if (const auto words = program_.promptAnswers.find(prompt);
            words != program_.promptAnswers.end()) {
            return Pick(rng_, words->second);
        }
        std::string answer;
        if (!last_.empty() && Chance(rng_, 0.1)) {
            answer = last_;  // the same reading twice
        } else if (Chance(rng_, 0.1)) {
            answer = Pick(rng_, kOddTexts);
        } else {
            answer = NumberText(rng_, program_.anchors);
        }
        last_ = answer;
        return answer;
    }

    // Both are references: the Rng and ProgramClicks must outlive the dialogs, as they do inside
    // RunRandomClicks.
    Rng& rng_;
    const ProgramClicks& program_;
    // StartClick replaces it on every click; this value counts only before the first.
    double cancelRate_ = 0.01;
    long prompts_ = 0;
    long totalPrompts_ = 0;
    bool cancelled_ = false;
    bool runaway_ = false;
    std::vector<Box> boxes_;
    std::string log_;
    std::string last_;
};

// ---------------------------------------------------------------------------
// The boxes a program can show

const std::vector<std::pair<std::string, std::string>> kSexagesimalBoxes = {
    {"The hour value should be greater than or equal to zero. ", " Input Error"},
    {"The hour value should be less than 24. ", " Input Error"},
    {"The hour value must be greater than or equal to zero. ", " Input Error"},
    {"The hour value must be less than 24. ", " Input Error"},
    {"The minute value can not be less than zero. ", " Input Error"},
    {"The minute value should be less than 60. ", " Input Error"},
    {"The minute value must be less than 60. ", " Input Error"},
    {"The seconds value can not be less than zero. ", " Input Error"},
    {"The seconds value should be less than 60. ", " Input Error"},
    {"The seconds value must be less than 60. ", " Input Error"},
    {"The degree value must lie between -90 and +90. ", " Input Error"},
};

// These captions have no leading space, unlike the sexagesimal ones; JudgeBox matches text and
// caption exactly, so the space decides a match.
const std::vector<std::pair<std::string, std::string>> kCalendarBoxes = {
    {"This month does not have more than 30 days. ", "Input Error"},
    {"February has no more than 29 days in this year. ", "Input Error"},
    {"February has no more than 28 days in this year. ", "Input Error"},
    {"This month does not have more than 31 days. ", "Input Error"},
    {"The month must have a value from 1 to 12. ", "Input Error"},
};

const std::pair<std::string, std::string> kNegativeCount = {
    "The number of measurements can not be negative. ", "Input Error"};

using BoxSet = std::set<std::pair<std::string, std::string>>;

// Gathers the exact (text, caption) pairs a program may show: the shared sets it is marked as
// using plus its own boxes; duplicates collapse in the set.
BoxSet KnownBoxes(const ProgramClicks& program) {
    BoxSet boxes;
    auto add = [&](const std::vector<std::pair<std::string, std::string>>& more) {
        boxes.insert(more.begin(), more.end());
    };
    if (program.sexagesimalBoxes) add(kSexagesimalBoxes);
    if (program.calendarBoxes) add(kCalendarBoxes);
    if (program.negativeCountBox) boxes.insert(kNegativeCount);
    for (const BoxText& box : program.boxes) boxes.insert({box.text, box.caption});
    return boxes;
}

// The size test stops one character serving as both ends: "'" alone does not match front "'" and
// back "'", while "I/O error 5." matches front "I/O error " and back ".".
bool Between(const std::string& text, const std::string& front, const std::string& back) {
    return text.size() >= front.size() + back.size() && text.starts_with(front) &&
           text.ends_with(back);
}

// Whether the program can show this box; the reason when it cannot.
std::optional<std::string> JudgeBox(const Box& box, const std::string& program,
                                    const ProgramClicks& data, const BoxSet& known) {
    // An error box must carry the program's own title and a fault's words: one of four arithmetic
    // faults, a file fault with a listed code, or any "I/O error ... ." text.
    if (box.error) {
        if (box.caption != ui::ProgramTitleOf(program))
            return "an error box with a foreign caption";
        // The lambda runs once, on the first error box judged, and the set is kept for the rest of
        // the process.
        static const std::set<std::string> faults = [] {
            std::set<std::string> texts;
            for (FaultKind kind : {FaultKind::InvalidOperation, FaultKind::ZeroDivide,
                                   FaultKind::Overflow, FaultKind::IntegerZeroDivide}) {
                texts.insert(WithFinalStop(FaultMessage(kind)));
            }
            for (int code : {2, 3, 4, 5, 100, 101, 106}) {
                texts.insert(WithFinalStop(FaultMessage(FaultKind::File, code)));
            }
            return texts;
        }();
        // A fault's box that is to be looked into: DSCALC_CLICK_FAIL_ON names it.
        const char* failOn = std::getenv("DSCALC_CLICK_FAIL_ON");
        // Tested before the known faults, so even an expected fault's text can be made to stop the
        // run.
        if (failOn != nullptr && box.text == failOn) return "the error box asked to stop at";
        if (faults.contains(box.text) || Between(box.text, "I/O error ", ".")) return std::nullopt;
        return "an error box no fault words so";
    }
    // Other boxes pass, in order, on an exact known pair, the measures log texts of programs that
    // add to it, any refused number, or one of the program's patterns; anything else fails.
    if (known.contains({box.text, box.caption})) return std::nullopt;
    if (data.addsToMeasuresLog &&
        ((box.caption == "Measures Log" &&
          (box.text.starts_with("The measures log ") ||
           box.text.starts_with("These results cannot be added to the measures log. "))) ||
         (box.caption == "Input Error" &&
          (Between(box.text, "'",
                   "' is not a WDS designation: five digits, a sign and four digits, as "
                   "06451-1643. ") ||
           box.text == "An aperture is between 0 and 100000 mm. ")))) {
        return std::nullopt;
    }
    // Any program may refuse typed text this way; between the quotes stands whatever was typed,
    // which can be anything.
    if (box.caption == "Input Error" && box.text.starts_with("'") &&
        (box.text.ends_with("' is not a valid number. ") ||
         box.text.ends_with("' is not a valid whole number. "))) {
        return std::nullopt;
    }
    for (const BoxPattern& pattern : data.boxPatterns) {
        if (box.caption == pattern.caption && Between(box.text, pattern.front, pattern.back)) {
            return std::nullopt;
        }
    }
    return "a box this program has no reason to show";
}

// ---------------------------------------------------------------------------
// Data files: present, missing or damaged before a click; whole after one

const std::string kCrLf = "\r\n";

// Four in ten draws take a fixed line; otherwise a number text cut to 12 characters, so
// "1.0000000000e+300" becomes "1.0000000000" and loses its exponent.
std::string RandomLine(Rng& rng, const std::vector<double>& anchors) {
    static const std::vector<std::string> lines = {
        "0", "1", "-0", "90", "-90", "180", "-180", "12", "-12", "  51.50000", "1e308", "0.0"};
    if (Chance(rng, 0.4)) return Pick(rng, lines);
    std::string text = NumberText(rng, anchors);
    return text.size() > 12 ? text.substr(0, 12) : text;
}

// The ranges of the four lines of a sound file: latitude, longitude, time
// zone, daylight saving; orientation correction, its deviation, image
// scale, its deviation.
const std::vector<double> kLocationRanges = {-90, 90, -180, 180, -12, 12, 0, 1.5};
// ArrangeFile reads line i's range as entries 2i and 2i+1, so each vector holds eight numbers.
const std::vector<double> kMicrometerRanges = {-10, 10, 0, 1, 0.5, 50, 0, 1};

// Writes, removes or damages one data file.
std::string ArrangeFile(Rng& rng, const fs::path& path, const std::vector<double>& anchors) {
    std::error_code ec;
    fs::remove_all(path, ec);
    std::size_t choice = Below(rng, 20);
    std::string bytes;
    std::string what;
    if (choice < 2) return "missing";
    if (choice < 14) {
        for (int i = 0; i < 4; ++i) {
            // Any anchor list that is not eight values gives every line the range [0, 1).
            const auto [low, high] = anchors.size() == 8
                                         ? std::pair{anchors[2 * i], anchors[2 * i + 1]}
                                         : std::pair{0.0, 1.0};
            bytes += (Chance(rng, 0.8)
                          ? Format(rng, std::uniform_real_distribution<double>(low, high)(rng))
                          : RandomLine(rng, anchors)) +
                     kCrLf;
        }
        what = "whole";
    } else {
        // Renumbers the damaged choices 9 to 15 so each case is one form; 15 leaves a folder.
        choice = 9 + Below(rng, 7);
        switch (choice) {
        case 9:
            what = "empty";
            break;
        case 10:
            bytes = "51.5" + kCrLf + "-0.5" + kCrLf;
            what = "two lines";
            break;
        case 11:
            bytes = "51.5\n-0.5\r1\n0";
            what = "bare LF and CR, no end";
            break;
        case 12:
            bytes = "abc" + kCrLf + "1,5" + kCrLf + "nan" + kCrLf + "inf" + kCrLf;
            what = "words";
            break;
        case 13:
            bytes = std::string(5000, '7') + kCrLf + "1" + kCrLf + "1" + kCrLf + "1" + kCrLf;
            what = "a long line";
            break;
        case 14:
            bytes =
                "\xEF\xBB\xBF"
                "1" +
                kCrLf + std::string("\0\xff\x01", 3) + kCrLf + "2" + kCrLf;
            what = "a byte-order mark and binary";
            break;
        default:
            // A folder where the file belongs, so readers and writers meet a directory; no bytes
            // are written to it.
            fs::create_directories(path, ec);
            return "a folder";
        }
    }
    // Binary mode keeps CR, LF and NUL bytes as given; "empty" writes a file of zero bytes.
    std::ofstream(path, std::ios::binary) << bytes;
    return what;
}

// Anything not a regular file, missing or a folder, reads as nullopt, so the two compare equal
// across a click and are not judged.
std::optional<std::string> ReadBytes(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    return testing::ReadFileBytes(path);
}

// Four lines of numbers, each ending in CR LF: what a writer leaves.
bool WholeDataFile(const std::string& bytes) {
    // Walks four lines, each ending at a CR LF; a line may hold no other CR or LF, may not be
    // blank or all spaces, and must read as a number. "1\r\n2\r\n3\r\n4\r\n" ends with start at
    // 12, its size, so it is whole; a fifth line or a last line without CR LF fails.
    std::size_t start = 0;
    for (int line = 0; line < 4; ++line) {
        const std::size_t end = bytes.find(kCrLf, start);
        if (end == std::string::npos) return false;
        const std::string text = bytes.substr(start, end - start);
        if (text.find_first_of("\r\n") != std::string::npos) return false;
        if (text.find_first_not_of(' ') == std::string::npos) return false;
        // A falsy result and a thrown Fault both count as a line that is not a number.
        try {
            if (!ParseNumber(text)) return false;
        } catch (const Fault&) {
            return false;
        }
        start = end + 2;
    }
    return start == bytes.size();
}

// ---------------------------------------------------------------------------
// The checks on the window after a click

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Both vectors are index-aligned with form.Controls(), so Controls must list the same controls in
// the same order before and after a click.
struct Snapshot {
    std::vector<std::string> texts;      // per control
    std::vector<std::size_t> memoLines;  // per control, memos only
};

Snapshot Take(const ui::Form& form) {
    Snapshot s;
    for (const ui::Control* c : form.Controls()) {
        s.texts.push_back(c->Text());
        // Memo line counts let Checker judge only lines a click appended.
        s.memoLines.push_back(c->Kind() == ui::ControlKind::Memo
                                  ? static_cast<const ui::Memo*>(c)->Lines().size()
                                  : 0);
    }
    return s;
}

// Judges a window against its program's data; it holds references, so form and program must
// outlive it.
class Checker {
public:
    Checker(const ui::Form& form, const ProgramClicks& program) : form_(form), program_(program) {}

    // Everything wrong with the window after a click, or nothing.
    std::optional<std::string> Check(const Snapshot& before, bool silent) const {
        const auto& controls = form_.Controls();
        std::set<std::string> typed;  // what the observer typed, which memos may echo
        for (std::size_t i = 0; i < controls.size(); ++i) {
            // Taken from the snapshot, after typing and before the click, so it holds what was
            // typed for this click.
            if (controls[i]->Kind() == ui::ControlKind::Edit) typed.insert(before.texts[i]);
        }
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const ui::Control& c = *controls[i];
            const std::string name = ui::NameOf(c);
            if (c.Kind() == ui::ControlKind::Memo) {
                const auto& lines = static_cast<const ui::Memo&>(c).Lines();
                // Only lines from the old count on are judged; a memo cleared and refilled to no
                // more than its old length has none judged.
                for (std::size_t k = before.memoLines[i]; k < lines.size(); ++k) {
                    // A line equal to any typed edit text is an echo and skips every test, "nan"
                    // included.
                    if (typed.contains(lines[k])) continue;
                    // The previous line lets a column check apply only below a given heading line.
                    const std::string previous = k > 0 ? lines[k - 1] : "";
                    if (auto wrong = CheckMemoLine(name, lines[k], previous)) {
                        return "column \"" + name + "\" line " + std::to_string(k + 1) + " \"" +
                               lines[k] + "\": " + *wrong;
                    }
                }
                continue;
            }
            const std::string& text = c.Text();
            // Unchanged texts are skipped, so a value left from an earlier click is judged only
            // when first shown.
            if (text == before.texts[i]) continue;
            const bool result = c.Kind() == ui::ControlKind::ResultLabel ||
                                c.Kind() == ui::ControlKind::ReadOnlyEdit;
            // A result emptied by a click that showed no box and was not cancelled fails, unless
            // its name ends with one of the program's mayEmpty endings.
            if (result && text.empty() && !before.texts[i].empty() && silent && !MayEmpty(name)) {
                return "\"" + name + "\" had \"" + before.texts[i] +
                       "\" and is empty after a click that showed nothing";
            }
            // Any other control may be emptied by a click.
            if (text.empty()) continue;
            if (auto wrong = CheckText(name, text, result)) {
                return "\"" + name + "\" shows \"" + text + "\": " + *wrong;
            }
        }
        return std::nullopt;
    }

private:
    // Results a handler clears on purpose and may leave empty after a click
    // that showed nothing (a single measurement has no standard deviation).
    bool MayEmpty(const std::string& name) const {
        // Matches by name ending, so one entry covers every result whose name ends with it.
        return std::ranges::any_of(program_.mayEmpty,
                                   [&](const std::string& end) { return name.ends_with(end); });
    }

    // Words a result may show in place of a figure.
    bool ResultWord(const std::string& text) const {
        return std::ranges::find(program_.words, text) != program_.words.end();
    }

    std::optional<std::string> CheckMemoLine(const std::string& name, const std::string& line,
                                             const std::string& previous) const {
        const std::string lower = Lower(line);
        // The lower-cased text is searched, so "NaN", "-INF" or any line containing those letters
        // fails, even one listed among the program's words, since this test comes first.
        if (lower.find("nan") != std::string::npos || lower.find("inf") != std::string::npos) {
            return "not a number";
        }
        if (line.empty()) return "an empty line";
        if (ResultWord(line)) return std::nullopt;
        const auto value = ShownNumber(line);
        if (!value) return "neither a figure nor a word of the program";
        // Every check naming this memo applies when its after line is empty or equals the previous
        // line, so one value may pass several checks.
        for (const ColumnCheck& column : program_.columns) {
            if (column.column != name || (!column.after.empty() && previous != column.after)) {
                continue;
            }
            switch (column.kind) {
            case ColumnKind::PositionAngle:
                // Negated so that 360 itself and anything outside fails; a shown "-0" fails by its
                // minus sign though it equals zero.
                if (!(*value >= 0.0 && *value < 360.0)) return "a position angle outside [0, 360)";
                if (line.find('-') != std::string::npos) return "a position angle with a minus";
                break;
            case ColumnKind::Separation:
                if (*value < 0.0 || line.find('-') != std::string::npos) {
                    return "a negative separation";
                }
                break;
            }
        }
        return std::nullopt;
    }

    // Order: the measures log line, then a program's own check, then the "nan" and "inf" test,
    // program words, the number reading, and last the tests chosen by the control's name.
    std::optional<std::string> CheckText(const std::string& name, const std::string& text,
                                         bool result) const {
        // The line names the measure added as the observer typed it.
        if (program_.addsToMeasuresLog && name == "Measures log") {
            if (text.starts_with("Added to the measures log: ")) return std::nullopt;
            return "not what the measures log line says";
        }
        // A program's own check stands in place of the general ones, the
        // test for "nan" and "inf" included: a line may show a name typed.
        for (const TextCheck& check : program_.checks) {
            // The first check naming this control decides alone; later checks for the same name
            // are not reached.
            if (check.control == name) return check.judge(text);
        }
        const std::string lower = Lower(text);
        if (lower.find("nan") != std::string::npos || lower.find("inf") != std::string::npos) {
            return "not a number";
        }
        if (ResultWord(text)) return std::nullopt;
        const std::string lowerName = Lower(name);
        const auto value = ShownNumber(text);
        // An editable field may show any text; a result must show a figure or a program word.
        if (!value) {
            return result ? std::optional<std::string>("neither a figure nor a word of the program")
                          : std::nullopt;
        }
        // Only texts the click changed reach here, so an edit is judged when a handler rewrote it;
        // an edit named "Declination: minutes" left at "60" fails.
        if (lowerName.ends_with(": minutes") || lowerName.ends_with(": seconds")) {
            if (!(*value >= 0.0 && *value < 60.0) || text.find('-') != std::string::npos) {
                return "minutes or seconds outside [0, 60)";
            }
        }
        if ((lowerName.find("position angle") != std::string::npos ||
             lowerName.find("parallactic angle") != std::string::npos) &&
            result) {
            if (!(*value >= 0.0 && *value < 360.0) || text.find('-') != std::string::npos) {
                return "a position angle outside [0, 360)";
            }
        }
        if (result && lowerName.ends_with("std dev") && text.find('-') != std::string::npos) {
            return "a negative standard deviation";
        }
        if (result && std::ranges::find(program_.separations, name) != program_.separations.end() &&
            text.find('-') != std::string::npos) {
            return "a negative separation";
        }
        return std::nullopt;
    }

    const ui::Form& form_;
    const ProgramClicks& program_;
};

// ---------------------------------------------------------------------------
// The fields a click types into

enum class FieldRole { Number, Count, CompanionDegrees, Name };

struct Field {
    ui::Edit* edit;
    FieldRole role;
    // The values the handler accepts, [low, high), when it tests them; a
    // click mostly types such values so that it gets past the checks.
    std::optional<std::pair<double, double>> accepted;
    // AcceptedText draws integer text for such a field instead of a figure.
    bool whole = false;  // read as a whole number
};

// The first matching branch wins, so a name containing "number of" is a count before any range
// test; unmatched names stay numbers with no accepted range. "Latitude: degrees" gets [-90, 90).
Field FieldOf(ui::Edit& edit) {
    Field f{&edit, FieldRole::Number, std::nullopt};
    const std::string name = ui::NameOf(edit);
    const std::string lower = Lower(name);
    if (lower.find("number of") != std::string::npos) {
        f.role = FieldRole::Count;
    } else if (lower.find("or x when unknown") != std::string::npos) {
        f.role = FieldRole::CompanionDegrees;
        f.accepted = {{-90, 90}};
    } else if (name == "Name of the Star") {
        f.role = FieldRole::Name;
    } else if (name == "Year") {
        f.accepted = {{-4800, 4800}};
        f.whole = true;
    } else if (name == "Month") {
        f.accepted = {{1, 13}};
        f.whole = true;
    } else if (name == "Day") {
        f.accepted = {{0, 29}};
        f.whole = true;
    } else if (lower.ends_with("hours")) {
        f.accepted = {{0, 24}};
    } else if (lower.ends_with(": minutes") || lower.ends_with(": seconds")) {
        f.accepted = {{0, 60}};
    } else if (lower.ends_with(": degrees") &&
               (lower.starts_with("declination") || lower.starts_with("latitude"))) {
        f.accepted = {{-90, 90}};
    } else if (lower.starts_with("longitude: degrees")) {
        f.accepted = {{-180, 180}};
    } else if (lower.starts_with("time zone")) {
        f.accepted = {{-12, 12}};
    } else if (name == "Eccentricity") {
        f.accepted = {{0, 1}};
    } else if (name == "Period" || lower.starts_with("diameter") || lower.starts_with("radius")) {
        f.accepted = {{0, 100}};
    }
    return f;
}

// A whole field gets low up to high minus one, so Month gives 1 to 12 and Day 0 to 28. Otherwise a
// uniform draw, then one in six the largest double below high, one in six exactly low, one in six
// its floor as integer text, one in six "-0" when low is negative.
std::string AcceptedText(Rng& rng, const Field& f) {
    const auto [low, high] = *f.accepted;
    if (f.whole) {
        const auto n = static_cast<long>(low) +
                       static_cast<long>(Below(rng, static_cast<std::size_t>(high - low)));
        return std::to_string(n);
    }
    double v = std::uniform_real_distribution<double>(low, high)(rng);
    switch (Below(rng, 6)) {
    case 0:
        v = std::nextafter(high, low);  // a hair below the bound
        break;
    case 1:
        v = low;
        break;
    case 2:
        // The floor of a draw in [low, high) stays at or above low: 23.7 hours gives "23".
        return std::to_string(static_cast<long>(std::floor(v)));
    case 3:
        if (low < 0) return "-0";  // the sign of a value less than one unit below zero
        break;
    default:
        break;
    }
    return Format(rng, v);
}

// The role decides first: counts from CountText, star names from a fixed list, companion degrees
// "x" or "X" four times in ten and a number otherwise. A ranged field then takes accepted text at
// the click's share, else two in ten an odd text, else an anchored number.
std::string FieldText(Rng& rng, const Field& f, const std::vector<double>& anchors,
                      double acceptedShare) {
    switch (f.role) {
    case FieldRole::Count:
        return CountText(rng);
    case FieldRole::CompanionDegrees:
        if (Chance(rng, 0.4)) return Chance(rng, 0.5) ? "x" : "X";
        break;
    case FieldRole::Name: {
        static const std::vector<std::string> names = {
            "STF 1234", "", "  ", "Castor AB", "\xce\xb1 Cen", std::string(300, 'A')};
        return Pick(rng, names);
    }
    case FieldRole::Number:
        break;
    }
    if (f.accepted && Chance(rng, acceptedShare)) return AcceptedText(rng, f);
    if (Chance(rng, 0.2)) return Pick(rng, kOddTexts);
    return NumberText(rng, anchors);
}

std::string Quoted(const std::string& text) {
    // Long texts are cut to 57 characters with their length, so 400 nines show as 57 nines, "..."
    // and "(400 chars)"; shorter ones escape newline and tab to keep each field on one report
    // line.
    if (text.size() > 60)
        return "\"" + text.substr(0, 57) + "...\" (" + std::to_string(text.size()) + " chars)";
    std::string out = "\"";
    for (char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace

ClickRun RunRandomClicks(const WindowEntry& window, std::uint64_t seed, long clicks) {
    ClickRun run;
    run.program = window.program;
    run.seed = seed;

    // The program name is mixed into the seed, so the same seed drives each window differently yet
    // repeatably.
    Rng rng(ProgramSeed(seed, window.program));
    const ProgramClicks& program = ClickDataOf(window);
    const std::vector<double>& anchors = program.anchors;
    testing::TemporaryDataHome home;
    const fs::path folder = DataDirectory();
    fs::create_directories(folder);
    const fs::path location = LocationFilePath();
    const fs::path micrometer = MicrometerFilePath();

    // Writes are not made durable: the clicks test what is written, and a
    // sync per click would make a long run wait on the disk.
    WriteSteps steps = RealWriteSteps();
    steps.sync = [](std::FILE*) { return 0; };
    const WriteStepsForTesting fastWrites(steps);

    RandomDialogs dialogs(rng, program);
    // Installed before the form is made and, declared first, destroyed after it, so every dialog
    // the window opens in the run reaches RandomDialogs.
    ui::DialogsInstaller installed(dialogs);
    const std::unique_ptr<ui::Form> form = window.make();
    const BoxSet known = KnownBoxes(program);
    const Checker checker(*form, program);

    std::vector<Field> fields;
    std::vector<ui::RadioButton*> radios;
    std::vector<ui::Button*> buttons;
    std::vector<ui::Table*> tables;
    // Controls are sorted once, before any click; the button captioned "&Quit" is left out of
    // those clicked.
    for (ui::Control* c : form->Controls()) {
        switch (c->Kind()) {
        case ui::ControlKind::Table:
            tables.push_back(static_cast<ui::Table*>(c));
            break;
        case ui::ControlKind::Edit:
            fields.push_back(FieldOf(*static_cast<ui::Edit*>(c)));
            break;
        case ui::ControlKind::RadioButton:
            radios.push_back(static_cast<ui::RadioButton*>(c));
            break;
        case ui::ControlKind::Button:
            if (c->Text() != "&Quit") buttons.push_back(static_cast<ui::Button*>(c));
            break;
        default:
            break;
        }
    }

    // Both files are arranged before the first click, then each is rearranged at five in a hundred
    // clicks.
    std::string locationState = ArrangeFile(rng, location, kLocationRanges);
    std::string micrometerState = ArrangeFile(rng, micrometer, kMicrometerRanges);

    for (long k = 1; k <= clicks; ++k) {
        if (Chance(rng, 0.05)) locationState = ArrangeFile(rng, location, kLocationRanges);
        if (Chance(rng, 0.05)) micrometerState = ArrangeFile(rng, micrometer, kMicrometerRanges);
        // Mostly values the checks accept, so that clicks reach the
        // calculations; now and then anything at all.
        const std::vector<double> shares = {0.97, 0.9, 0.6};
        // One share per click of how often ranged fields get accepted values: 97, 90 or 60 in a
        // hundred.
        const double share = Pick(rng, shares);
        // Three in ten clicks type into every field; the rest type into up to three fields picked
        // with repeats, or none.
        if (Chance(rng, 0.3)) {
            for (const Field& f : fields) f.edit->Type(FieldText(rng, f, anchors, share));
        } else {
            for (std::size_t n = Below(rng, 4); n > 0 && !fields.empty(); --n) {
                const Field& f = Pick(rng, fields);
                f.edit->Type(FieldText(rng, f, anchors, share));
            }
        }
        if (!radios.empty() && Chance(rng, 0.3)) Pick(rng, radios)->SetChecked(true);
        // Rows selected as the observer selects them, any and none.
        for (ui::Table* table : tables) {
            // Half the non-empty tables get a selection of up to three rows drawn with repeats,
            // possibly none.
            if (table->RowCount() == 0 || !Chance(rng, 0.5)) continue;
            std::vector<std::size_t> rows;
            for (std::size_t n = Below(rng, 4); n > 0; --n)
                rows.push_back(Below(rng, table->RowCount()));
            table->Select(std::move(rows));
        }
        // Below needs a non-zero count, so a driven window must have a button other than "&Quit".
        ui::Button* button = buttons[Below(rng, buttons.size())];
        // Now and then one of the window's commands instead (a disabled one
        // does nothing).
        ui::Command* command = nullptr;
        if (!form->Commands().empty() && Chance(rng, 0.1))
            command = form->Commands()[Below(rng, form->Commands().size())];

        // Logged before the click, so the report shows what was typed rather than what a handler
        // left.
        std::string fieldLog;
        for (const Field& f : fields) {
            fieldLog += "    " + ui::NameOf(*f.edit) + " = " + Quoted(f.edit->Text()) + "\n";
        }
        for (const ui::RadioButton* r : radios) {
            if (r->Checked()) fieldLog += "    radio " + r->Text() + " checked\n";
        }

        // Taken after typing, so Checker judges only what the handler changed.
        const Snapshot before = Take(*form);
        const auto locationBefore = ReadBytes(location);
        const auto micrometerBefore = ReadBytes(micrometer);
        dialogs.StartClick();
        if (command) {
            command->Run();
        } else {
            button->Click();
        }
        ++run.clicks;

        std::optional<std::string> failure;
        if (dialogs.Runaway()) {
            failure = "the click was still prompting after " + std::to_string(kMaxPromptsPerClick) +
                      " prompts";
        }
        // Every box is counted even after a failure; only the first wrong one sets the failure.
        for (const Box& box : dialogs.Boxes()) {
            ++run.boxes;
            if (box.error) ++run.errorBoxes[box.text];
            if (!failure) {
                if (auto wrong = JudgeBox(box, window.program, program, known)) {
                    failure = *wrong + ": [" + box.caption + "] \"" + box.text + "\"";
                }
            }
        }
        // A click is silent when it showed no box and no prompt was cancelled.
        const bool silent = dialogs.Boxes().empty() && !dialogs.Cancelled();
        if (silent) ++run.results;
        if (!failure) failure = checker.Check(before, silent);
        for (const auto& [path, old] :
             {std::pair{location, locationBefore}, std::pair{micrometer, micrometerBefore}}) {
            if (failure) break;
            const auto now = ReadBytes(path);
            // A file counts as written when its bytes differ, including one that appeared; one
            // removed or turned into a folder reads nullopt and is not judged.
            if (now && now != old && !WholeDataFile(*now)) {
                failure =
                    path.filename().string() + " was written and is not four lines of numbers";
            }
        }
        if (!failure && program.addsToMeasuresLog) {
            // Whatever was typed, the log reads whole after every click.
            try {
                // Any typed text must leave a log that reads without InputRefused.
                measures::ReadLog();
            } catch (const InputRefused& refused) {
                failure = "the measures log does not read whole: " + refused.Text();
            }
        }
        if (!failure) {
            // Each entry in the data folder must be one of the two data files, the log and its
            // lock for programs that add to it, or a file the program lists as its own.
            for (const auto& entry : fs::directory_iterator(folder)) {
                const fs::path name = entry.path().filename();
                const bool logFile =
                    program.addsToMeasuresLog &&
                    (name == measures::LogFilePath().filename() || name == ".measures.csv.lock");
                const bool ownFile = std::find(program.ownFiles.begin(), program.ownFiles.end(),
                                               name.string()) != program.ownFiles.end();
                if (name != location.filename() && name != micrometer.filename() && !logFile &&
                    !ownFile) {
                    failure = "a stray file " + name.string() + " in the data folder";
                    break;
                }
            }
        }
        if (failure) {
            std::ostringstream out;
            out << *failure << "\n  "
                << (command ? "command " + command->Caption() : "button " + button->Text())
                << ", location file " << locationState << ", micrometer file " << micrometerState
                << "\n  fields:\n"
                << fieldLog << "  dialogs:\n"
                << dialogs.Log();
            run.failure = out.str();
            // The click number and the seed are what Summary prints to replay the failure.
            run.failedClick = k;
            break;
        }
    }
    // Set after the loop, so a failed run still reports its prompts.
    run.prompts = dialogs.TotalPrompts();
    return run;
}

std::string Summary(const ClickRun& run) {
    std::ostringstream out;
    out << run.program << ": " << run.clicks << " clicks, " << run.prompts << " prompts, "
        << run.boxes << " boxes, " << run.results << " silent clicks";
    // Error box texts come in the map's sorted order, each with the number of times it was shown.
    for (const auto& [text, count] : run.errorBoxes) out << "; \"" << text << "\" " << count;
    if (run.failure) {
        out << "\nFAILED at click " << run.failedClick << " (replay: click_driver "
            << run.failedClick << " " << run.seed << " " << run.program << "): " << *run.failure;
    }
    return out.str();
}

}  // namespace dscalc::tools
