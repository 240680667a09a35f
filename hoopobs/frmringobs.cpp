#include "frmringobs.h"

#include <optional>
#include <string>
#include <vector>

#include "common/angles.h"
#include "common/datafiles.h"
#include "common/faults.h"
#include "common/location_writer.h"
#include "common/measures/addtolog.h"
#include "common/numbers.h"
#include "common/observation.h"
#include "common/sky/ring.h"
#include "common/ui/add_to_log_prompt.h"
#include "common/ui/clock_kept.h"
#include "common/ui/current_pair_fields.h"
#include "common/ui/dialogs.h"
#include "common/ui/field_readers.h"
#include "common/ui/tips.h"

namespace dscalc {

namespace {

constexpr const char* kSidesPrompt = "Transit sides: N(orth), S(outh), O(pposite)";

using Sides = TransitSides;

std::optional<Sides> SidesFrom(const std::string& answer) {
    if (answer == "n" || answer == "N") return Sides::North;
    if (answer == "s" || answer == "S") return Sides::South;
    if (answer == "o" || answer == "O") return Sides::Opposite;
    return std::nullopt;
}

// Asks until the answer names the sides.
Sides AskSides(const std::string& caption) {
    for (;;) {
        const std::string answer = PromptForValue(caption, kSidesPrompt);
        if (const auto sides = SidesFrom(answer)) return *sides;
        ShowMessageBox("'" + answer + "' is not N, S or O. ", "Input Error");
    }
}

}  // namespace

TfrmRingReduction::TfrmRingReduction()
    : ui::Form(DSCALC_PROGRAM_NAME, "Ring Micrometer Reduction", 745, 552, 11),
      cmdAddToLog(
          *this, measures::kAddToLogCaption, measures::kAddToLogShortcut, [this] { AddToLog(); },
          false),
      cmdReduceAgain(
          *this, "Reduce &Again", "Ctrl+Shift+R", [this] { ReduceObservns(true); }, false),
      cmdDeleteSet(
          *this, "&Delete Set", "", [this] { DeleteSet(); }, false) {
    // A larger window is a longer list of the timings: its table takes the
    // added height and width; the buttons and the lines follow the bottom.
    GrowRowAt(440);
    GrowColumnAt(500);
    grpListed.GrowRowAt(200);
    grpListed.GrowColumnAt(200);
    // Each timing cell takes what its prompt takes, and the sides what the
    // sides prompt takes; the mark is the reduction's own.
    tblTimings.SetCellCheck([this](std::size_t row, std::size_t column, const std::string& typed) {
        if (column == 5) return tblTimings.Rows()[row][5];
        if (column == 4) {
            if (!SidesFrom(typed))
                throw InputRefused("'" + typed + "' is not N, S or O. ", "Input Error");
            return typed;
        }
        return ui::CheckedReading(typed);
    });
    tblTimings.PressOnDelete(btnDeleteSet);
    tblTimings.OnSelectionChanged(
        [this] { cmdDeleteSet.SetEnabled(!tblTimings.Selection().empty()); });
    // What the short headings stand for, read with the table.
    tblTimings.SetTip(
        "P in, P out: the primary's ingress and egress; C in, C out: the companion's; seconds "
        "of time. Sides: N both north of the ring's centre, S both south, O opposite sides");
    tblTimings.SetName("Timings listed");
    listedResults_.Watch(tblTimings);
    // The transit timings are asked in prompts; the copied results keep
    // them as typed, beside the table that lists them.
    KeepPromptAnswers();
    edtYear.SetName("Year");
    lblLogged.SetName("Measures log");
    lblCurrent.SetName("Current pair");
    // The pair's J2000 declination is its primary's.
    ui::OfferCurrentPair(lblCurrent, {.declination = {&edtDecDegP, &edtDecMinP, &edtDecSecP}});
    edtMonth.SetName("Month");
    edtDay.SetName("Day");
    edtHour.SetName("Clock time");
    chkSaving.SetName("Daylight saving in force");
    ui::FollowSiteSaving(chkSaving);
    edtDecDegP.SetName("Declination of the primary: degrees");
    edtDecMinP.SetName("Declination of the primary: minutes");
    edtDecSecP.SetName("Declination of the primary: seconds");
    edtDecDegC.SetName("Declination of the companion: degrees, or x when unknown");
    edtDecMinC.SetName("Declination of the companion: minutes");
    edtDecSecC.SetName("Declination of the companion: seconds");
    SetTips();
}

void TfrmRingReduction::SetTips() {
    ui::SetDateTips(edtYear, edtMonth, edtDay);
    edtHour.SetTip(ui::kClockTimeTip);
    ui::SetClockKeptTips(radUT, radLocal, chkSaving);
    edtDecDegP.SetTip(
        "primary's declination, degrees, -90 to +90 (a minus sign for the south; -0 for less than "
        "a degree south)");
    edtDecMinP.SetTip("minutes of arc, 0 to below 60");
    edtDecSecP.SetTip("seconds of arc, 0 to below 60; decimals allowed");
    edtDecDegC.SetTip(
        "companion's declination, degrees, -90 to +90 (a minus sign for the south; -0 for less "
        "than a degree south); x when it is not known");
    edtDecMinC.SetTip("minutes of arc, 0 to below 60");
    edtDecSecC.SetTip("seconds of arc, 0 to below 60; decimals allowed");
    edtRing.SetTip("radius of the ring in seconds of arc, from the ring calibration");
    edtNumObs.SetTip("number of timing sets, a whole number (five answers each)");
}

void TfrmRingReduction::exit() { Terminate(); }

void TfrmRingReduction::ReduceObservns(bool again) {
    // Until this reduction ends with its results shown, there is nothing to
    // add: a refused, cancelled or faulted one leaves the command disabled.
    cmdAddToLog.SetEnabled(false);
    lblLogged.SetCaption("");
    ui::ShowCurrentPair(lblCurrent);
    // Every file fault is taken as a missing file; the box says where the
    // file should be and what writes it.
    WithFaultBoxes(
        {{FaultKind::File, "location.txt file missing. ", "File not found.",
          [](const Fault& fault) { return DataFileAdvice(fault, {kLocationFileWriter}); }}},
        [this, again] { Reduce(again); });
}

void TfrmRingReduction::Reduce(bool again) {
    // The time zone (hours, east positive) and daylight saving (hours) of
    // the site, read before any field.
    const Site site = ReadSite();
    ui::FollowSiteSaving(chkSaving, site);

    const auto date = CheckCalendarDate(edtYear, edtMonth, edtDay);
    const auto typedPrimary = ReadDeclination(edtDecDegP, edtDecMinP, edtDecSecP);
    const auto typedCompanion = ReadDeclinationOrUnknown(edtDecDegC, edtDecMinC, edtDecSecC);
    if (edtDecDegC.Text() == "X") edtDecDegC.SetText("x");
    if (!date || !typedPrimary || !typedCompanion) return;
    const auto [year, month, day] = *date;
    const double primary = *typedPrimary;              // degrees
    const double companion = typedCompanion->degrees;  // degrees
    const bool companionUnknown = typedCompanion->unknown;

    const auto clockTime = ReadClockTime(edtHour);
    if (!clockTime) return;
    const Real radius = ReadNumber(edtRing.Text());  // seconds of arc
    // Again: the sets listed, as the observer left them; the count follows.
    const std::vector<std::vector<Real>> listed =
        again ? ui::TableReadings(tblTimings, 4) : std::vector<std::vector<Real>>{};
    if (again) edtNumObs.SetText(std::to_string(listed.size()));
    const int count = ReadInteger(edtNumObs.Text());
    if (count < 0) {
        ShowMessageBox("The number of measurements can not be negative. ", "Input Error");
        return;
    }
    if (count == 0) {
        ShowMessageBox("Can not have a zero number of measurements ", "Division by zero error");
        return;
    }

    const ClockZone zone =
        ClockZoneOf(radUT.Checked(), chkSaving.Checked(), site.timeZone, site.daylightSaving);
    const ObservationTime time =
        DateObservation(year, month, day, *clockTime, zone.timeZone, zone.daylightSaving);
    const std::string epoch = FormatFixed(time.besselianEpoch, 4, 3);

    const Real primaryRad = DegreesToRadians(primary);
    Real companionRad = DegreesToRadians(companion);
    Real timeDifference;  // sum of the mid-transit differences, seconds of time
    std::vector<ui::Table::Cells> rows;
    std::vector<Real> differences, declinations;
    for (int i = 1; i <= count; ++i) {
        const std::string caption = "Enter timing set " + std::to_string(i);
        const auto timing = [&](std::size_t column, const char* prompt) {
            return again ? listed[i - 1][column] : Real(PromptForReading(caption, prompt));
        };
        const Real primaryIn = timing(0, "Primary ingress");
        const Real primaryOut = timing(1, "Primary egress");
        const Real companionIn = timing(2, "Companion ingress");
        const Real companionOut = timing(3, "Companion egress");
        rows.push_back({ui::ReadingText(primaryIn), ui::ReadingText(primaryOut),
                        ui::ReadingText(companionIn), ui::ReadingText(companionOut), "", ""});

        if (!companionUnknown) {
            // Asked in every set; only an unknown declination needs it.
            rows.back()[4] =
                again ? tblTimings.Rows()[i - 1][4] : PromptForValue(caption, kSidesPrompt);
        } else {
            // A listed answer that does not name the sides (typed while the
            // declination was known) is asked for.
            const std::optional<Sides> listedSides =
                again ? SidesFrom(tblTimings.Rows()[i - 1][4]) : std::nullopt;
            const Sides sides = listedSides ? *listedSides : AskSides(caption);
            rows.back()[4] = again && listedSides ? tblTimings.Rows()[i - 1][4]
                                                  : std::string(1, "NSO"[static_cast<int>(sides)]);
            const std::optional<Real> declination = CompanionDeclination(
                sides, radius, primary, primaryIn, primaryOut, companionIn, companionOut);
            if (!declination) {
                ShowMessageBox("The half chord of set " + std::to_string(i) +
                                   " is longer than the ring radius. ",
                               "Data Error");
                return;
            }
            companionRad = *declination;
            declinations.push_back(companionRad);
        }
        // The companion's mid-transit time less the primary's.
        differences.push_back(((companionIn + companionOut) - primaryIn - primaryOut) / 2.0);
        timeDifference += differences.back();
    }
    const std::vector<bool> wildRA = ui::BeyondThreeSigma(differences);
    const std::vector<bool> wildDec = ui::BeyondThreeSigma(declinations);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::vector<std::string> marked;
        if (wildRA[i]) marked.push_back("RA");
        if (i < wildDec.size() && wildDec[i]) marked.push_back("Dec");
        rows[i][5] = ui::MarkText(marked);
    }
    tblTimings.SetRows(std::move(rows));
    cmdReduceAgain.SetEnabled(true);
    const Real deltaRA = timeDifference / Real(count);  // seconds of time

    const Real deltaAlpha = DegreesToRadians(15.0 * deltaRA / 3600.0);
    const PolarCoordinates polar = PolarFromEquatorial(deltaAlpha, primaryRad, companionRad);
    const Real deltaDec = RadiansToDegrees(companionRad - primaryRad) * 3600.0;

    lblDifRA.SetCaption(FormatFixed(deltaRA, 3, 3));
    lblDifDec.SetCaption(FormatFixed(deltaDec, 3, 3));
    lbltheta.SetCaption(PositionAngleText(polar.positionAngle, 4, 3));
    lblRho.SetCaption(FormatFixed(polar.separation * 3600.0, 4, 3));
    lblEpoch.SetCaption(epoch);

    // The ring gives no spread of its measures: the deviations stay empty.
    reducedRow_ = measures::ReducedRow({.year = year,
                                        .month = month,
                                        .time = time,
                                        .positionAngle = lbltheta.Caption(),
                                        .positionAngleSd = "",
                                        .separation = lblRho.Caption(),
                                        .separationSd = "",
                                        .count = count,
                                        .method = "ring micrometer",
                                        .calculator = ProgramName(),
                                        .latitude = site.latitude,
                                        .longitude = site.longitude});
    listedResults_.Current();
    cmdAddToLog.SetEnabled(true);
}

void TfrmRingReduction::DeleteSet() {
    if (ui::DeleteSelectedRows(tblTimings)) listedResults_.OutOfDate();
    cmdReduceAgain.SetEnabled(tblTimings.RowCount() > 0);
}

void TfrmRingReduction::AddToLog() {
    // Chosen in tonight while this window was open: said before it is offered.
    ui::ShowCurrentPair(lblCurrent);
    lblLogged.SetCaption(measures::AskAndAddToLog(reducedRow_));
    // One row a reduction: a second Ctrl+L would add the same measure again.
    cmdAddToLog.SetEnabled(false);
}

}  // namespace dscalc
