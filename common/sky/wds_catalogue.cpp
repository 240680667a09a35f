#include "wds_catalogue.h"

#include <algorithm>

#include "common/datafiles.h"
#include "common/faults.h"

namespace dscalc {

namespace {

// Columns first to last, counted from 1 as the layout counts them; the part
// of a short line that there is.
std::string_view Columns(std::string_view line, std::size_t first, std::size_t last) {
    if (line.size() < first) return {};
    return line.substr(first - 1, std::min(last, line.size()) - (first - 1));
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// A number column: a blank or "." is not known; anything else must read
// whole as a number, or the line is not the catalogue's.
bool ReadFigure(std::string_view field, CatalogueFigure& figure) {
    field = Trimmed(field);
    figure.reset();
    if (field.empty() || field == ".") return true;
    // The catalogue's figures are short decimals: read as a whole number of
    // units of the last digit, then one division, which rounds exactly as
    // reading the decimal would (both operands are exact in a double).
    bool negative = false;
    if (field.front() == '+' || field.front() == '-') {
        negative = field.front() == '-';
        field.remove_prefix(1);
    }
    if (field.empty() || field.size() > 15) return false;
    long long units = 0;
    int decimals = -1;
    for (const char c : field) {
        if (c == '.' && decimals < 0) {
            decimals = 0;
        } else if (c >= '0' && c <= '9') {
            units = units * 10 + (c - '0');
            if (decimals >= 0) ++decimals;
        } else {
            return false;
        }
    }
    if (field == ".") return false;
    static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double value = static_cast<double>(units) / kPowers[decimals < 0 ? 0 : decimals];
    figure = negative ? -value : value;
    return true;
}

bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int Digits(std::string_view text) {
    int value = 0;
    for (const char c : text) value = value * 10 + (c - '0');
    return value;
}

// "07346+3153": 07h 34.6m, +31° 53'.
bool PositionFromDesignation(std::string_view wds, double& ra, double& dec) {
    if (wds.size() != 10 || !AllDigits(wds.substr(0, 5)) || (wds[5] != '+' && wds[5] != '-') ||
        !AllDigits(wds.substr(6, 4))) {
        return false;
    }
    const int hours = Digits(wds.substr(0, 2));
    const int tenthsOfMinutes = Digits(wds.substr(2, 3));
    const int degrees = Digits(wds.substr(6, 2));
    const int minutes = Digits(wds.substr(8, 2));
    if (hours > 23 || tenthsOfMinutes >= 600 || degrees > 90 || minutes > 59) return false;
    ra = hours + tenthsOfMinutes / 600.0;
    dec = (degrees + minutes / 60.0) * (wds[5] == '-' ? -1 : 1);
    return true;
}

// Units, minutes and seconds written together: "073435.86", "315317.8";
// the seconds may be whole or missing their fraction.
bool Sexagesimal(std::string_view text, int maxUnits, double& value) {
    if (text.size() < 6 || !AllDigits(text.substr(0, 6))) return false;
    const int units = Digits(text.substr(0, 2));
    const int minutes = Digits(text.substr(2, 2));
    CatalogueFigure seconds;
    if (!ReadFigure(text.substr(4), seconds) || !seconds) return false;
    if (units > maxUnits || minutes > 59 || *seconds < 0 || *seconds >= 60) return false;
    value = units + minutes / 60.0 + *seconds / 3600.0;
    return value <= maxUnits + (maxUnits == 90 ? 0 : 1);
}

bool PrecisePosition(std::string_view field, double& ra, double& dec) {
    // hhmmss.ss at 113-121, the sign at 122, ddmmss.s at 123-130.
    const std::size_t sign = field.find_first_of("+-");
    if (sign == std::string_view::npos) return false;
    double hours = 0, degrees = 0;
    if (!Sexagesimal(Trimmed(field.substr(0, sign)), 23, hours) ||
        !Sexagesimal(Trimmed(field.substr(sign + 1)), 90, degrees) || hours >= 24) {
        return false;
    }
    ra = hours;
    dec = field[sign] == '-' ? -degrees : degrees;
    return true;
}

}  // namespace

namespace {

// Reads a line into `pair`, whose every field it sets; false when the line
// does not follow the layout. The catalogue is read straight into its
// vector this way, with no pair moved.
bool ParseInto(std::string_view line, WdsPair& pair) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() < 111) return false;
    pair.wds.assign(Columns(line, 1, 10));
    double ra = 0, dec = 0;
    if (!PositionFromDesignation(pair.wds, ra, dec)) return false;
    pair.discoverer.assign(Trimmed(Columns(line, 11, 17)));
    pair.components.assign(Trimmed(Columns(line, 18, 22)));
    const struct {
        std::size_t first, last;
        CatalogueFigure WdsPair::*figure;
    } figures[] = {
        {24, 27, &WdsPair::firstYear},          {29, 32, &WdsPair::lastYear},
        {34, 37, &WdsPair::observations},       {39, 41, &WdsPair::firstPositionAngle},
        {43, 45, &WdsPair::lastPositionAngle},  {47, 51, &WdsPair::firstSeparation},
        {53, 57, &WdsPair::lastSeparation},     {59, 63, &WdsPair::primaryMagnitude},
        {65, 69, &WdsPair::secondaryMagnitude}, {81, 84, &WdsPair::primaryMotionRA},
        {85, 88, &WdsPair::primaryMotionDec},   {90, 93, &WdsPair::secondaryMotionRA},
        {94, 97, &WdsPair::secondaryMotionDec},
    };
    for (const auto& f : figures) {
        if (!ReadFigure(Columns(line, f.first, f.last), pair.*(f.figure))) return false;
    }
    // The columns between the dates, the count and the angles are blank in
    // the layout; a figure that spills into one means the line is shifted.
    for (const std::size_t gap : {23, 28, 33, 38, 42, 46}) {
        if (line[gap - 1] != ' ') return false;
    }
    for (const CatalogueFigure* angle : {&pair.firstPositionAngle, &pair.lastPositionAngle}) {
        if (*angle && (**angle < 0 || **angle > 360)) return false;
    }
    for (const CatalogueFigure* separation : {&pair.firstSeparation, &pair.lastSeparation}) {
        if (*separation && **separation < 0) return false;
    }
    pair.spectrum.assign(Trimmed(Columns(line, 71, 79)));
    pair.durchmusterung.assign(Trimmed(Columns(line, 99, 106)));
    pair.notes.assign(Trimmed(Columns(line, 108, 111)));
    // Unknown co-ordinates are blank or written ". .".
    const std::string_view precise = Columns(line, 113, 130);
    pair.positionFromDesignation = false;
    if (precise.find_first_of("0123456789") == std::string_view::npos) {
        pair.positionFromDesignation = true;
    } else if (!PrecisePosition(precise, ra, dec)) {
        return false;
    }
    pair.rightAscension = ra;
    pair.declination = dec;
    pair.lineLength = line.size();
    return true;
}

}  // namespace

std::optional<WdsPair> ParseWdsLine(std::string_view line) {
    WdsPair pair;
    if (!ParseInto(line, pair)) return std::nullopt;
    return pair;
}

WdsCatalogue ParseWdsCatalogue(std::string text) {
    WdsCatalogue catalogue;
    catalogue.text = std::move(text);
    const std::string_view all(catalogue.text);
    catalogue.pairs.reserve(all.size() / 131 + 1);
    std::size_t start = 0;
    while (start < all.size()) {
        // A line ends at LF, CR LF or a lone CR (as an old Mac editor saves
        // it), as the measures log's reader takes them.
        std::size_t end = all.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = all.size();
        const std::string_view line = all.substr(start, end - start);
        if (end + 1 < all.size() && all[end] == '\r' && all[end + 1] == '\n') ++end;
        if (!Trimmed(line).empty()) {
            WdsPair& pair = catalogue.pairs.emplace_back();
            if (ParseInto(line, pair)) {
                pair.lineStart = start;
            } else {
                catalogue.pairs.pop_back();
                ++catalogue.skippedLines;
            }
        }
        start = end + 1;
    }
    return catalogue;
}

std::filesystem::path WdsCatalogueFilePath() { return DataDirectory() / "wdsweb_summ2.txt"; }

std::string WdsCatalogueFile::HowToGet() {
    return "Save the double-star catalogue keepers' summary file (wdsweb_summ2.txt, the "
           "catalogue's text version for the web) under that name.";
}

const WdsCatalogue& WdsCatalogueFile::Get() {
    namespace fs = std::filesystem;
    const fs::path path = WdsCatalogueFilePath();
    const auto refuse = [&path](const std::string& problem) {
        throw InputRefused("The double-star catalogue cannot be read. \n" + path.string() +
                               problem + "\n" + HowToGet(),
                           "Double Star Catalogue");
    };
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (fs::exists(status) && !fs::is_regular_file(status)) refuse(" is not a plain file.");
    const std::uintmax_t size = fs::file_size(path, error);
    if (!error && size > kMaxWdsCatalogueBytes) {
        refuse(" is too large to be the catalogue (over " +
               std::to_string(kMaxWdsCatalogueBytes / (1024 * 1024)) +
               " MB; the catalogue is about 23 MB).");
    }
    const fs::file_time_type modified = fs::last_write_time(path, error);
    if (catalogue_ && !error && path == path_ && size == size_ && modified == modified_) {
        return *catalogue_;
    }
    catalogue_.reset();
    std::string bytes;
    try {
        bytes = ReadWholeFile(path, kMaxWdsCatalogueBytes);
    } catch (const Fault& fault) {
        if (fault.Kind() != FaultKind::File) throw;
        if (fault.FileCode() == 2) refuse(" is missing.");
        if (fault.FileCode() == kDamagedFileFault) refuse(" does not read as the catalogue.");
        refuse(" cannot be read: " + WithFinalStop(fault.Message()));
    }
    WdsCatalogue catalogue = ParseWdsCatalogue(std::move(bytes));
    if (catalogue.pairs.empty()) refuse(" holds no pair of the catalogue.");
    catalogue_ = std::move(catalogue);
    path_ = path;
    size_ = size;
    modified_ = modified;
    return *catalogue_;
}

std::string DesignationKey(std::string_view designation) {
    std::string key;
    key.reserve(designation.size());
    for (const char c : designation) {
        if (c == ' ' || c == '\t') continue;
        key += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return key;
}

std::vector<const WdsPair*> LookUpPairs(const WdsCatalogue& catalogue,
                                        std::string_view designation) {
    const std::string key = DesignationKey(designation);
    std::vector<const WdsPair*> found;
    if (key.empty()) return found;
    for (const WdsPair& pair : catalogue.pairs) {
        if (pair.wds == key) {
            found.push_back(&pair);
            continue;
        }
        const std::string discoverer = DesignationKey(pair.discoverer);
        if (discoverer.empty()) continue;
        if (discoverer == key || discoverer + DesignationKey(pair.components) == key)
            found.push_back(&pair);
    }
    return found;
}

DesignationFill FillDesignation(const WdsCatalogue& catalogue, std::string_view wds,
                                std::string_view discoverer) {
    const std::string_view typedWds = Trimmed(wds), typedDiscoverer = Trimmed(discoverer);
    DesignationFill fill{std::string(typedWds), std::string(typedDiscoverer), ""};
    if (typedWds.empty() == typedDiscoverer.empty()) return fill;
    const std::string_view typed = typedWds.empty() ? typedDiscoverer : typedWds;
    std::vector<const WdsPair*> found;
    const std::string key = DesignationKey(typed);
    const std::vector<const WdsPair*> named = LookUpPairs(catalogue, typed);
    for (const WdsPair* pair : named) {
        // By the whole designation only: a WDS designation by its system, a
        // discoverer designation with its components.
        if (typedWds.empty() ? DesignationKey(pair->DiscovererAndComponents()) == key
                             : pair->wds == key)
            found.push_back(pair);
    }
    const std::string what = typedWds.empty() ? std::string(typed) : "WDS " + std::string(typed);
    if (found.empty() && !named.empty()) {
        std::string pairs;
        for (const WdsPair* pair : named)
            pairs += (pairs.empty() ? "" : ", ") + pair->discoverer + " " + pair->components;
        fill.why = what + " is in the double-star catalogue only with its components (" + pairs +
                   "): type them.";
    } else if (found.empty()) {
        fill.why = what + " is not in the double-star catalogue.";
    } else if (found.size() > 1) {
        fill.why = what + " has " + std::to_string(found.size()) +
                   " pairs in the double-star catalogue: type the " +
                   (typedWds.empty() ? "WDS" : "discoverer") + " designation.";
    } else if (typedWds.empty()) {
        fill.wds = found.front()->wds;
    } else {
        const WdsPair& pair = *found.front();
        fill.discoverer =
            pair.components.empty() ? pair.discoverer : pair.discoverer + " " + pair.components;
    }
    return fill;
}

}  // namespace dscalc
