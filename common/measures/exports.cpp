#include "exports.h"

#include <cmath>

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

std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\r' || c == '\n' || c == '\t') c = ' ';
    }
    return text;
}

}  // namespace

std::string CatalogueText(const std::vector<ExportLine>& lines, const Submitter& submitter) {
    std::string text;
    for (const ExportLine& line : lines) {
        std::string out;
        out += Field(line.wds, 14, "WDS designation", line) + ' ';
        out += Field(OneLine(line.discoverer), 13, "discoverer designation", line) + "  ";
        out += FigureField(Fixed(line.epoch, 3), 8, "epoch", line) + "  ";
        out += FigureField(PaText(line.positionAngle), 6, "position angle", line) + ' ';
        out += FigureField(Fixed(line.separation, 2), 6, "separation", line);
        // The count's one column is the last of three, the two before it
        // blank when it has one digit.
        out += FigureField(std::to_string(line.nights), 3, "number of nights", line) + "  ";
        std::string aperture;
        if (const auto mm = ParseNumber(line.aperture); mm && !line.aperture.empty()) {
            aperture = Fixed(*mm / 25.4, 1);
        }
        out += aperture + (aperture.empty() ? "" : " ") + "M";
        if (!submitter.observer.empty()) out += ' ' + OneLine(submitter.observer);
        text += out + "\n";
    }
    return text;
}

std::string JournalCsv(const std::vector<ExportLine>& lines) {
    std::string text =
        csv::FormatRecord({"WDS", "Discoverer", "Epoch", "PA", "Sep", "Nights", "Notes"});
    for (const ExportLine& line : lines) {
        text += csv::FormatRecord({csv::GuardText(line.wds), csv::GuardText(line.discoverer),
                                   Fixed(line.epoch, 3), PaText(line.positionAngle),
                                   Fixed(line.separation, 2), std::to_string(line.nights),
                                   csv::GuardText(line.notes)});
    }
    return text;
}

std::string EscapeLatex(const std::string& text) {
    std::string out;
    for (char c : OneLine(text)) {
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
        default:
            out += c;
        }
    }
    return out;
}

std::string JournalLatex(const std::vector<ExportLine>& lines) {
    std::string text =
        "\\begin{tabular}{llrrrrl}\n"
        "\\hline\n"
        "WDS & Discoverer & Epoch & PA ($^\\circ$) & Sep ($''$) & N & Notes \\\\\n"
        "\\hline\n";
    for (const ExportLine& line : lines) {
        text += EscapeLatex(line.wds) + " & " + EscapeLatex(line.discoverer) + " & " +
                Fixed(line.epoch, 3) + " & " + PaText(line.positionAngle) + " & " +
                Fixed(line.separation, 2) + " & " + std::to_string(line.nights) + " & " +
                EscapeLatex(line.notes) + " \\\\\n";
    }
    text += "\\hline\n\\end{tabular}\n";
    return text;
}

}  // namespace dscalc::measures
