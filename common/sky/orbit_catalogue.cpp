#include "common/sky/orbit_catalogue.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "common/angles.h"
#include "common/datafiles.h"
#include "common/numbers.h"

namespace dscalc {

namespace {

// The tropical year in days, in which the catalogue's periods in days and
// the Besselian years of its day numbers are reckoned.
constexpr double kTropicalYear = 365.242198781;
// The Julian date of the Besselian year 1900.0.
constexpr double kJulianDateOfB1900 = 2415020.31352;

// A field of the line, by its first and last columns counted from 1.
struct Field {
    std::size_t first;
    std::size_t last;
    const char* what;
};

constexpr Field kWds{20, 29, "the WDS designation"};
constexpr Field kDiscoverer{31, 44, "the discoverer designation"};
constexpr Field kPeriod{82, 92, "the period"};
constexpr Field kPeriodUnit{93, 93, "the period's unit"};
constexpr Field kAxis{106, 114, "the semi-major axis"};
constexpr Field kAxisUnit{115, 115, "the semi-major axis's unit"};
constexpr Field kInclination{126, 133, "the inclination"};
constexpr Field kNode{144, 151, "the node"};
constexpr Field kNodeFlag{152, 152, "the node's flag"};
constexpr Field kPeriastron{163, 174, "the time of periastron"};
constexpr Field kPeriastronUnit{175, 175, "the time of periastron's unit"};
constexpr Field kEccentricity{188, 195, "the eccentricity"};
constexpr Field kOmega{206, 213, "the argument of periastron"};
constexpr Field kOmegaFlag{214, 214, "the argument of periastron's flag"};
constexpr Field kEquinox{224, 227, "the equinox"};
constexpr Field kLastObservation{229, 232, "the last observation"};
constexpr Field kGrade{234, 234, "the grade"};
constexpr Field kReference{238, 245, "the reference"};

// The refusal of a line, thrown inside the parser only; `missing` names
// an element whose columns give nothing.
struct Refusal {
    std::string message;
    const char* missing = nullptr;
};

std::string Columns(const Field& field) {
    if (field.first == field.last) return "Column " + std::to_string(field.first);
    return "Columns " + std::to_string(field.first) + "-" + std::to_string(field.last);
}

// A field's text as a box may quote it: bytes that are not printable ASCII
// (a tab, a control character, a piece of a UTF-8 character) show as '?'.
std::string Quoted(std::string_view text) {
    std::string quoted = "'";
    for (const char c : text) quoted += (c >= ' ' && c <= '~') ? c : '?';
    return quoted + "'";
}

class LineReader {
public:
    explicit LineReader(std::string_view line) : line_(line) {
        while (!line_.empty() && (line_.back() == '\n' || line_.back() == '\r')) {
            line_.remove_suffix(1);
        }
    }

    // The field's text, which must be on the line whole.
    std::string_view Required(const Field& field) const {
        if (line_.size() < field.last) {
            if (line_.empty()) throw Refusal{"The line is empty. "};
            const bool before = line_.size() < field.first;
            // Cut off with the trailing blanks: the element is not given.
            const bool blank = before || TrimBlanks(line_.substr(field.first - 1)).empty();
            throw Refusal{"The line ends at column " + std::to_string(line_.size()) +
                              (before ? ", before " : ", inside ") + field.what + " (" +
                              Lowered(Columns(field)) + "). ",
                          blank ? field.what : nullptr};
        }
        return line_.substr(field.first - 1, field.last - field.first + 1);
    }

    std::string_view Text() const { return line_; }

    // The text of a field the line may have cut short or left out, blanks
    // trimmed and anything unprintable replaced.
    std::string Optional(const Field& field) const {
        if (line_.size() < field.first) return {};
        const std::string_view text =
            TrimBlanks(line_.substr(field.first - 1, field.last - field.first + 1));
        std::string printable;
        for (const char c : text) printable += (c >= ' ' && c <= '~') ? c : '?';
        return printable;
    }

private:
    static std::string Lowered(std::string columns) {
        columns[0] = 'c';
        return columns;
    }

    std::string_view line_;
};

// A number of a Fortran F field: blanks around it, an optional sign,
// digits with an optional decimal point, and an optional exponent after E
// or D. The point is always "." whatever the machine's regional settings.
struct FieldNumber {
    double value;
    int decimals;          // digits given after the point, less the exponent
    int digits;            // significant digits: from the first digit other than 0
    std::string mantissa;  // the digits with their sign and point, "-4.52"
    int exponent = 0;      // the power of ten after E or D

    // The value times 10^shift, rounded once from the decimal text: 20.98
    // mas is the double nearest 0.02098", not 20.98 / 1000 with a second
    // rounding (0.020980000000000002).
    double TimesPowerOfTen(int shift) const {
        const std::string text = mantissa + "e" + std::to_string(exponent + shift);
        double scaled = 0.0;
        const char* begin = text.data() + (text[0] == '+' ? 1 : 0);
        if (std::from_chars(begin, text.data() + text.size(), scaled).ec != std::errc()) {
            // Beyond the doubles: infinite (refused as out of range), or 0.
            return shift > 0 ? value * HUGE_VAL : 0.0;
        }
        return scaled;
    }
};

FieldNumber ReadFieldNumber(const Field& field, std::string_view raw) {
    const std::string_view text = TrimBlanks(raw);
    if (text.empty() || text == ".") {
        throw Refusal{Columns(field) + " (" + field.what + ") are blank: the line gives no " +
                          std::string(field.what).substr(4) + ". ",
                      field.what};
    }
    const auto notANumber = [&] {
        return Refusal{Columns(field) + " (" + field.what + ") hold " + Quoted(text) +
                       ", which is not a number. "};
    };
    std::size_t at = 0;
    if (text[at] == '+' || text[at] == '-') ++at;
    int whole = 0, fraction = 0, digits = 0;
    bool leading = true;
    const auto takeDigits = [&](int& count) {
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            if (text[at] != '0') leading = false;
            if (!leading) ++digits;
            ++count;
            ++at;
        }
    };
    takeDigits(whole);
    if (at < text.size() && text[at] == '.') {
        ++at;
        takeDigits(fraction);
    }
    if (whole + fraction == 0) throw notANumber();
    const std::size_t at0 = at;
    std::string number(text.substr(0, at));
    int exponent = 0;
    if (at < text.size() &&
        (text[at] == 'E' || text[at] == 'e' || text[at] == 'D' || text[at] == 'd')) {
        ++at;
        const std::size_t start = at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        const std::size_t firstDigit = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
        if (at == firstDigit) throw notANumber();
        const std::string_view power = text.substr(start, at - start);
        std::from_chars(power.data() + (power[0] == '+' ? 1 : 0), power.data() + power.size(),
                        exponent);
        number += 'e';
        number += power;
    }
    if (at != text.size()) throw notANumber();
    double value = 0.0;
    const char* begin = number.data() + (number[0] == '+' ? 1 : 0);
    const auto [end, error] = std::from_chars(begin, number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(value)) {
        throw Refusal{Columns(field) + " (" + field.what + ") hold " + Quoted(text) +
                      ", which is out of range. "};
    }
    if (digits == 0) digits = 1;  // a zero is known to one digit
    return {value, std::max(0, fraction - exponent), digits, std::string(text.substr(0, at0)),
            exponent};
}

char ReadCode(const LineReader& reader, const Field& field, std::string_view codes,
              const char* listed) {
    const char code = reader.Required(field)[0];
    if (codes.find(code) == std::string_view::npos) {
        throw Refusal{Columns(field) + " (" + field.what + ") holds " + Quoted({&code, 1}) + ": " +
                      listed + ". "};
    }
    return code;
}

double Checked(const Field& field, std::string_view raw, double value) {
    if (!std::isfinite(value)) {
        throw Refusal{Columns(field) + " (" + field.what + ") hold " + Quoted(TrimBlanks(raw)) +
                      ", which is out of range. "};
    }
    return value;
}

// A period or an axis of 0 to the decimals of its F field: it gives no
// orbit (a period of 0 divides by 0, an axis of 0 puts the stars together
// on every date), and a value that small is a slip, never a measured one.
void RefuseZero(const Field& field, std::string_view raw, const FieldNumber& number,
                int fieldDecimals, const char* what) {
    if (std::abs(number.value) >= 0.5 * std::pow(10.0, -fieldDecimals)) return;
    throw Refusal{Columns(field) + " (" + field.what + ") hold " + Quoted(TrimBlanks(raw)) +
                  ", which is 0 to the field's " + std::to_string(fieldDecimals) +
                  " decimals: " + what + " of 0 gives no orbit. "};
}

// The J2000 co-ordinates of columns 1-18, hhmmss.ss±ddmmss.s; nothing when
// they are not there or do not read as such.
std::optional<J2000Position> ReadPosition(std::string_view line) {
    if (line.size() < 18) return std::nullopt;
    const std::string_view text = line.substr(0, 18);
    const auto digits = [&](std::size_t from, std::size_t count) -> std::optional<int> {
        int value = 0;
        for (std::size_t k = from; k < from + count; ++k) {
            if (text[k] < '0' || text[k] > '9') return std::nullopt;
            value = value * 10 + (text[k] - '0');
        }
        return value;
    };
    const auto h = digits(0, 2), m = digits(2, 2), s = digits(4, 2), cs = digits(7, 2);
    const auto d = digits(10, 2), dm = digits(12, 2), ds = digits(14, 2), dd = digits(17, 1);
    if (!h || !m || !s || !cs || !d || !dm || !ds || !dd || text[6] != '.' || text[16] != '.' ||
        (text[9] != '+' && text[9] != '-')) {
        return std::nullopt;
    }
    J2000Position position;
    position.rightAscension = *h + *m / 60.0 + (*s + *cs / 100.0) / 3600.0;
    position.declination = *d + *dm / 60.0 + (*ds + *dd / 10.0) / 3600.0;
    if (text[9] == '-') position.declination = -position.declination;
    if (position.rightAscension >= 24.0 || std::abs(position.declination) > 90.0) {
        return std::nullopt;
    }
    return position;
}

// A Julian date as a Besselian year.
double BesselianYear(double julianDate) {
    return 1900.0 + (julianDate - kJulianDateOfB1900) / kTropicalYear;
}

CatalogueOrbit ReadOrbit(std::string_view line) {
    const LineReader reader(line);
    CatalogueOrbit orbit;

    const std::string_view periodText = reader.Required(kPeriod);
    const FieldNumber period = ReadFieldNumber(kPeriod, periodText);
    orbit.periodUnit =
        ReadCode(reader, kPeriodUnit, "mhdyc", "the catalogue's units are m, h, d, y and c");
    RefuseZero(kPeriod, periodText, period, 6, "a period");
    orbit.periodText = std::string(TrimBlanks(periodText));
    double years = period.value;
    switch (orbit.periodUnit) {
    case 'm':
        years = period.value / (kTropicalYear * 24.0 * 60.0);
        break;
    case 'h':
        years = period.value / (kTropicalYear * 24.0);
        break;
    case 'd':
        years = period.value / kTropicalYear;
        break;
    case 'c':
        years = period.TimesPowerOfTen(2);
        break;
    default:
        break;
    }
    orbit.elements.period = Checked(kPeriod, periodText, years);

    const std::string_view axisText = reader.Required(kAxis);
    const FieldNumber axis = ReadFieldNumber(kAxis, axisText);
    orbit.axisUnit = ReadCode(reader, kAxisUnit, "amuM", "the catalogue's units are a, m, u and M");
    RefuseZero(kAxis, axisText, axis, 5, "a semi-major axis");
    double arcseconds = axis.value;
    switch (orbit.axisUnit) {
    case 'm':
        arcseconds = axis.TimesPowerOfTen(-3);
        break;
    case 'u':
        arcseconds = axis.TimesPowerOfTen(-6);
        break;
    case 'M':
        arcseconds = axis.value * 60.0;
        break;
    default:
        break;
    }
    orbit.elements.semiMajorAxis = Checked(kAxis, axisText, std::abs(arcseconds));
    orbit.axisNegative = arcseconds < 0.0;
    orbit.axisText = std::string(TrimBlanks(axisText));

    const FieldNumber inclination = ReadFieldNumber(kInclination, reader.Required(kInclination));
    orbit.elements.inclination = inclination.value;

    const FieldNumber node = ReadFieldNumber(kNode, reader.Required(kNode));
    // A negative axis: the companion on the other side of the primary on
    // every date, which is the node turned by 180° (θ − Ω is unchanged).
    orbit.elements.ascendingNode =
        orbit.axisNegative ? ReduceDegrees(node.value + 180.0) : Real(node.value);
    orbit.nodeFlag =
        ReadCode(reader, kNodeFlag, " *q", "the catalogue's flags there are '*' and 'q'");

    const std::string_view periastronText = reader.Required(kPeriastron);
    const FieldNumber periastron = ReadFieldNumber(kPeriastron, periastronText);
    orbit.periastronUnit =
        ReadCode(reader, kPeriastronUnit, "ydmc", "the catalogue's units are y, d, m and c");
    double epoch = periastron.value;
    switch (orbit.periastronUnit) {
    case 'd':
        // The catalogue writes JD − 2 400 000, but observers paste whole
        // Julian dates as often: a day number of 2 400 000 or more (which
        // would fall some 6 500 years from now) is taken as a whole one.
        epoch = BesselianYear(periastron.value >= 2400000.0 ? periastron.value
                                                            : periastron.value + 2400000.0);
        break;
    case 'm':
        epoch = BesselianYear(periastron.value + 2400000.5);
        break;
    case 'c':
        epoch = periastron.TimesPowerOfTen(2);
        break;
    default:
        break;
    }
    orbit.elements.periastronEpoch = Checked(kPeriastron, periastronText, epoch);

    const std::string_view eccentricityText = reader.Required(kEccentricity);
    const FieldNumber eccentricity = ReadFieldNumber(kEccentricity, eccentricityText);
    if (!(eccentricity.value >= 0.0 && eccentricity.value < 1.0)) {
        throw Refusal{Columns(kEccentricity) + " (the eccentricity) hold " +
                      Quoted(TrimBlanks(eccentricityText)) +
                      ": an eccentricity is at least 0 and below 1. "};
    }
    orbit.elements.eccentricity = eccentricity.value;

    const FieldNumber omega = ReadFieldNumber(kOmega, reader.Required(kOmega));
    orbit.elements.argumentOfPeriastron = omega.value;
    // The flag may be cut off with the trailing blanks.
    const std::string omegaFlag = reader.Optional(kOmegaFlag);
    if (!omegaFlag.empty()) {
        orbit.omegaFlag = ReadCode(reader, kOmegaFlag, " q", "the catalogue's flag there is 'q'");
    }

    orbit.wds = reader.Optional(kWds);
    orbit.discoverer = reader.Optional(kDiscoverer);
    orbit.equinox = reader.Optional(kEquinox);
    orbit.lastObservation = reader.Optional(kLastObservation);
    orbit.grade = reader.Optional(kGrade);
    orbit.reference = reader.Optional(kReference);
    orbit.position = ReadPosition(reader.Text());
    return orbit;
}

// The shortest fixed-point text that reads back to `value`, to the bit.
std::string RoundTrip(double value) {
    std::array<char, 512> buffer{};  // the longest double in fixed form has 330 characters
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                       std::chars_format::fixed);
    return std::string(buffer.data(), written.ptr);
}

std::string Lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return text;
}

// Text for searching: lower case, without blanks.
std::string SearchForm(std::string_view text) {
    std::string form;
    for (const char c : text) {
        if (c != ' ' && c != '\t') form += c;
    }
    return Lowered(form);
}

}  // namespace

ParsedCatalogueLine ParseCatalogueLine(std::string_view line) {
    try {
        return {ReadOrbit(line), {}, {}};
    } catch (const Refusal& refusal) {
        return {std::nullopt, {refusal.message}, refusal.missing ? refusal.missing : ""};
    }
}

CatalogueElementTexts ElementTexts(const CatalogueOrbit& orbit) {
    const OrbitElements& e = orbit.elements;
    return {RoundTrip(e.period.Value()),
            RoundTrip(e.semiMajorAxis.Value()),
            RoundTrip(e.inclination.Value()),
            RoundTrip(e.ascendingNode.Value()),
            RoundTrip(e.periastronEpoch.Value()),
            RoundTrip(e.eccentricity.Value()),
            RoundTrip(e.argumentOfPeriastron.Value())};
}

std::string ListedPeriod(const CatalogueOrbit& orbit) {
    std::string digits = orbit.periodText;
    if (digits.find('.') != std::string::npos) {
        while (digits.ends_with('0')) digits.pop_back();
        if (digits.ends_with('.')) digits.pop_back();
    }
    if (digits.starts_with('+')) digits.erase(0, 1);
    if (digits.starts_with('.')) digits.insert(0, "0");
    const char* unit = orbit.periodUnit == 'm'   ? "min"
                       : orbit.periodUnit == 'h' ? "h"
                       : orbit.periodUnit == 'd' ? "d"
                       : orbit.periodUnit == 'c' ? "centuries"
                                                 : "y";
    return digits + " " + unit;
}

std::string OrbitDesignation(const CatalogueOrbit& orbit) {
    return orbit.discoverer.empty() ? orbit.wds : orbit.discoverer;
}

std::string DescribeOrbit(const CatalogueOrbit& orbit) {
    std::string words;
    const auto add = [&](const std::string& part) {
        if (part.empty()) return;
        if (!words.empty()) words += ", ";
        words += part;
    };
    add(orbit.discoverer);
    if (!orbit.wds.empty()) add("WDS " + orbit.wds);
    if (!orbit.grade.empty()) add("grade " + orbit.grade);
    add(orbit.reference);
    // The line's own equinox column, as it stands: the angles are turned
    // from 2000 whatever it says, but an observer comparing with the line
    // sees what it holds.
    if (!orbit.equinox.empty()) add("EQNX " + orbit.equinox);
    std::string flags;
    const auto flag = [&](const std::string& said) {
        flags += flags.empty() ? "" : ", ";
        flags += said;
    };
    if (orbit.nodeFlag == '*') flag("ascending node identified");
    if (orbit.nodeFlag == 'q') flag("node flipped by 180°");
    if (orbit.omegaFlag == 'q') flag("ω flipped by 180°");
    if (orbit.axisNegative) {
        flag("a given as " + orbit.axisText + " " +
             (orbit.axisUnit == 'a'   ? "\""
              : orbit.axisUnit == 'm' ? "mas"
              : orbit.axisUnit == 'u' ? "µas"
                                      : "'") +
             ", taken as its size with the node turned by 180°");
    }
    if (!flags.empty()) words += (words.empty() ? "" : "; ") + flags;
    return words;
}

std::filesystem::path OrbitCatalogueFilePath() { return DataDirectory() / "orb6orbits.txt"; }

bool IsWdsDesignation(std::string_view text) {
    if (text.size() != 10 || (text[5] != '+' && text[5] != '-')) return false;
    for (std::size_t k = 0; k < 10; ++k) {
        if (k != 5 && (text[k] < '0' || text[k] > '9')) return false;
    }
    return true;
}

std::string PassedOverDesignation(const PassedOverLine& line) {
    std::string words = line.discoverer.empty() ? line.wds : line.discoverer;
    if (!line.reference.empty()) words += " " + line.reference;
    return words;
}

Catalogue ParseCatalogue(std::string_view text) {
    Catalogue catalogue;
    std::size_t number = 0;
    while (!text.empty()) {
        // A line ends at LF, CR LF or a lone CR (an old Macintosh file).
        const std::size_t end = text.find_first_of("\r\n");
        const std::string_view line = text.substr(0, end);
        std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end != std::string_view::npos && text[end] == '\r' && next < text.size() &&
            text[next] == '\n') {
            ++next;
        }
        text.remove_prefix(next);
        ++number;
        // Blank lines, and lines that name no pair and are too short for a
        // period, are passed over here: no refusal is worded for them.
        const bool namesPair =
            line.size() >= kWds.last && IsWdsDesignation(line.substr(kWds.first - 1, 10));
        if (!namesPair && line.size() < kPeriodUnit.last) {
            ++catalogue.skippedLines;
            continue;
        }
        ParsedCatalogueLine parsed = ParseCatalogueLine(line);
        if (parsed.orbit) {
            catalogue.orbits.push_back(std::move(*parsed.orbit));
            catalogue.lines.emplace_back(line);
        } else if (namesPair) {
            const LineReader reader(line);
            PassedOverLine passed;
            passed.number = number;
            passed.wds = reader.Optional(kWds);
            passed.discoverer = reader.Optional(kDiscoverer);
            passed.reference = reader.Optional(kReference);
            passed.grade = reader.Optional(kGrade);
            passed.incomplete = !parsed.missing.empty();
            if (passed.incomplete) {
                passed.reason = parsed.missing + " is missing";
            } else {
                std::string_view reason = TrimBlanks(parsed.fault.message);
                if (!reason.empty() && reason.back() == '.') reason.remove_suffix(1);
                passed.reason = std::string(reason);
            }
            catalogue.passedOver.push_back(std::move(passed));
        } else {
            ++catalogue.skippedLines;
        }
    }
    return catalogue;
}

const Catalogue* CatalogueFile::TryGet(std::string& why) {
    namespace fs = std::filesystem;
    const fs::path path = OrbitCatalogueFilePath();
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        why = "it is not a plain file";
        return nullptr;
    }
    const std::uintmax_t size = fs::file_size(path, error);
    if (!error && size > kMaxCatalogueBytes) {
        why = "it is too large to be the orbit catalogue (over " +
              std::to_string(kMaxCatalogueBytes / (1024 * 1024)) +
              " MB; the catalogue is about 1 MB)";
        return nullptr;
    }
    const fs::file_time_type modified = fs::last_write_time(path, error);
    if (catalogue_ && !error && path == path_ && size == size_ && modified == modified_) {
        return &*catalogue_;
    }
    catalogue_.reset();
    std::string bytes;
    try {
        bytes = ReadWholeFile(path, kMaxCatalogueBytes);
    } catch (const Fault& fault) {
        if (fault.Kind() != FaultKind::File) throw;
        if (fault.FileCode() == 2) {
            why = "it is missing";
        } else if (fault.FileCode() == kDamagedFileFault) {
            why = "it does not read as the orbit catalogue";
        } else {
            why = "it cannot be read: " + fault.Message();
        }
        return nullptr;
    }
    Catalogue catalogue = ParseCatalogue(bytes);
    if (catalogue.orbits.empty() && catalogue.passedOver.empty()) {
        why = "it holds no orbit of the catalogue";
        return nullptr;
    }
    catalogue_ = std::move(catalogue);
    path_ = path;
    size_ = size;
    modified_ = modified;
    return &*catalogue_;
}

const Catalogue& CatalogueFile::Get() {
    std::string why;
    if (const Catalogue* catalogue = TryGet(why)) return *catalogue;
    const std::filesystem::path path = OrbitCatalogueFilePath();
    // The path, then what is wrong with it ("it is missing" becomes "PATH is
    // missing."), the words orbitpos's catalogue tests hold.
    std::string problem = " " + why.substr(3);
    if (problem.back() != '.') problem += '.';
    throw InputRefused("The orbit catalogue cannot be read. \n" + path.string() + problem +
                           "\nSave the catalogue keepers' text version of the orbit "
                           "catalogue (the Sixth Catalog of Orbits of Visual Binary Stars) "
                           "under that name.",
                       "Orbit Catalogue");
}

CatalogueFile& SharedCatalogueFile() {
    static CatalogueFile file;
    return file;
}

bool DesignationsHold(std::string_view wds, std::string_view discoverer, std::string_view search) {
    const std::string wanted = SearchForm(search);
    return SearchForm(wds).find(wanted) != std::string::npos ||
           SearchForm(discoverer).find(wanted) != std::string::npos;
}

std::vector<const CatalogueOrbit*> FindOrbits(const Catalogue& catalogue, std::string_view search,
                                              std::size_t limit) {
    const std::string wanted = SearchForm(search);
    std::vector<const CatalogueOrbit*> found;
    for (const CatalogueOrbit& orbit : catalogue.orbits) {
        if (found.size() >= limit) break;
        if (SearchForm(orbit.wds).find(wanted) != std::string::npos ||
            SearchForm(orbit.discoverer).find(wanted) != std::string::npos) {
            found.push_back(&orbit);
        }
    }
    return found;
}

}  // namespace dscalc
