#include "exports.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "common/angles.h"
#include "common/faults.h"
#include "common/numbers.h"
#include "csv.h"

namespace dscalc::measures {

namespace {

std::string Fixed(double value, int decimals) { return FormatFixed(value, 0, decimals); }

std::string PaText(double degrees) { return PositionAngleText(Real(degrees), 0, 1); }

// The box for a value too wide for its columns: nothing is cut to fit.
[[noreturn]] void RefuseWidth(const std::string& what, const ExportLine& line,
                              const std::string& shown, const char* tooWhat, std::size_t width) {
    throw InputRefused("The " + what + " of " +
                           (line.discoverer.empty() ? line.wds : line.discoverer) + ", " + shown +
                           ", is " + tooWhat + " than the " + std::to_string(width) +
                           " columns the catalogue's layout gives it. ",
                       "Export");
}

// Text in a field of `width` columns, left-justified.
std::string Field(const std::string& text, std::size_t width, const std::string& what,
                  const ExportLine& line) {
    if (text.size() > width) RefuseWidth(what, line, "'" + text + "'", "longer", width);
    return text + std::string(width - text.size(), ' ');
}

// A figure right-justified in its columns.
std::string FigureField(const std::string& figure, std::size_t width, const std::string& what,
                        const ExportLine& line) {
    if (figure.size() > width) RefuseWidth(what, line, figure, "wider", width);
    return std::string(width - figure.size(), ' ') + figure;
}

std::string TrimmedText(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string NameOf(const ExportLine& line) {
    return line.discoverer.empty() ? line.wds : line.discoverer;
}

// A standard deviation at the measure's decimals; empty when not known.
std::string SdText(const std::optional<double>& sd, int decimals) {
    return sd ? Fixed(*sd, decimals) : std::string();
}

// The aperture in its three columns, 59-61: inches to one decimal below ten
// ("7.9"), whole inches from ten to 999 (" 12"), blanks when it is not
// known, so that the method code after it stays in column 63 whatever the
// aperture. A larger figure is a box, never a shifted line.
std::string ApertureField(const ExportLine& line) {
    constexpr std::size_t kWidth = 3;
    if (!line.aperture) return std::string(kWidth, ' ');
    const double inches = *line.aperture / 25.4;
    const std::string figure = Fixed(inches, Fixed(inches, 1).size() <= kWidth ? 1 : 0);
    return FigureField(figure, kWidth, "aperture in inches", line);
}

std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\r' || c == '\n' || c == '\t') c = ' ';
    }
    return text;
}

}  // namespace

std::string CatalogueDesignation(const std::string& discoverer) {
    // The code: letters; the number: digits, after blanks or not; the
    // components: what follows, blanks dropped.
    std::size_t i = discoverer.find_first_not_of(' ');
    if (i == std::string::npos) return {};
    const std::size_t codeStart = i;
    while (i < discoverer.size() && std::isalpha(static_cast<unsigned char>(discoverer[i]))) ++i;
    const std::string code = discoverer.substr(codeStart, i - codeStart);
    while (i < discoverer.size() && discoverer[i] == ' ') ++i;
    const std::size_t numberStart = i;
    while (i < discoverer.size() && std::isdigit(static_cast<unsigned char>(discoverer[i]))) ++i;
    const std::string number = discoverer.substr(numberStart, i - numberStart);
    if (code.empty() || code.size() > 4 || number.empty() || code.size() + number.size() > 7 ||
        (i < discoverer.size() && discoverer[i] != ' ' &&
         !std::isalpha(static_cast<unsigned char>(discoverer[i]))))
        return TrimmedText(discoverer);
    std::string components;
    for (; i < discoverer.size(); ++i) {
        if (discoverer[i] != ' ') components += discoverer[i];
    }
    std::string upper = code;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper + std::string(7 - code.size() - number.size(), ' ') + number + components;
}

std::optional<std::string> MethodCode(const std::string& method) {
    const std::string text = TrimmedText(method);
    if (text.empty()) return std::nullopt;
    // A code already: "M", "Ma", "C", "Cu".
    if (text.size() <= 2 && std::isupper(static_cast<unsigned char>(text[0])) &&
        (text.size() == 1 || std::islower(static_cast<unsigned char>(text[1]))))
        return text;
    std::string lower = text;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto has = [&lower](const char* word) { return lower.find(word) != std::string::npos; };
    if (has("micrometer") || has("micrometre")) return "M";
    // Before the cameras': speckle and lucky imaging are made with one too
    // ("speckle video"). Lucky imaging has a code of its own, Cl,
    // short-exposure imaging keeping only selected frames.
    if (has("speckle")) return "S";
    if (has("lucky")) return "Cl";
    if (has("ccd") || has("cmos") || has("video") || has("webcam") || has("camera")) return "C";
    if (has("photograph")) return "P";
    if (has("adaptive optics")) return "A";
    if (has("heliometer")) return "D";
    return std::nullopt;
}

std::string CatalogueText(const std::vector<ExportLine>& lines, const Submitter& submitter) {
    std::string text;
    for (const ExportLine& line : lines) {
        std::string out;
        out += Field(line.wds, 14, "WDS designation", line) + ' ';
        out += Field(OneLine(CatalogueDesignation(line.discoverer)), 13, "discoverer designation",
                     line) +
               "  ";
        out += FigureField(Fixed(line.epoch, 3), 8, "epoch", line) + "  ";
        out += FigureField(PaText(line.positionAngle), 6, "position angle", line) + ' ';
        out += FigureField(Fixed(line.separation, 2), 6, "separation", line);
        // The count has one column: ten nights and more do not fit, and
        // writing them into the blanks before it would shift the columns a
        // reader takes them from.
        if (line.nights > 9) {
            throw InputRefused(
                "The measures of " + NameOf(line) + " around " + Fixed(line.epoch, 3) + " are " +
                    std::to_string(line.nights) +
                    " nights, more than the 9 the catalogue's one column for the number of nights "
                    "holds. Combine them within a shorter span, or export each night. Nothing "
                    "was written. ",
                "Export");
        }
        out += "  " + std::to_string(std::max(line.nights, 1)) + "  ";
        out += ApertureField(line) + ' ';
        const std::optional<std::string> code = MethodCode(line.method);
        if (!code) {
            throw InputRefused(
                "The measures of " + NameOf(line) + " around " + Fixed(line.epoch, 3) +
                    (line.method.empty() ? std::string(" have no method, or several")
                                         : " have the method '" + OneLine(line.method) + "'") +
                    ", which the catalogue's list of methods has no code for. Type the method in "
                    "the Method column (filar micrometer, ring micrometer, CCD, or a code as M). "
                    "Nothing was written. ",
                "Export");
        }
        out += *code;
        const std::string& observer = line.observer.empty() ? submitter.observer : line.observer;
        if (!observer.empty()) out += ' ' + OneLine(observer);
        text += out + "\n";
    }
    return text;
}

std::string JournalCsv(const std::vector<ExportLine>& lines) {
    std::string text = csv::FormatRecord(
        {"WDS", "Discoverer", "Epoch", "PA", "PA s.d.", "Sep", "Sep s.d.", "Nights", "Notes"});
    for (const ExportLine& line : lines) {
        text += csv::FormatRecord({csv::GuardText(line.wds), csv::GuardText(line.discoverer),
                                   Fixed(line.epoch, 3), PaText(line.positionAngle),
                                   SdText(line.positionAngleSd, 1), Fixed(line.separation, 2),
                                   SdText(line.separationSd, 2), std::to_string(line.nights),
                                   csv::GuardText(line.notes)});
    }
    return text;
}

namespace {

// The Greek letters as LaTeX's math letters; the capitals that look like
// Latin ones are those.
const char* GreekLetter(char32_t c) {
    static const char* const kSmall[] = {
        "\\alpha", "\\beta", "\\gamma", "\\delta",    "\\epsilon", "\\zeta", "\\eta",
        "\\theta", "\\iota", "\\kappa", "\\lambda",   "\\mu",      "\\nu",   "\\xi",
        "o",       "\\pi",   "\\rho",   "\\varsigma", "\\sigma",   "\\tau",  "\\upsilon",
        "\\phi",   "\\chi",  "\\psi",   "\\omega"};
    static const char* const kCapital[] = {"A",         "B",     "\\Gamma", "\\Delta", "E",
                                           "Z",         "H",     "\\Theta", "I",       "K",
                                           "\\Lambda",  "M",     "N",       "\\Xi",    "O",
                                           "\\Pi",      "P",     nullptr,   "\\Sigma", "T",
                                           "\\Upsilon", "\\Phi", "X",       "\\Psi",   "\\Omega"};
    if (c >= 0x3B1 && c <= 0x3C9) return kSmall[c - 0x3B1];
    if (c >= 0x391 && c <= 0x3A9) return kCapital[c - 0x391];
    return nullptr;
}

// Letters of Latin-1 and Latin Extended-A that pdflatex sets with its
// default fonts and input encoding (found by compiling each): the others of
// those blocks have no glyph in OT1.
bool PdflatexSets(char32_t c) {
    static constexpr char32_t kWithoutGlyph[] = {
        0xAB,  0xBB,  0xD0,  0xDE,  0xF0,  0xFE,  0x104, 0x105, 0x110,
        0x111, 0x118, 0x119, 0x126, 0x127, 0x12E, 0x12F, 0x138, 0x13F,
        0x140, 0x149, 0x14A, 0x14B, 0x166, 0x167, 0x172, 0x173, 0x17F,
    };
    if (c < 0xA0 || c > 0x17F) return false;
    return std::find(std::begin(kWithoutGlyph), std::end(kWithoutGlyph), c) ==
           std::end(kWithoutGlyph);
}

// The next code point of UTF-8 text and its length; a byte that does not
// start a well-formed sequence is itself, as a code point of one byte.
char32_t NextCodePoint(const std::string& text, std::size_t at, std::size_t& length) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t count = lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 1;
    if (lead < 0x80 || count == 1 || at + count > text.size()) {
        length = 1;
        return lead;
    }
    char32_t c = lead & (0x7F >> count);
    for (std::size_t k = 1; k < count; ++k) {
        if ((byte(at + k) & 0xC0) != 0x80) {
            length = 1;
            return lead;
        }
        c = (c << 6) | (byte(at + k) & 0x3F);
    }
    length = count;
    return c;
}

std::string CodeText(const char* format, unsigned value) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

}  // namespace

std::string EscapeLatex(const std::string& text) {
    const std::string line = OneLine(text);
    std::string out;
    for (std::size_t i = 0; i < line.size();) {
        std::size_t length = 1;
        const char32_t c = NextCodePoint(line, i, length);
        const std::string bytes = line.substr(i, length);
        i += length;
        if (c >= 0x80) {
            if (length == 1) {
                // Not UTF-8: the byte's code.
                out += CodeText("[0x%02X]", static_cast<unsigned>(c));
            } else if (const char* greek = GreekLetter(c)) {
                out += std::string("\\ensuremath{") + greek + "}";
            } else if (PdflatexSets(c)) {
                out += bytes;
            } else {
                out += CodeText("[U+%04X]", static_cast<unsigned>(c));
            }
            continue;
        }
        if (c < 0x20 || c == 0x7F) {
            out += CodeText("[0x%02X]", static_cast<unsigned>(c));
            continue;
        }
        switch (c) {
        case '\\':
            out += "\\textbackslash{}";
            break;
        case '{':
            out += "\\{";
            break;
        case '}':
            out += "\\}";
            break;
        case '$':
            out += "\\$";
            break;
        case '&':
            out += "\\&";
            break;
        case '#':
            out += "\\#";
            break;
        case '%':
            out += "\\%";
            break;
        case '_':
            out += "\\_";
            break;
        case '^':
            out += "\\textasciicircum{}";
            break;
        case '~':
            out += "\\textasciitilde{}";
            break;
        case '<':
            out += "\\textless{}";
            break;
        case '>':
            out += "\\textgreater{}";
            break;
        case '|':
            out += "\\textbar{}";
            break;
        default:
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string JournalLatex(const std::vector<ExportLine>& lines) {
    // A longtable, so that a long journal breaks across pages with its
    // heading repeated on each; the notes wrap in the width the figures
    // leave them on an article's page (345 pt), the table set a size
    // smaller and with 3 pt between columns, in a group of its own. Its rows end in
    // \tabularnewline, as \raggedright takes \\ for a line break within the notes' cell.
    const std::string heading =
        "\\hline\n"
        "WDS & Discoverer & Epoch & PA ($^\\circ$) & $\\sigma$ & Sep ($''$) & $\\sigma$ & N & "
        "Notes \\tabularnewline\n"
        "\\hline\n";
    std::string text =
        "% The document loads longtable: \\usepackage{longtable}\n"
        "{\\small\\setlength{\\tabcolsep}{3pt}\n"
        "\\begin{longtable}{@{}llrrrrrrp{0.2\\linewidth}@{}}\n" +
        heading + "\\endfirsthead\n" + heading + "\\endhead\n\\hline\n\\endfoot\n" +
        "\\hline\n\\endlastfoot\n";
    for (const ExportLine& line : lines) {
        text += EscapeLatex(line.wds) + " & " + EscapeLatex(line.discoverer) + " & " +
                Fixed(line.epoch, 3) + " & " + PaText(line.positionAngle) + " & " +
                SdText(line.positionAngleSd, 1) + " & " + Fixed(line.separation, 2) + " & " +
                SdText(line.separationSd, 2) + " & " + std::to_string(line.nights) + " & " +
                "\\raggedright " + EscapeLatex(line.notes) + " \\tabularnewline\n";
    }
    text += "\\end{longtable}\n}\n";
    return text;
}

}  // namespace dscalc::measures
