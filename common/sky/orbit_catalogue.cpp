#include "common/sky/orbit_catalogue.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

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

// The refusal of a line, thrown inside the parser only.
struct Refusal {
    std::string message;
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
            throw Refusal{"The line ends at column " + std::to_string(line_.size()) +
                          (before ? ", before " : ", inside ") + field.what + " (" +
                          Lowered(Columns(field)) + "). "};
        }
        return line_.substr(field.first - 1, field.last - field.first + 1);
    }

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
    int decimals;  // digits given after the point, less the exponent
    int digits;    // significant digits: from the first digit other than 0
};

FieldNumber ReadFieldNumber(const Field& field, std::string_view raw) {
    const std::string_view text = TrimBlanks(raw);
    if (text.empty() || text == ".") {
        throw Refusal{Columns(field) + " (" + field.what + ") are blank: the line gives no " +
                      std::string(field.what).substr(4) + ". "};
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
    return {value, std::max(0, fraction - exponent), digits};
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
    if (period.value == 0.0) {
        throw Refusal{Columns(kPeriod) + " (the period) hold " + Quoted(TrimBlanks(periodText)) +
                      ": a period of 0 gives no orbit. "};
    }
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
        years = period.value * 100.0;
        break;
    default:
        break;
    }
    orbit.elements.period = Checked(kPeriod, periodText, years);
    orbit.periodDecimals = period.decimals;
    orbit.periodDigits = period.digits;

    const std::string_view axisText = reader.Required(kAxis);
    const FieldNumber axis = ReadFieldNumber(kAxis, axisText);
    orbit.axisUnit = ReadCode(reader, kAxisUnit, "amuM", "the catalogue's units are a, m, u and M");
    double arcseconds = axis.value;
    switch (orbit.axisUnit) {
    case 'm':
        arcseconds = axis.value / 1e3;
        break;
    case 'u':
        arcseconds = axis.value / 1e6;
        break;
    case 'M':
        arcseconds = axis.value * 60.0;
        break;
    default:
        break;
    }
    orbit.elements.semiMajorAxis = Checked(kAxis, axisText, arcseconds);
    orbit.axisDecimals = axis.decimals;
    orbit.axisDigits = axis.digits;

    const FieldNumber inclination = ReadFieldNumber(kInclination, reader.Required(kInclination));
    orbit.elements.inclination = inclination.value;
    orbit.inclinationDecimals = inclination.decimals;

    const FieldNumber node = ReadFieldNumber(kNode, reader.Required(kNode));
    orbit.elements.ascendingNode = node.value;
    orbit.nodeDecimals = node.decimals;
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
        epoch = periastron.value * 100.0;
        break;
    default:
        break;
    }
    orbit.elements.periastronEpoch = Checked(kPeriastron, periastronText, epoch);
    orbit.periastronDecimals = periastron.decimals;

    const std::string_view eccentricityText = reader.Required(kEccentricity);
    const FieldNumber eccentricity = ReadFieldNumber(kEccentricity, eccentricityText);
    if (!(eccentricity.value >= 0.0 && eccentricity.value < 1.0)) {
        throw Refusal{Columns(kEccentricity) + " (the eccentricity) hold " +
                      Quoted(TrimBlanks(eccentricityText)) +
                      ": an eccentricity is at least 0 and below 1. "};
    }
    orbit.elements.eccentricity = eccentricity.value;
    orbit.eccentricityDecimals = eccentricity.decimals;

    const FieldNumber omega = ReadFieldNumber(kOmega, reader.Required(kOmega));
    orbit.elements.argumentOfPeriastron = omega.value;
    orbit.omegaDecimals = omega.decimals;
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
    return orbit;
}

// A value to `decimals` places with the zeros that end its fraction
// dropped, and the point with them when nothing is left after it.
std::string Shown(double value, int decimals) {
    std::string text = FormatFixed(value, 0, std::clamp(decimals, 0, 15));
    if (text.find('.') != std::string::npos && text.find('E') == std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    return text;
}

// A value to `digits` significant digits (never fewer than its whole part).
std::string ShownSignificant(double value, int digits) {
    if (value == 0.0) return "0";
    const int magnitude = static_cast<int>(std::floor(std::log10(std::abs(value))));
    return Shown(value, digits - 1 - magnitude);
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
        return {ReadOrbit(line), {}};
    } catch (const Refusal& refusal) {
        return {std::nullopt, {refusal.message}};
    }
}

CatalogueElementTexts ElementTexts(const CatalogueOrbit& orbit) {
    const OrbitElements& e = orbit.elements;
    CatalogueElementTexts texts;
    texts.period = orbit.periodUnit == 'y' ? Shown(e.period.Value(), orbit.periodDecimals)
                                           : ShownSignificant(e.period.Value(), orbit.periodDigits);
    texts.semiMajorAxis = orbit.axisUnit == 'a'
                              ? Shown(e.semiMajorAxis.Value(), orbit.axisDecimals)
                              : ShownSignificant(e.semiMajorAxis.Value(), orbit.axisDigits);
    texts.inclination = Shown(e.inclination.Value(), orbit.inclinationDecimals);
    texts.ascendingNode = Shown(e.ascendingNode.Value(), orbit.nodeDecimals);
    int periastronDecimals = orbit.periastronDecimals;
    if (orbit.periastronUnit == 'd' || orbit.periastronUnit == 'm') periastronDecimals += 3;
    if (orbit.periastronUnit == 'c') periastronDecimals -= 2;
    texts.periastron = Shown(e.periastronEpoch.Value(), periastronDecimals);
    texts.eccentricity = Shown(e.eccentricity.Value(), orbit.eccentricityDecimals);
    texts.argumentOfPeriastron = Shown(e.argumentOfPeriastron.Value(), orbit.omegaDecimals);
    return texts;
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
    std::string flags;
    const auto flag = [&](const char* said) {
        flags += flags.empty() ? "" : ", ";
        flags += said;
    };
    if (orbit.nodeFlag == '*') flag("ascending node identified");
    if (orbit.nodeFlag == 'q') flag("node flipped by 180°");
    if (orbit.omegaFlag == 'q') flag("ω flipped by 180°");
    if (!flags.empty()) words += (words.empty() ? "" : "; ") + flags;
    return words;
}

std::filesystem::path OrbitCatalogueFilePath() { return DataDirectory() / "orb6orbits.txt"; }

Catalogue ParseCatalogue(std::string_view text) {
    Catalogue catalogue;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ParsedCatalogueLine parsed = ParseCatalogueLine(line);
        if (parsed.orbit) {
            catalogue.orbits.push_back(std::move(*parsed.orbit));
        } else {
            ++catalogue.skippedLines;
        }
    }
    return catalogue;
}

const Catalogue& CatalogueFile::Get() {
    namespace fs = std::filesystem;
    const fs::path path = OrbitCatalogueFilePath();
    const auto refuse = [&path](const std::string& problem) {
        throw InputRefused("The orbit catalogue cannot be read. \n" + path.string() + problem +
                               "\nSave the catalogue keepers' text version of the orbit "
                               "catalogue (the Sixth Catalog of Orbits of Visual Binary Stars) "
                               "under that name.",
                           "Orbit Catalogue");
    };
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (fs::exists(status) && !fs::is_regular_file(status)) refuse(" is not a plain file.");
    const std::uintmax_t size = fs::file_size(path, error);
    if (!error && size > kMaxCatalogueBytes) {
        refuse(" is too large to be the orbit catalogue (over " +
               std::to_string(kMaxCatalogueBytes / (1024 * 1024)) +
               " MB; the catalogue is about 1 MB).");
    }
    const fs::file_time_type modified = fs::last_write_time(path, error);
    if (catalogue_ && !error && path == path_ && size == size_ && modified == modified_) {
        return *catalogue_;
    }
    catalogue_.reset();
    std::string bytes;
    try {
        bytes = ReadWholeFile(path, kMaxCatalogueBytes);
    } catch (const Fault& fault) {
        if (fault.Kind() != FaultKind::File) throw;
        if (fault.FileCode() == 2) refuse(" is missing.");
        if (fault.FileCode() == kDamagedFileFault) refuse(" does not read as the orbit catalogue.");
        refuse(" cannot be read: " + WithFinalStop(fault.Message()));
    }
    Catalogue catalogue = ParseCatalogue(bytes);
    if (catalogue.orbits.empty()) refuse(" holds no orbit of the catalogue.");
    catalogue_ = std::move(catalogue);
    path_ = path;
    size_ = size;
    modified_ = modified;
    return *catalogue_;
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
