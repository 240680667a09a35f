#include "frmephemeris.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/datafiles.h"
#include "common/faults.h"
#include "common/measures/log.h"
#include "common/measures/orbit_residuals.h"
#include "common/numbers.h"
#include "common/ui/dialogs.h"
#include "common/ui/names.h"
#include "ephemeris.h"
#include "orbitplot.h"

namespace dscalc {

TfrmEphemeris::TfrmEphemeris()
    : ui::Form(DSCALC_PROGRAM_NAME, "Position Angle & Separation of a Double Star", 880, 700, 11) {
    ShowMenuBar();
    SetTabOrder({&edtName, &edtPeriod, &edtSMaxis, &edtInclin, &edtAscNode, &edtEpPeri, &edtEccen,
                 &edtArgPeri, &edtDateObs, &btnCalc, &btnExit, &memName, &memDate, &memPA, &memSep,
                 // Orbit from the catalogue.
                 &btnCatalogueLine, &btnPickOrbit,
                 // The span of dates and the plot.
                 &edtFrom, &edtTo, &edtStep, &btnTabulate, &pltOrbit,
                 // Measures against the orbit.
                 &tblOC});
    // Each element with the unit written beside its field.
    edtPeriod.SetName("Period: years");
    edtSMaxis.SetName("Semi-major Axis: arcsecs");
    edtInclin.SetName("Inclination: degrees");
    edtAscNode.SetName("Position Angle of Ascending Node: degrees");
    edtEpPeri.SetName("Epoch of Periastron: year");
    edtArgPeri.SetName("Argument of Periastron: degrees");
    edtDateObs.SetName("Date of Observation: year");
    SetTips();
    // Orbit from the catalogue.
    lblOrbitSource.SetName("Source of the elements");
    for (ui::Edit* field :
         {&edtPeriod, &edtSMaxis, &edtInclin, &edtAscNode, &edtEpPeri, &edtEccen, &edtArgPeri}) {
        field->OnTextChanged([this] { ElementTyped(); });
    }
    SetCatalogueTips();

    // Measures against the orbit.
    tblOC.SetName("Measures against the Orbit");
    SetMeasuresTips();
    ClearMeasures(
        "Calculate compares the measures log's measures of the pair named above with the orbit.");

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

// The elements as typed, with the log's measures of the pair compared with
// them; elements refused clear the comparison before their box.
OrbitElements TfrmEphemeris::ElementsForMeasures() {
    OrbitElements elements{};
    try {
        elements =
            ReadElements(edtPeriod.Text(), edtSMaxis.Text(), edtInclin.Text(), edtAscNode.Text(),
                         edtEpPeri.Text(), edtEccen.Text(), edtArgPeri.Text());
    } catch (...) {
        ClearMeasures("The elements are not valid: no measures are compared with them.");
        throw;
    }
    ShowMeasures(elements);
    return elements;
}

void TfrmEphemeris::Calculate() {
    const OrbitElements elements = ElementsForMeasures();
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

std::string TrimmedText(const std::string& text) { return std::string(TrimBlanks(text)); }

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
    const OrbitElements elements = ElementsForMeasures();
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
        if (!plottedMeasures_.empty() && SameElements(measuredElements_, elements)) {
            for (const PlottedMeasure& m : plottedMeasures_) {
                figure.drawing.measures.push_back({{m.sky.measuredNorth, m.sky.measuredEast},
                                                   {m.sky.predictedNorth, m.sky.predictedEast},
                                                   DateLabel(m.epoch)});
            }
            const std::size_t n = plottedMeasures_.size();
            figure.description += " " + std::to_string(n) +
                                  (n == 1 ? " logged measure" : " logged measures") +
                                  " drawn as rings, each joined to the orbit's place at its epoch.";
        }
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

// Orbit from the catalogue.

namespace {

constexpr const char* kCatalogueCaption = "Orbit Catalogue";
// The pick box lists at most this many pairs, and says how many more matched.
constexpr std::size_t kPickListed = 200;

// A pair of the catalogue (one WDS and discoverer designation) and its
// orbits, in the catalogue's order.
struct CataloguePair {
    std::vector<const CatalogueOrbit*> orbits;
};

std::vector<CataloguePair> PairsMatching(const Catalogue& catalogue, const std::string& search) {
    std::vector<CataloguePair> pairs;
    std::unordered_map<std::string, std::size_t> placeOf;  // by WDS and discoverer
    for (const CatalogueOrbit* orbit :
         FindOrbits(catalogue, search, std::numeric_limits<std::size_t>::max())) {
        const auto [place, added] =
            placeOf.try_emplace(orbit->wds + '|' + orbit->discoverer, pairs.size());
        if (added) pairs.emplace_back();
        pairs[place->second].orbits.push_back(orbit);
    }
    return pairs;
}

std::string Padded(std::string text, std::size_t width) {
    if (text.size() < width) text.resize(width, ' ');
    return text;
}

// One orbit as the list of a pair's orbits shows it.
std::string OrbitItem(const CatalogueOrbit& orbit) {
    std::string item = "grade " + (orbit.grade.empty() ? std::string("?") : orbit.grade);
    item += ", " + (orbit.reference.empty() ? std::string("no reference") : orbit.reference);
    item += ", P " + ElementTexts(orbit).period + " y";
    if (!orbit.lastObservation.empty()) item += ", last observed " + orbit.lastObservation;
    return item;
}

// One pair as the pick box lists it.
std::string PairItem(const CataloguePair& pair) {
    const CatalogueOrbit& first = *pair.orbits.front();
    const std::string orbits =
        pair.orbits.size() == 1 ? OrbitItem(first) : std::to_string(pair.orbits.size()) + " orbits";
    return Padded(first.discoverer, 14) + "  " + Padded(first.wds, 10) + "  " + orbits;
}

bool Contains(const std::string& text, const std::string& search) {
    const auto lowered = [](std::string t) {
        for (char& c : t) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        return t;
    };
    return lowered(text).find(lowered(search)) != std::string::npos;
}

}  // namespace

void TfrmEphemeris::SetCatalogueTips() {
    btnCatalogueLine.SetTip(
        "fill in the elements from one line of the orbit catalogue's text version, pasted whole");
    btnPickOrbit.SetTip(
        "pick a pair by its WDS or discoverer designation from orb6orbits.txt in "
        "the data folder");
}

void TfrmEphemeris::PasteCatalogueLine() {
    const std::vector<std::string> typed = PromptForFields(
        "Catalogue Line",
        {{"&Line of the orbit catalogue", "",
          "one orbit as the catalogue's text version lists it, in its fixed columns"}},
        [](const std::vector<std::string>&) {});
    ParsedCatalogueLine parsed = ParseCatalogueLine(typed[0]);
    if (!parsed.orbit) throw InputRefused(parsed.fault.message, kCatalogueCaption);
    FillFromOrbit(*parsed.orbit);
}

void TfrmEphemeris::PickOrbit() {
    const Catalogue& catalogue = catalogue_.Get();
    const auto pairsFor = [&catalogue](const std::string& search) {
        ui::PickItems found;
        const std::vector<CataloguePair> pairs = PairsMatching(catalogue, search);
        for (std::size_t i = 0; i < pairs.size() && i < kPickListed; ++i) {
            found.items.push_back(PairItem(pairs[i]));
        }
        found.more = pairs.size() - found.items.size();
        return found;
    };
    const auto pickedPair =
        PickFromList("Pick from Catalogue", "&WDS or discoverer designation:", pairsFor, "");
    if (!pickedPair) return;
    const CataloguePair pair = PairsMatching(catalogue, pickedPair->search)[pickedPair->index];
    if (pair.orbits.size() == 1) {
        FillFromOrbit(*pair.orbits.front());
        return;
    }
    // Several orbits of one pair: the observer chooses by grade, reference,
    // period and last observation.
    const auto orbitsMatching = [&pair](const std::string& search) {
        std::vector<const CatalogueOrbit*> matching;
        for (const CatalogueOrbit* orbit : pair.orbits) {
            if (Contains(OrbitItem(*orbit), search)) matching.push_back(orbit);
        }
        return matching;
    };
    const auto orbitsFor = [&orbitsMatching](const std::string& search) {
        ui::PickItems found;
        for (const CatalogueOrbit* orbit : orbitsMatching(search)) {
            found.items.push_back(OrbitItem(*orbit));
        }
        return found;
    };
    const CatalogueOrbit& first = *pair.orbits.front();
    const auto pickedOrbit =
        PickFromList("Orbits of " + OrbitDesignation(first),
                     "&Grade, reference, period or year of the last observation:", orbitsFor, "");
    if (!pickedOrbit) return;
    FillFromOrbit(*orbitsMatching(pickedOrbit->search)[pickedOrbit->index]);
}

void TfrmEphemeris::FillFromOrbit(const CatalogueOrbit& orbit) {
    const CatalogueElementTexts texts = ElementTexts(orbit);
    filling_ = true;
    edtName.SetText(OrbitDesignation(orbit));
    edtPeriod.SetText(texts.period);
    edtSMaxis.SetText(texts.semiMajorAxis);
    edtInclin.SetText(texts.inclination);
    edtAscNode.SetText(texts.ascendingNode);
    edtEpPeri.SetText(texts.periastron);
    edtEccen.SetText(texts.eccentricity);
    edtArgPeri.SetText(texts.argumentOfPeriastron);
    filling_ = false;
    filled_ = texts;
    loadedOrbit_ = orbit;
    lblOrbitSource.SetCaption(DescribeOrbit(orbit));
}

void TfrmEphemeris::ElementTyped() {
    if (filling_ || !loadedOrbit_) return;
    if (edtPeriod.Text() == filled_.period && edtSMaxis.Text() == filled_.semiMajorAxis &&
        edtInclin.Text() == filled_.inclination && edtAscNode.Text() == filled_.ascendingNode &&
        edtEpPeri.Text() == filled_.periastron && edtEccen.Text() == filled_.eccentricity &&
        edtArgPeri.Text() == filled_.argumentOfPeriastron) {
        return;
    }
    loadedOrbit_.reset();
    lblOrbitSource.SetCaption("Elements typed");
}

// Measures against the orbit.

std::vector<std::string> TfrmEphemeris::MeasuresHeadings() {
    return {"Epoch", "PA", "Sep", "PA (orbit)", "Sep (orbit)", "O-C PA", "O-C Sep", "Note"};
}

void TfrmEphemeris::SetMeasuresTips() {
    tblOC.SetTip(
        "the measures log's measures of the pair, each against the orbit at its epoch: the "
        "predicted PA and Sep as a row above shows them, and observed minus computed (O-C)");
}

TfrmEphemeris::PairOfMeasures TfrmEphemeris::MeasuredPair() const {
    if (const std::optional<CatalogueOrbit>& orbit = LoadedOrbit())
        return {OrbitDesignation(*orbit), orbit->wds, orbit->discoverer};
    return {edtName.Text(), "", ""};
}

void TfrmEphemeris::ClearMeasures(const std::string& why) {
    plottedMeasures_.clear();
    tblOC.SetRows({});
    lblOCSource.SetCaption(why);
}

void TfrmEphemeris::ShowMeasures(const OrbitElements& elements) {
    const PairOfMeasures pair = MeasuredPair();
    const bool byDesignations = !pair.wds.empty() || !pair.discoverer.empty();
    const std::string log = ShownPath(measures::LogFilePath());
    if (!byDesignations && measures::NormalisedDesignation(pair.name).empty()) {
        ClearMeasures(
            "Type the pair's discoverer or WDS designation as the Name of the Star to compare "
            "its "
            "measures with the orbit.");
        return;
    }
    std::vector<measures::Row> rows;
    try {
        rows = measures::ReadLog();
    } catch (const InputRefused&) {
        ClearMeasures("The measures log " + log + " does not read: no measures are compared.");
        return;
    } catch (const Fault&) {
        ClearMeasures("The measures log " + log + " does not read: no measures are compared.");
        return;
    }
    if (rows.empty()) {
        ClearMeasures("No measures log yet (" + log + "): no measures to compare.");
        return;
    }
    std::vector<ui::Table::Cells> cells;
    plottedMeasures_.clear();
    for (const measures::Row& row : rows) {
        if (byDesignations ? !measures::IsOfPair(row, pair.wds, pair.discoverer)
                           : !measures::IsNamed(row, pair.name))
            continue;
        const measures::Residual r = measures::ResidualOf(row, elements);
        using measures::Column;
        using measures::IndexOf;
        cells.push_back({row[IndexOf(Column::Epoch)], row[IndexOf(Column::PositionAngle)],
                         row[IndexOf(Column::Separation)], r.positionAngle, r.separation,
                         r.positionAngleOC, r.separationOC, r.note});
        if (const auto sky = measures::OnTheSky(row, elements))
            plottedMeasures_.push_back({*sky, row[IndexOf(Column::Epoch)]});
    }
    measuredElements_ = elements;
    const std::string count = std::to_string(cells.size());
    lblOCSource.SetCaption(cells.empty()
                               ? "No measures of " + pair.name + " in the measures log " + log + "."
                               : count + (cells.size() == 1 ? " measure" : " measures") + " of " +
                                     pair.name + " from the measures log " + log + ".");
    tblOC.SetRows(std::move(cells));
}

}  // namespace dscalc
