// An ephemeris of a visual binary: the position angle and separation of the
// companion on a given date from the seven Campbell elements of its orbit,
// one row per click, so that a table is built up date by date.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "common/measures/orbit_residuals.h"
#include "common/sky/orbit.h"
#include "common/sky/orbit_catalogue.h"
#include "common/ui/form.h"

namespace dscalc {

class TfrmEphemeris : public ui::Form {
public:
    TfrmEphemeris();

    ui::GroupBox grpName{*this, "", {8, 4, 361, 40}};
    ui::Label lblStar{grpName, "Name of the Star", {8, 13, 108, 17}};
    ui::Edit edtName{grpName, {120, 11, 150, 21}};
    ui::Label lblOptional{grpName, "(optional)", {278, 13, 70, 17}};

    ui::GroupBox grpElements{*this, " Orbital Elements ", {8, 50, 361, 232}};
    ui::Label lblPeriod{grpElements, "Period", {8, 24, 200, 17}};
    ui::Edit edtPeriod{grpElements, {212, 22, 76, 21}, {.fontPixels = 13}};
    ui::Label lblPeriodUnits{grpElements, "years", {294, 24, 62, 17}};
    ui::Label lblSMaxis{grpElements, "Semi-major Axis", {8, 50, 200, 17}};
    ui::Edit edtSMaxis{grpElements, {212, 48, 76, 21}, {.fontPixels = 13}};
    ui::Label lblSMaxisUnits{grpElements, "arcsecs", {294, 50, 62, 17}};
    ui::Label lblInclin{grpElements, "Inclination", {8, 76, 200, 17}};
    ui::Edit edtInclin{grpElements, {212, 74, 76, 21}, {.fontPixels = 13}};
    ui::Label lblInclUnits{grpElements, "degrees", {294, 76, 62, 17}};
    ui::Label lblAscNode{grpElements, "Position Angle of Ascending Node", {8, 102, 200, 17}};
    ui::Edit edtAscNode{grpElements, {212, 100, 76, 21}, {.fontPixels = 13}};
    ui::Label lblPAAscNodeUnits{grpElements, "degrees", {294, 102, 62, 17}};
    ui::Label lblEpPeri{grpElements, "Epoch of Periastron", {8, 128, 200, 17}};
    ui::Edit edtEpPeri{grpElements, {212, 126, 76, 21}, {.fontPixels = 13}};
    ui::Label lblEpPeriUnits{grpElements, "year", {294, 128, 62, 17}};
    ui::Label lblEccen{grpElements, "Eccentricity", {8, 154, 200, 17}};
    ui::Edit edtEccen{grpElements, {212, 152, 76, 21}, {.fontPixels = 13}};
    ui::Label lblEccenUnits{grpElements, "0 <= e < 1", {294, 154, 62, 17}};
    ui::Label lblArgPeri{grpElements, "Argument of Periastron", {8, 180, 200, 17}};
    ui::Edit edtArgPeri{grpElements, {212, 178, 76, 21}, {.fontPixels = 13}};
    ui::Label lblArgPeriUnits{grpElements, "degrees", {294, 180, 62, 17}};
    ui::Label lblDateObs{grpElements, "Date of Observation", {8, 206, 200, 17}};
    ui::Edit edtDateObs{grpElements, {212, 204, 76, 21}};
    ui::Label lblDateObsUnits{grpElements, "year", {294, 206, 62, 17}};

    // Four columns kept in step, one line each per completed click; the
    // observer may edit them, and nothing ever clears them.
    ui::GroupBox grpPaSep{*this, " Position Angle and Separation ", {8, 288, 361, 164}};
    ui::Label lblName{grpPaSep, "Name", {8, 20, 100, 17}};
    ui::Label lblDate{grpPaSep, "Date", {114, 20, 76, 17}, {.align = ui::Align::Right}};
    ui::Label lblPA{grpPaSep, "PA", {196, 20, 76, 17}, {.align = ui::Align::Right}};
    ui::Label lblSep{grpPaSep, "Sep", {278, 20, 74, 17}, {.align = ui::Align::Right}};
    ui::Memo memName{grpPaSep,
                     {8, 40, 100, 116},
                     {},
                     {.fontPixels = 13, .align = ui::Align::Left, .editable = true}};
    ui::Memo memDate{grpPaSep, {114, 40, 76, 116}, {}, {.fontPixels = 13, .editable = true}};
    ui::Memo memPA{grpPaSep, {196, 40, 76, 116}, {}, {.fontPixels = 13, .editable = true}};
    ui::Memo memSep{grpPaSep, {278, 40, 74, 116}, {}, {.fontPixels = 13, .editable = true}};

    ui::Button btnCalc{*this, "&Calculate", {80, 462, 90, 27}, [this] { Calculate(); }};
    ui::Button btnExit{*this, "&Quit", {206, 462, 90, 27}, [this] { Exit(); }};

    // Orbit from the catalogue: the elements filled in from one pasted line
    // of the orbit catalogue, or from an orbit picked from the observer's
    // copy of it, and a line saying where they came from.
    ui::GroupBox grpCatalogue{*this, " Orbit from the Catalogue ", {385, 4, 471, 70}};
    ui::Button btnCatalogueLine{
        grpCatalogue, "Catalogue &Line…", {8, 22, 150, 25}, [this] { PasteCatalogueLine(); }};
    ui::Button btnPickOrbit{
        grpCatalogue, "&Pick from Catalogue…", {166, 22, 170, 25}, [this] { PickOrbit(); }};
    ui::Label lblOrbitSource{grpCatalogue, "Elements typed", {8, 50, 455, 17}, {.bold = true}};
    // The orbit the element fields hold, as long as they hold what it
    // filled in; nothing once any of them has been typed over.
    const std::optional<CatalogueOrbit>& LoadedOrbit() const { return loadedOrbit_; }

    // The log's measures of the pair against the orbit: a row per measure,
    // worked out afresh from the log each time the elements are used.
    ui::GroupBox grpOC{*this, " Measures against the Orbit ", {8, 537, 856, 124}};
    ui::Label lblOCSource{grpOC, "", {8, 20, 840, 17}};
    ui::Table tblOC{grpOC, {8, 40, 840, 78}, MeasuresHeadings()};
    static std::vector<std::string> MeasuresHeadings();
    // The listed measures and the orbit's places at their epochs, on the
    // sky, with the epochs as logged: what the plot draws of them.
    struct PlottedMeasure {
        measures::MeasureOnTheSky sky;
        std::string epoch;
    };
    const std::vector<PlottedMeasure>& PlottedMeasures() const { return plottedMeasures_; }
    // A span of dates tabulated in one click, and the orbit drawn with the
    // table's dates on it.
    ui::GroupBox grpSpan{*this, " Span of Dates ", {385, 78, 471, 70}};
    ui::Label lblFrom{grpSpan, "From", {8, 25, 34, 17}};
    ui::Edit edtFrom{grpSpan, {44, 23, 76, 21}};
    ui::Label lblTo{grpSpan, "To", {130, 25, 20, 17}};
    ui::Edit edtTo{grpSpan, {152, 23, 76, 21}};
    ui::Label lblStep{grpSpan, "Step", {238, 25, 32, 17}};
    ui::Edit edtStep{grpSpan, {272, 23, 56, 21}};
    ui::Label lblStepUnits{grpSpan, "years", {332, 25, 40, 17}};
    ui::Button btnTabulate{grpSpan, "&Tabulate", {375, 21, 88, 25}, [this] { Tabulate(); }};
    // Off, the default: the rows' position angles are of the orbit's
    // equinox, the figures the window gave before it had this box and its
    // window cases hold. On: of the equinox of each row's date, as the
    // catalogue keepers publish ephemerides (the star's place from the
    // fields below).
    ui::CheckBox chkOfDate{grpSpan, "PA for the &equinox of date", {272, 48, 191, 19}, false};
    ui::Plot pltOrbit{*this, {385, 154, 471, 375}};

    // The star's place for 2000, which carries a position angle from the
    // orbit's equinox to a date: filled in with a catalogue orbit, optional
    // for a typed one (whose elements are then taken to be of 2000).
    ui::GroupBox grpPlace{*this, " Star's Place, J2000 (optional) ", {8, 492, 361, 42}};
    ui::Label lblRA{grpPlace, "RA", {8, 19, 24, 17}};
    ui::Edit edtRA{grpPlace, {34, 17, 110, 21}};
    ui::Label lblRAUnits{grpPlace, "h m s", {148, 19, 36, 17}};
    ui::Label lblDec{grpPlace, "Dec", {192, 19, 28, 17}};
    ui::Edit edtDec{grpPlace, {222, 17, 96, 21}};
    ui::Label lblDecUnits{grpPlace, "° ' \"", {322, 19, 34, 17}};
    ui::Command cmdExportPlot{*this, "Export &Plot…", "Ctrl+E", [this] { ExportPlot(); },
                              true,  ui::Menu::File};

private:
    // The tooltip of every input field: its unit and format.
    void SetTips();
    void Calculate();
    void Exit();

    // Orbit from the catalogue.
    void SetCatalogueTips();
    void PasteCatalogueLine();
    void PickOrbit();
    void FillFromOrbit(const CatalogueOrbit& orbit);
    void ElementTyped();
    std::optional<CatalogueOrbit> loadedOrbit_;
    CatalogueElementTexts filled_;
    bool filling_ = false;

    // Measures against the orbit.
    void SetMeasuresTips();
    // The pair whose measures are compared: its designations when the
    // elements come from a catalogue orbit, else the star's name as typed,
    // matched against either designation of a logged measure.
    struct PairOfMeasures {
        std::string name;  // as the line above the table names it
        std::string wds;
        std::string discoverer;
    };
    PairOfMeasures MeasuredPair() const;
    // Fills the table from the log for these elements, or says why it is
    // empty; never a box, so that the click it runs in goes on.
    OrbitElements ElementsForMeasures();
    void ShowMeasures(const OrbitElements& elements);
    void ClearMeasures(const std::string& why);
    std::vector<PlottedMeasure> plottedMeasures_;
    // The elements the listed measures were compared with: the plot draws
    // them only while the fields hold these.
    OrbitElements measuredElements_{};
    // The frame of the elements in the fields: equinox 2000, catalogue orbit
    // or typed, and the place typed or filled in.
    OrbitFrame FieldsFrame() const;
    // The frame the rows are worked out in: none with the box off.
    OrbitFrame RowsFrame() const;
    // The span of dates and the plot.
    void SetSpanTips();
    void Tabulate();
    void RedrawPlot();
    void ExportPlot();
    // Keeps what the plot needs of the rows just appended, from `line` of
    // the columns on, worked out with these elements for these dates.
    void KeepRows(std::size_t line, const OrbitElements& elements, const std::vector<Real>& dates);

    // A row this window appended: its line in the columns, the elements and
    // the exact date it was worked out for, and its date, position angle and
    // separation as appended. The plot shows it while the elements in the
    // fields are these and its line still reads as appended.
    struct AppendedRow {
        std::size_t line;
        OrbitElements elements;
        Real date;
        std::string shownDate, positionAngle, separation;
    };
    std::vector<AppendedRow> appendedRows_;
};

}  // namespace dscalc
