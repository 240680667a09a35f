#include "frmreduction.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "common/angles.h"
#include "common/datafiles.h"
#include "common/faults.h"
#include "common/location_writer.h"
#include "common/measures/addtolog.h"
#include "common/micrometer_writer.h"
#include "common/numbers.h"
#include "common/observation.h"
#include "common/statistics.h"
#include "common/ui/add_to_log_prompt.h"
#include "common/ui/clock_kept.h"
#include "common/ui/current_pair_fields.h"
#include "common/ui/dialogs.h"
#include "common/ui/field_readers.h"
#include "common/ui/readings.h"
#include "common/ui/tips.h"

namespace dscalc {

namespace {

constexpr const char* kSeparator = "-----------";
constexpr const char* kDoubleDistance = "Double Distance Measurements";

// The calibration as the micrometer file holds it: the orientation
// correction (degrees) and the image scale (seconds of arc per millimetre),
// with their texts as stored.
struct Calibration {
    std::string correctionText, scaleText;
    Real correction, scale;
};

Calibration ReadCalibration() {
    return ReadingDataFile(DataFile::Micrometer, [] {
        Calibration c;
        {
            DataFileReader micrometer(MicrometerFilePath());
            c.correctionText = micrometer.TakeLine();
            micrometer.SkipLine();
            c.scaleText = micrometer.TakeLine();
        }
        c.correction = LineValue(c.correctionText);
        c.scale = LineValue(c.scaleText);
        // An empty or short file, or a calibration without a scale, would
        // give every separation as 0: it is a damaged file.
        if (c.scale == 0.0) throw Fault(FaultKind::File, kDamagedFileFault);
        return c;
    });
}

}  // namespace

TfrmReduction::TfrmReduction()
    : ui::Form(DSCALC_PROGRAM_NAME, "Micrometer Reduction", 824, 507, 13),
      cmdAddToLog(
          *this, measures::kAddToLogCaption, measures::kAddToLogShortcut, [this] { AddToLog(); },
          false),
      cmdReduceAgain(
          *this, "Reduce &Again", "Ctrl+Shift+R", [this] { ReduceObservations(true); }, false),
      cmdDeleteReading(
          *this, "&Delete Reading", "", [this] { DeleteReading(); }, false) {
    // A larger window is a longer list of the readings: its table takes
    // the added height and width; the results and the buttons follow the
    // bottom edge, the lines under them widen.
    GrowRowAt(256);
    GrowColumnAt(700);
    grpReadings.GrowRowAt(150);
    grpReadings.GrowColumnAt(136);
    // Each reading cell takes what its prompt takes; the mark is the
    // reduction's own.
    tblReadings.SetCellCheck([this](std::size_t row, std::size_t column, const std::string& typed) {
        if (column == 3) return tblReadings.Rows()[row][3];
        return ui::CheckedReading(typed);
    });
    tblReadings.PressOnDelete(btnDeleteReading);
    tblReadings.OnSelectionChanged(
        [this] { cmdDeleteReading.SetEnabled(!tblReadings.Selection().empty()); });
    tblReadings.SetName("Readings listed");
    listedResults_.Watch(tblReadings);
    // A column ends in the mean of its readings, below a line.
    memPA.SetTip("position angle readings, degrees; below the line, their mean");
    memSep1.SetTip("first separation readings; below the line, their mean");
    memSep2.SetTip("second separation readings; below the line, their mean");
    // The fields, the readings' columns and table, the results (read where
    // they stand), then the buttons under them all.
    SetTabOrder({&edtYear, &edtMonth, &edtDay, &edtHour, &radUT, &radLocal, &chkSaving, &edtNumMeas,
                 &edtPAcorr, &edtImageScale, &memPA, &memSep1, &memSep2, &tblReadings,
                 &btnReduceAgain, &btnDeleteReading, &btnReduce, &btnAddToLog, &btnQuit});
    edtYear.SetName("Year");
    lblLogged.SetName("Measures log");
    lblCurrent.SetName("Current pair");
    ui::ShowCurrentPair(lblCurrent);
    edtMonth.SetName("Month");
    edtDay.SetName("Day");
    edtHour.SetName("Clock time");
    chkSaving.SetName("Daylight saving in force");
    ui::FollowSiteSaving(chkSaving);
    lblEpoch.SetName("Besselian Epoch");
    SetTips();
}

void TfrmReduction::SetTips() {
    ui::SetDateTips(edtYear, edtMonth, edtDay);
    edtHour.SetTip(ui::kClockTimeTip);
    ui::SetClockKeptTips(radUT, radLocal, chkSaving);
    edtNumMeas.SetTip(
        "number of position angle readings and of double-distance pairs, a whole number");
    edtPAcorr.SetTip(
        "orientation correction in degrees, added to each circle reading; from the micrometer file "
        "when Image Scale is empty");
    edtImageScale.SetTip(
        "image scale in seconds of arc per millimetre; empty or 0 to take the calibration from the "
        "micrometer file");
}

void TfrmReduction::Exit() { Terminate(); }

void TfrmReduction::ReduceObservations(bool again) {
    // Until this reduction ends with its results shown, there is nothing to
    // add: a refused, cancelled or faulted one leaves the command disabled.
    cmdAddToLog.SetEnabled(false);
    lblLogged.SetCaption("");
    ui::ShowCurrentPair(lblCurrent);
    // Every file fault is taken as a missing file, and the box says which
    // file it was and what writes it; with no measurements the means divide
    // 0 by 0.
    const auto whichFiles = [this](const Fault& fault) {
        const std::vector<DataFileWriter> writers = {kLocationFileWriter, kMicrometerFileWriter};
        std::string advice = DataFileAdvice(fault, writers);
        // The location file is read first; when the calibration would be
        // needed too (no image scale typed) and it will not read either,
        // the box names both files at once.
        const auto* fileFault = dynamic_cast<const DataFileFault*>(&fault);
        if (!fileFault || fileFault->File() != DataFile::Location) return advice;
        try {
            if (ParseNumber(edtImageScale.Text()) == 0.0) ReadCalibration();
        } catch (const DataFileFault& alsoFault) {
            advice += DataFileAdvice(alsoFault, writers);
        } catch (const Fault&) {
            // A typed scale past the double range: the click never got there.
        }
        return advice;
    };
    WithFaultBoxes({{FaultKind::File, "location.txt or micrometer.txt file missing. ",
                     "File not found.", whichFiles},
                    {FaultKind::InvalidOperation, "Please enter a non-zero number of measurements ",
                     "Division by zero error"}},
                   [this, again] { Reduce(again); });
}

void TfrmReduction::Reduce(bool again) {
    // The time zone (hours, east positive) and daylight saving (1 or 0) of
    // the site.
    const Site site = ReadSite();
    ui::FollowSiteSaving(chkSaving, site);

    Real correction = ReadNumber(edtPAcorr.Text());  // degrees, added to the circle reading
    Real scale = ReadNumber(edtImageScale.Text());   // seconds of arc per millimetre
    if (scale == 0.0) {
        // No scale typed: take the calibration from the micrometer file,
        // and show it, exactly as stored, in place of what was typed.
        const Calibration calibration = ReadCalibration();
        correction = calibration.correction;
        scale = calibration.scale;
        edtPAcorr.SetText(calibration.correctionText);
        edtImageScale.SetText(calibration.scaleText);
    }

    const auto date = CheckCalendarDate(edtYear, edtMonth, edtDay);
    if (!date) return;
    const auto [year, month, day] = *date;
    const auto hour = ReadClockTime(edtHour);
    if (!hour) return;
    // Again: the rows listed, as the observer left them; the count follows.
    const std::vector<std::vector<Real>> listed =
        again ? ui::TableReadings(tblReadings, 3) : std::vector<std::vector<Real>>{};
    if (again) edtNumMeas.SetText(std::to_string(listed.size()));
    const int count = again ? static_cast<int>(listed.size()) : ReadInteger(edtNumMeas.Text());
    if (count < 0) {
        ShowMessageBox("The number of measurements can not be negative. ", "Input Error");
        return;
    }

    const ClockZone zone =
        ClockZoneOf(radUT.Checked(), chkSaving.Checked(), site.timeZone, site.daylightSaving);
    const ObservationTime time =
        DateObservation(year, month, day, *hour, zone.timeZone, zone.daylightSaving);
    const std::string epoch = FormatFixed(time.besselianEpoch, 4, 3);
    const Real n = count;

    // The circle readings are summed as offsets from the first one, each
    // taken the short way round, so that readings on both sides of north
    // (359.0, 1.0, 0.5) average to 0.167 and not to 120.167.
    Real firstReading;    // degrees
    RunningSums offsets;  // degrees from the first reading
    std::vector<Real> angles, angleOffsets;
    for (int i = 1; i <= count; ++i) {
        const Real reading =
            again ? listed[i - 1][0]
                  : PromptForReading("Position Angle Measurements",
                                     "Enter position angle reading " + std::to_string(i));
        memPA.Append(FormatFixed(reading, 3, 3));
        if (i == 1) firstReading = reading;
        angles.push_back(reading);
        angleOffsets.push_back(WithinHalfTurn(reading - firstReading));
        offsets.Add(angleOffsets.back());
    }
    const Real meanOffset = offsets.sum / n;
    const Real meanAngle = firstReading + meanOffset;
    memPA.Append(kSeparator);
    memPA.Append(PositionAngleText(meanAngle, 3, 3));

    // Each pair of screw readings sets the wire on either side of the pair,
    // so their difference is twice the separation, in millimetres.
    Real firstSum, secondSum;
    RunningSums separations;  // seconds of arc
    std::vector<std::array<Real, 2>> screw;
    std::vector<Real> pairSeparations;
    for (int i = 1; i <= count; ++i) {
        const Real first = again ? listed[i - 1][1]
                                 : PromptForReading(kDoubleDistance,
                                                    "Enter the first reading " + std::to_string(i));
        const Real second = again ? listed[i - 1][2]
                                  : PromptForReading(kDoubleDistance, "Enter the second reading " +
                                                                          std::to_string(i));
        screw.push_back({first, second});
        // Listed together, so that the two columns never stand a row apart.
        memSep1.Append(FormatFixed(first, 3, 3));
        memSep2.Append(FormatFixed(second, 3, 3));
        firstSum += first;
        secondSum += second;
        pairSeparations.push_back(Abs(first - second) * scale / 2.0);
        separations.Add(pairSeparations.back());
    }
    const Real meanFirst = firstSum / n;
    const Real meanSecond = secondSum / n;
    memSep1.Append(kSeparator);
    memSep1.Append(FormatFixed(meanFirst, 3, 3));
    memSep2.Append(kSeparator);
    memSep2.Append(FormatFixed(meanSecond, 3, 3));
    const Real meanSeparation = separations.sum / n;

    // A single measurement has no spread to show.
    std::string angleDeviation, separationDeviation;
    if (count != 1) {
        angleDeviation =
            FormatFixed(SampleStandardDeviation(offsets.sumOfSquares, meanOffset, n), 3, 3);
        separationDeviation =
            FormatFixed(SampleStandardDeviation(separations.sumOfSquares, meanSeparation, n), 3, 3);
    }

    lblMeanPA.SetCaption(PositionAngleText(meanAngle + correction, 3, 3));
    lblStDvPA.SetCaption(angleDeviation);
    lblMeanSep.SetCaption(FormatFixed(meanSeparation, 3, 3));
    lblStDvSep.SetCaption(separationDeviation);
    lblEpoch.SetCaption(epoch);
    ListReadings(angles, angleOffsets, screw, pairSeparations);

    reducedRow_ = measures::ReducedRow({.year = year,
                                        .month = month,
                                        .time = time,
                                        .positionAngle = lblMeanPA.Caption(),
                                        .positionAngleSd = lblStDvPA.Caption(),
                                        .separation = lblMeanSep.Caption(),
                                        .separationSd = lblStDvSep.Caption(),
                                        .count = count,
                                        .method = "filar micrometer",
                                        .calculator = ProgramName(),
                                        .latitude = site.latitude,
                                        .longitude = site.longitude});
    listedResults_.Current();
    cmdAddToLog.SetEnabled(true);
}

void TfrmReduction::AddToLog() {
    // Chosen in tonight while this window was open: said before it is offered.
    ui::ShowCurrentPair(lblCurrent);
    lblLogged.SetCaption(measures::AskAndAddToLog(reducedRow_));
    // One row a reduction: a second Ctrl+L would add the same measure again.
    cmdAddToLog.SetEnabled(false);
}

void TfrmReduction::ListReadings(const std::vector<Real>& angles,
                                 const std::vector<Real>& angleOffsets,
                                 const std::vector<std::array<Real, 2>>& screw,
                                 const std::vector<Real>& separations) {
    const std::vector<bool> wildAngle = ui::BeyondThreeSigma(angleOffsets);
    const std::vector<bool> wildSeparation = ui::BeyondThreeSigma(separations);
    std::vector<ui::Table::Cells> rows;
    for (std::size_t i = 0; i < angles.size(); ++i) {
        std::vector<std::string> marked;
        if (wildAngle[i]) marked.push_back("PA");
        if (wildSeparation[i]) marked.push_back("Sep");
        rows.push_back({ui::ReadingText(angles[i]), ui::ReadingText(screw[i][0]),
                        ui::ReadingText(screw[i][1]), ui::MarkText(marked)});
    }
    tblReadings.SetRows(std::move(rows));
    cmdReduceAgain.SetEnabled(tblReadings.RowCount() > 0);
}

void TfrmReduction::DeleteReading() {
    if (ui::DeleteSelectedRows(tblReadings)) listedResults_.OutOfDate();
    cmdReduceAgain.SetEnabled(tblReadings.RowCount() > 0);
}

}  // namespace dscalc
