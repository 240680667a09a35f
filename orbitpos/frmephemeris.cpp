#include "frmephemeris.h"

#include <cstddef>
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
#include "ephemeris.h"

namespace dscalc {

TfrmEphemeris::TfrmEphemeris()
    : ui::Form(DSCALC_PROGRAM_NAME, "Position Angle & Separation of a Double Star", 880, 700, 11) {
    SetTabOrder({&edtName, &edtPeriod, &edtSMaxis, &edtInclin, &edtAscNode, &edtEpPeri, &edtEccen,
                 &edtArgPeri, &edtDateObs, &btnCalc, &btnExit, &memName, &memDate, &memPA, &memSep,
                 // Orbit from the catalogue.
                 &btnCatalogueLine, &btnPickOrbit,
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
        field->OnTyped([this] { ElementTyped(); });
    }
    SetCatalogueTips();

    // Measures against the orbit.
    tblOC.SetName("Measures against the Orbit");
    SetMeasuresTips();
    ClearMeasures(
        "Calculate compares the measures log's measures of the pair named above with the orbit.");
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
    const Real date = ReadNumber(edtDateObs.Text());  // decimal year

    // The whole row is worked out before any column is written, so that a
    // fault or a refusal leaves the four columns in step.
    const EphemerisRow row = EphemerisRowAt(elements, date);
    memName.Append(edtName.Text());
    memDate.Append(row.date);
    memPA.Append(row.positionAngle);
    memSep.Append(row.separation);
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
    const std::string count = std::to_string(cells.size());
    lblOCSource.SetCaption(cells.empty()
                               ? "No measures of " + pair.name + " in the measures log " + log + "."
                               : count + (cells.size() == 1 ? " measure" : " measures") + " of " +
                                     pair.name + " from the measures log " + log + ".");
    tblOC.SetRows(std::move(cells));
}

}  // namespace dscalc
