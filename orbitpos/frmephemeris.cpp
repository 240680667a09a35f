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
#include "common/sexagesimal.h"
#include "common/ui/dialogs.h"
#include "common/ui/names.h"
#include "ephemeris.h"
#include "orbitplot.h"

namespace dscalc {

TfrmEphemeris::TfrmEphemeris()
    : ui::Form(DSCALC_PROGRAM_NAME, "Position Angle & Separation of a Double Star", 880, 700, 11) {
    ShowMenuBar();
    // A larger window: the plot takes the added width and height, the
    // ephemeris columns grow taller with it, the catalogue's and the span's
    // boxes and the measures against the orbit widen to the plot's right
    // edge, and what is below the ephemeris moves down.
    GrowRowAt(300);
    GrowColumnAt(600);
    grpPaSep.GrowRowAt(100);
    grpCatalogue.GrowColumnAt(340);
    grpOC.GrowColumnAt(400);
    SetTabOrder({&edtName, &edtPeriod, &edtSMaxis, &edtInclin, &edtAscNode, &edtEpPeri, &edtEccen,
                 &edtArgPeri, &edtDateObs, &btnCalc, &btnExit, &memName, &memDate, &memPA, &memSep,
                 // The star's place.
                 &edtRA, &edtDec,
                 // Orbit from the catalogue.
                 &btnCatalogueLine, &btnPickOrbit,
                 // The span of dates and the plot.
                 &edtFrom, &edtTo, &edtStep, &btnTabulate, &chkOfDate, &pltOrbit,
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
    edtRA.SetName("RA, J2000: hours, minutes, seconds");
    edtDec.SetName("Dec, J2000: degrees, minutes, seconds");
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
    edtRA.SetTip(
        "the star's right ascension for 2000 in hours, minutes, seconds (15 23 20.0) or decimal "
        "hours (15.389); optional, filled in with a catalogue orbit; carries position angles to "
        "the equinox of a date");
    edtDec.SetTip(
        "the star's declination for 2000 in degrees, minutes, seconds (+30 17 40) or decimal "
        "degrees (30.29); optional");
    chkOfDate.SetTip(
        "off: position angles of the orbit's own node; on: of the equinox of each row's date, "
        "turned from 2000 as the catalogue keepers publish ephemerides and as a measure is made");
}

OrbitFrame TfrmEphemeris::FieldsFrame() const {
    // A catalogue orbit's angles are turned from 2000 as the keepers turn
    // them, whatever its EQNX; typed elements are taken to be of 2000.
    return FrameOf(ReadJ2000Position(edtRA.Text(), edtDec.Text()));
}

OrbitFrame TfrmEphemeris::RowsFrame() const {
    if (!chkOfDate.Checked()) return {};
    OrbitFrame frame = FieldsFrame();
    if (!frame.position) {
        throw InputRefused(
            "The PA for the equinox of date needs the star's place: type its RA and Dec for "
            "2000, or take the orbit from the catalogue",
            "Erroneous input value");
    }
    return frame;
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
    const OrbitFrame frame = RowsFrame();

    // The whole row is worked out before any column is written, so that a
    // fault or a refusal leaves the four columns in step.
    const EphemerisRow row = EphemerisRowAt(elements, date, frame);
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
    const OrbitFrame frame = RowsFrame();

    // Every row is worked out before any is appended: a refusal or a fault
    // on the last date leaves the table as it was.
    std::vector<std::string> names, shownDates, angles, separations;
    for (const Real date : dates) {
        EphemerisRow row = EphemerisRowAt(elements, date, frame);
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
// orbits, in the catalogue's order, with its lines whose elements are
// incomplete: listed, so that nothing is left out in silence, but not
// pickable.
struct CataloguePair {
    std::vector<const CatalogueOrbit*> orbits;
    std::vector<const PassedOverLine*> incomplete;
    const std::string& Wds() const { return orbits.empty() ? incomplete[0]->wds : orbits[0]->wds; }
    const std::string& Discoverer() const {
        return orbits.empty() ? incomplete[0]->discoverer : orbits[0]->discoverer;
    }
};

std::vector<CataloguePair> PairsMatching(const Catalogue& catalogue, const std::string& search) {
    std::vector<CataloguePair> pairs;
    std::unordered_map<std::string, std::size_t> placeOf;  // by WDS and discoverer
    const auto pairOf = [&](const std::string& wds, const std::string& discoverer) -> auto& {
        const auto [place, added] = placeOf.try_emplace(wds + '|' + discoverer, pairs.size());
        if (added) pairs.emplace_back();
        return pairs[place->second];
    };
    for (const CatalogueOrbit* orbit :
         FindOrbits(catalogue, search, std::numeric_limits<std::size_t>::max())) {
        pairOf(orbit->wds, orbit->discoverer).orbits.push_back(orbit);
    }
    for (const PassedOverLine& line : catalogue.passedOver) {
        if (line.incomplete && DesignationsHold(line.wds, line.discoverer, search))
            pairOf(line.wds, line.discoverer).incomplete.push_back(&line);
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
    item += ", P " + ListedPeriod(orbit);
    if (!orbit.lastObservation.empty()) item += ", last observed " + orbit.lastObservation;
    return item;
}

// A line of incomplete elements as a list shows it.
std::string IncompleteItem(const PassedOverLine& line) {
    std::string item = "grade " + (line.grade.empty() ? std::string("?") : line.grade);
    item += ", " + (line.reference.empty() ? std::string("no reference") : line.reference);
    return item + ", incomplete elements (" + line.reason + ")";
}

// One pair as the pick box lists it.
std::string PairItem(const CataloguePair& pair) {
    const std::size_t count = pair.orbits.size() + pair.incomplete.size();
    std::string orbits;
    if (count == 1) {
        orbits = pair.orbits.empty() ? IncompleteItem(*pair.incomplete.front())
                                     : OrbitItem(*pair.orbits.front());
    } else {
        orbits = std::to_string(count) + " orbits";
        if (!pair.incomplete.empty())
            orbits += ", " + std::to_string(pair.incomplete.size()) + " of incomplete elements";
    }
    return Padded(pair.Discoverer(), 14) + "  " + Padded(pair.Wds(), 10) + "  " + orbits;
}

// The box for a line of incomplete elements picked.
[[noreturn]] void RefuseIncomplete(const PassedOverLine& line) {
    throw InputRefused(PassedOverDesignation(line) + " (line " + std::to_string(line.number) +
                           " of the catalogue) has incomplete elements: " + line.reason +
                           ". It gives no ephemeris. ",
                       kCatalogueCaption);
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
    const Catalogue& catalogue = SharedCatalogueFile().Get();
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
    if (pair.orbits.size() == 1 && pair.incomplete.empty()) {
        FillFromOrbit(*pair.orbits.front());
        return;
    }
    if (pair.orbits.empty() && pair.incomplete.size() == 1) RefuseIncomplete(*pair.incomplete[0]);
    // Several orbits of one pair: the observer chooses by grade, reference,
    // period and last observation; the lines of incomplete elements last.
    struct Choice {
        const CatalogueOrbit* orbit;
        const PassedOverLine* incomplete;
    };
    const auto choicesMatching = [&pair](const std::string& search) {
        std::vector<Choice> matching;
        for (const CatalogueOrbit* orbit : pair.orbits) {
            if (Contains(OrbitItem(*orbit), search)) matching.push_back({orbit, nullptr});
        }
        for (const PassedOverLine* line : pair.incomplete) {
            if (Contains(IncompleteItem(*line), search)) matching.push_back({nullptr, line});
        }
        return matching;
    };
    const auto orbitsFor = [&choicesMatching](const std::string& search) {
        ui::PickItems found;
        for (const Choice& choice : choicesMatching(search)) {
            found.items.push_back(choice.orbit ? OrbitItem(*choice.orbit)
                                               : IncompleteItem(*choice.incomplete));
        }
        return found;
    };
    const std::string designation = pair.Discoverer().empty() ? pair.Wds() : pair.Discoverer();
    const auto pickedOrbit =
        PickFromList("Orbits of " + designation,
                     "&Grade, reference, period or year of the last observation:", orbitsFor, "");
    if (!pickedOrbit) return;
    const Choice choice = choicesMatching(pickedOrbit->search)[pickedOrbit->index];
    if (!choice.orbit) RefuseIncomplete(*choice.incomplete);
    FillFromOrbit(*choice.orbit);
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
    // The line's place for 2000, as its first columns write it.
    if (orbit.position) {
        const SexagesimalParts ra = SplitSexagesimal(orbit.position->rightAscension, 2, 1e-9);
        const SexagesimalParts dec = SplitSexagesimal(orbit.position->declination, 1, 1e-9);
        const bool south = orbit.position->declination < 0.0;
        // Two digits each, as the catalogue writes them: "05 23 09.50".
        const auto twoDigits = [](double value, int decimals) {
            const std::string text = FormatFixed(std::abs(value), 0, decimals);
            return (text.size() < std::size_t(decimals ? 3 + decimals : 2) ? "0" : "") + text;
        };
        edtRA.SetText(twoDigits(ra.whole, 0) + " " + twoDigits(ra.minutes, 0) + " " +
                      twoDigits(ra.seconds, 2));
        edtDec.SetText((south ? "-" : "+") + twoDigits(dec.whole, 0) + " " +
                       twoDigits(dec.minutes, 0) + " " + twoDigits(dec.seconds, 1));
    } else {
        edtRA.SetText("");
        edtDec.SetText("");
    }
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
    return {"Epoch", "PA", "Sep", "PA of date", "Sep (orbit)", "O-C PA", "O-C Sep", "Note"};
}

void TfrmEphemeris::SetMeasuresTips() {
    tblOC.SetTip(
        "the measures log's measures of the pair, each against the orbit at its epoch: the "
        "predicted PA carried to the equinox of the measure's date (with the star's place) and "
        "Sep, and observed minus computed (O-C)");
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
    std::vector<measures::Measure> rows;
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
    // The predicted angles of the measures' dates: the orbit's equinox and
    // the star's place from the fields. Without a place they stay of the
    // orbit's equinox, and the line above the table says so.
    OrbitFrame frame;
    try {
        frame = FieldsFrame();
    } catch (const InputRefused&) {
    } catch (const Fault&) {
    }
    std::vector<ui::Table::Cells> cells;
    plottedMeasures_.clear();
    for (const measures::Measure& row : rows) {
        if (byDesignations ? !measures::IsOfPair(row, pair.wds, pair.discoverer)
                           : !measures::IsNamed(row, pair.name))
            continue;
        const measures::Residual r = measures::ResidualOf(row, elements, frame);
        using measures::Column;
        using measures::IndexOf;
        const std::string epoch(row.Text(Column::Epoch));
        cells.push_back({epoch, std::string(row.Text(Column::PositionAngle)),
                         std::string(row.Text(Column::Separation)), r.positionAngle, r.separation,
                         r.positionAngleOC, r.separationOC, r.note});
        if (const auto sky = measures::OnTheSky(row, elements))
            plottedMeasures_.push_back({*sky, epoch});
    }
    measuredElements_ = elements;
    const std::string count = std::to_string(cells.size());
    // Which orbit, and in which equinox its angles were compared.
    std::string against = " against the elements typed";
    if (const std::optional<CatalogueOrbit>& orbit = LoadedOrbit()) {
        against = " against the orbit " + orbit->reference +
                  (orbit->grade.empty() ? "" : " (grade " + orbit->grade + ")");
    }
    std::string equinox;
    if (frame.Precesses()) {
        equinox = "; PA of date turned from " + FormatFixed(*frame.equinox, 0, 0) +
                  ", as the catalogue's keepers turn every orbit.";
    } else {
        equinox =
            "; PA of the orbit's own node: type the star's RA and Dec to compare them as of "
            "date.";
    }
    lblOCSource.SetCaption(
        cells.empty() ? "No measures of " + pair.name + " in the measures log " + log + "."
                      : count + (cells.size() == 1 ? " measure" : " measures") + " of " +
                            pair.name + " from the measures log " + log + against + equinox);
    tblOC.SetRows(std::move(cells));
}

}  // namespace dscalc
