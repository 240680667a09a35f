#include "frmreduction.h"

#include <optional>
#include <string>
#include <vector>

#include "common/angles.h"
#include "common/calendar.h"
#include "common/datafiles.h"
#include "common/faults.h"
#include "common/measures/addtolog.h"
#include "common/numbers.h"
#include "common/observation.h"
#include "common/statistics.h"
#include "common/ui/dialogs.h"
#include "common/ui/tips.h"
#include "filarcal/micrometer_writer.h"
#include "sitefile/location_writer.h"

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
    : ui::Form(DSCALC_PROGRAM_NAME, "Micrometer Reduction", 537, 469, 13),
      cmdAddToLog(
          *this, measures::kAddToLogCaption, measures::kAddToLogShortcut, [this] { AddToLog(); },
          false) {
    SetTabOrder({&edtYear, &edtMonth, &edtDay, &edtHour, &edtNumMeas, &edtPAcorr, &edtImageScale,
                 &btnReduce, &memPA, &memSep1, &memSep2});
    edtYear.SetName("Year");
    lblLogged.SetName("Measures log");
    edtMonth.SetName("Month");
    edtDay.SetName("Day");
    edtHour.SetName("Local time: hours");
    lblEpoch.SetName("Besselian Epoch");
    SetTips();
}

void TfrmReduction::SetTips() {
    ui::SetDateTips(edtYear, edtMonth, edtDay);
    edtHour.SetTip(ui::kDecimalLocalHoursTip);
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

void TfrmReduction::ReduceObservations() {
    // Until this reduction ends with its results shown, there is nothing to
    // add: a refused, cancelled or faulted one leaves the command disabled.
    cmdAddToLog.SetEnabled(false);
    lblLogged.SetCaption("");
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
                   [this] { Reduce(); });
}

void TfrmReduction::Reduce() {
    // The time zone (hours, east positive) and daylight saving (1 or 0) of
    // the site.
    const Site site = ReadSite();
    const Real zone = site.timeZone;
    const Real saving = site.daylightSaving;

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
    const Real hour = ReadNumber(edtHour.Text());
    const int count = ReadInteger(edtNumMeas.Text());
    if (count < 0) {
        ShowMessageBox("The number of measurements can not be negative. ", "Input Error");
        return;
    }

    const ObservationTime time = DateObservation(year, month, day, hour, zone, saving);
    const std::string epoch = FormatFixed(time.besselianEpoch, 4, 3);
    const Real n = count;

    // The circle readings are summed as offsets from the first one, each
    // taken the short way round, so that readings on both sides of north
    // (359.0, 1.0, 0.5) average to 0.167 and not to 120.167.
    Real firstReading;    // degrees
    RunningSums offsets;  // degrees from the first reading
    for (int i = 1; i <= count; ++i) {
        const Real reading = PromptForNumber("Position Angle Measurements",
                                             "Enter position angle reading " + std::to_string(i));
        memPA.Append(FormatFixed(reading, 3, 3));
        if (i == 1) firstReading = reading;
        offsets.Add(WithinHalfTurn(reading - firstReading));
    }
    const Real meanOffset = offsets.sum / n;
    const Real meanAngle = firstReading + meanOffset;
    memPA.Append(kSeparator);
    memPA.Append(PositionAngleText(meanAngle, 3, 3));

    // Each pair of screw readings sets the wire on either side of the pair,
    // so their difference is twice the separation, in millimetres.
    Real firstSum, secondSum;
    RunningSums separations;  // seconds of arc
    for (int i = 1; i <= count; ++i) {
        const Real first =
            PromptForNumber(kDoubleDistance, "Enter the first reading " + std::to_string(i));
        const Real second =
            PromptForNumber(kDoubleDistance, "Enter the second reading " + std::to_string(i));
        // Listed together, so that the two columns never stand a row apart.
        memSep1.Append(FormatFixed(first, 3, 3));
        memSep2.Append(FormatFixed(second, 3, 3));
        firstSum += first;
        secondSum += second;
        separations.Add(Abs(first - second) * scale / 2.0);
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
    cmdAddToLog.SetEnabled(true);
}

void TfrmReduction::AddToLog() { lblLogged.SetCaption(measures::AskAndAddToLog(reducedRow_)); }

}  // namespace dscalc
