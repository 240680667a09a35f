#include "frmephemeris.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "common/datafiles.h"
#include "common/numbers.h"
#include "common/ui/names.h"
#include "ephemeris.h"
#include "orbitplot.h"

namespace dscalc {

TfrmEphemeris::TfrmEphemeris()
    : ui::Form(DSCALC_PROGRAM_NAME, "Position Angle & Separation of a Double Star", 880, 700, 11) {
    SetTabOrder({&edtName,   &edtPeriod, &edtSMaxis,  &edtInclin,   &edtAscNode,
                 &edtEpPeri, &edtEccen,  &edtArgPeri, &edtDateObs,  &btnCalc,
                 &btnExit,   &memName,   &memDate,    &memPA,       &memSep,
                 &edtFrom,   &edtTo,     &edtStep,    &btnTabulate, &pltOrbit});
    // Each element with the unit written beside its field.
    edtPeriod.SetName("Period: years");
    edtSMaxis.SetName("Semi-major Axis: arcsecs");
    edtInclin.SetName("Inclination: degrees");
    edtAscNode.SetName("Position Angle of Ascending Node: degrees");
    edtEpPeri.SetName("Epoch of Periastron: year");
    edtArgPeri.SetName("Argument of Periastron: degrees");
    edtDateObs.SetName("Date of Observation: year");
    SetTips();

    edtFrom.SetName("From: year");
    edtTo.SetName("To: year");
    edtStep.SetName("Step: years");
    for (ui::Edit* field : {&edtFrom, &edtTo, &edtStep}) field->PressOnEnter(btnTabulate);
    // The plot follows the elements as they are typed, and the name.
    for (ui::Edit* field : {&edtName, &edtPeriod, &edtSMaxis, &edtInclin, &edtAscNode, &edtEpPeri,
                            &edtEccen, &edtArgPeri})
        field->OnTextChanged([this] { RedrawPlot(); });
    SetSpanTips();
    RedrawPlot();
}

void TfrmEphemeris::SetTips() {
    edtName.SetTip("the star's name, any text (optional); copied into the table");
    edtPeriod.SetTip("period P in years, not 0");
    edtSMaxis.SetTip("semi-major axis a in seconds of arc");
    edtInclin.SetTip("inclination i in degrees");
    edtAscNode.SetTip("position angle of the ascending node, degrees");
    edtEpPeri.SetTip("epoch of periastron T, a decimal year (1934.008)");
    edtEccen.SetTip("eccentricity e, without unit: from 0 to below 1");
    edtArgPeri.SetTip("argument of periastron, degrees");
    edtDateObs.SetTip("date of the observation, a decimal year (2025.5)");
}

void TfrmEphemeris::Exit() { Terminate(); }

void TfrmEphemeris::Calculate() {
    const OrbitElements elements =
        ReadElements(edtPeriod.Text(), edtSMaxis.Text(), edtInclin.Text(), edtAscNode.Text(),
                     edtEpPeri.Text(), edtEccen.Text(), edtArgPeri.Text());
    const Real date = ReadNumber(edtDateObs.Text());  // decimal year

    // The whole row is worked out before any column is written, so that a
    // fault or a refusal leaves the four columns in step.
    const EphemerisRow row = EphemerisRowAt(elements, date);
    const std::size_t line = memDate.Lines().size();
    memName.Append(edtName.Text());
    memDate.Append(row.date);
    memPA.Append(row.positionAngle);
    memSep.Append(row.separation);
    KeepRows(line, elements, {date});
    RedrawPlot();
}

// --- The span of dates and the plot ------------------------------------

namespace {

constexpr const char* kExportCaption = "Export Plot";

std::string TrimmedText(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

void TfrmEphemeris::SetSpanTips() {
    edtFrom.SetTip("first date of the span, a decimal year (1980.0)");
    edtTo.SetTip("last date of the span, a decimal year; a row for it when whole steps reach it");
    edtStep.SetTip("years between the dates of the span, above 0; at most 10000 rows a span");
    pltOrbit.SetTip(
        "the apparent orbit, north up and east left; Export Plot (Ctrl+E) in the "
        "context menu saves it as PNG or SVG");
}

void TfrmEphemeris::Tabulate() {
    const OrbitElements elements =
        ReadElements(edtPeriod.Text(), edtSMaxis.Text(), edtInclin.Text(), edtAscNode.Text(),
                     edtEpPeri.Text(), edtEccen.Text(), edtArgPeri.Text());
    const Real from = ReadNumber(edtFrom.Text());  // decimal years
    const Real to = ReadNumber(edtTo.Text());
    const Real step = ReadNumber(edtStep.Text());  // years
    const std::vector<Real> dates = SpanOfDates(from, to, step);

    // Every row is worked out before any is appended: a refusal or a fault
    // on the last date leaves the table as it was.
    std::vector<std::string> names, shownDates, angles, separations;
    for (const Real date : dates) {
        EphemerisRow row = EphemerisRowAt(elements, date);
        names.push_back(edtName.Text());
        shownDates.push_back(std::move(row.date));
        angles.push_back(std::move(row.positionAngle));
        separations.push_back(std::move(row.separation));
    }
    const std::size_t line = memDate.Lines().size();
    memName.Append(std::move(names));
    memDate.Append(std::move(shownDates));
    memPA.Append(std::move(angles));
    memSep.Append(std::move(separations));
    KeepRows(line, elements, dates);
    RedrawPlot();
}

void TfrmEphemeris::KeepRows(std::size_t line, const OrbitElements& elements,
                             const std::vector<Real>& dates) {
    for (std::size_t k = 0; k < dates.size(); ++k, ++line) {
        if (line >= memDate.Lines().size() || line >= memPA.Lines().size() ||
            line >= memSep.Lines().size())
            break;
        appendedRows_.push_back({line, elements, dates[k], memDate.Lines()[line],
                                 memPA.Lines()[line], memSep.Lines()[line]});
    }
}

namespace {

bool SameElements(const OrbitElements& a, const OrbitElements& b) {
    return a.period == b.period && a.semiMajorAxis == b.semiMajorAxis &&
           a.inclination == b.inclination && a.ascendingNode == b.ascendingNode &&
           a.periastronEpoch == b.periastronEpoch && a.eccentricity == b.eccentricity &&
           a.argumentOfPeriastron == b.argumentOfPeriastron;
}

}  // namespace

// The dots are the rows this window appended with the elements the fields
// now hold (read as numbers, so "41.6230" is "41.623"), whose date,
// position angle and separation still read as appended: a row of other
// elements, or one the observer has changed, is left off the plot.
void TfrmEphemeris::RedrawPlot() {
    const std::string name = TrimmedText(edtName.Text());
    pltOrbit.SetName(name.empty() ? "Apparent orbit" : "Apparent orbit of " + name);
    const std::array<const ui::Edit*, 7> elementFields = {
        &edtPeriod, &edtSMaxis, &edtInclin, &edtAscNode, &edtEpPeri, &edtEccen, &edtArgPeri};
    if (std::all_of(elementFields.begin(), elementFields.end(),
                    [](const ui::Edit* f) { return TrimmedText(f->Text()).empty(); })) {
        const OrbitFigure none = NoOrbit("No orbit drawn yet: type the orbital elements.");
        pltOrbit.SetDrawing(none.drawing, none.description);
        return;
    }
    OrbitFigure figure;
    try {
        const OrbitElements elements =
            ReadElements(edtPeriod.Text(), edtSMaxis.Text(), edtInclin.Text(), edtAscNode.Text(),
                         edtEpPeri.Text(), edtEccen.Text(), edtArgPeri.Text());
        const auto& dates = memDate.Lines();
        const auto& angles = memPA.Lines();
        const auto& separations = memSep.Lines();
        std::vector<DatedRow> rows;
        for (const AppendedRow& row : appendedRows_) {
            if (row.line < dates.size() && row.line < angles.size() &&
                row.line < separations.size() && dates[row.line] == row.shownDate &&
                angles[row.line] == row.positionAngle && separations[row.line] == row.separation &&
                SameElements(row.elements, elements))
                rows.push_back({row.date, DateLabel(row.shownDate)});
        }
        figure = DrawOrbit(elements, rows);
    } catch (const InputRefused& refused) {
        figure = NoOrbit("No orbit drawn: " + WithFinalStop(TrimmedText(refused.Text())));
    } catch (const Fault& fault) {
        figure = NoOrbit("No orbit drawn: " + WithFinalStop(fault.Message()));
    }
    pltOrbit.SetDrawing(std::move(figure.drawing), std::move(figure.description));
}

void TfrmEphemeris::ExportPlot() {
    const std::optional<std::string> chosen = ui::CurrentDialogs().SaveFileBox(
        kExportCaption, "orbit.png", {"PNG image (*.png)", "SVG image (*.svg)"});
    if (!chosen) return;
    std::filesystem::path path(*chosen);
    std::string extension = path.extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension.empty()) {
        path += ".png";
        extension = ".png";
    }
    if (extension != ".png" && extension != ".svg") {
        throw InputRefused("A plot is exported as a .png or an .svg file. Nothing was written. ",
                           kExportCaption);
    }
    const ui::ImageBytes image =
        ui::RenderDrawing(pltOrbit.GetDrawing(), ui::NameOf(pltOrbit), pltOrbit.Description(),
                          pltOrbit.Geometry().width, pltOrbit.Geometry().height,
                          extension == ".svg" ? ui::ImageFormat::Svg : ui::ImageFormat::Png);
    if (!image.Ok()) {
        throw InputRefused(image.error + ". Nothing was written. ", kExportCaption);
    }
    try {
        WriteWholeFile(path, image.bytes);
    } catch (const Fault& fault) {
        throw InputRefused(
            path.string() + " could not be written: " + fault.Message() + ". Nothing was written. ",
            kExportCaption);
    }
}

}  // namespace dscalc
