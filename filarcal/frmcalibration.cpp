#include "frmcalibration.h"

#include <string>

#include "common/angles.h"
#include "common/datafiles.h"
#include "common/numbers.h"
#include "common/ui/dialogs.h"
#include "filarcal/micrometer_writer.h"

namespace dscalc {

namespace {

constexpr const char* kAnnouncement = "  Calibration Readings";
constexpr const char* kDoubleDistance = "Double Distance Measurements";

}  // namespace

TfrmCalibration::TfrmCalibration()
    : ui::Form(DSCALC_PROGRAM_NAME, kMicrometerFileWriter.caption, 497, 534, 13) {
    SetTabOrder({&edtCalbPAa, &edtCalbSepA, &edtNumMeasA, &edtCalbPAb, &edtCalbSepB, &edtNumMeasB,
                 &btnCalibrate, &btnQuit, &memPAa, &memSep1a, &memSep2a, &memPAb, &memSep1b,
                 &memSep2b});
    // The columns of the second star stand under the first star's headings.
    memPAa.SetName("First Calibration Star: PA");
    memSep1a.SetName("First Calibration Star: Sep1");
    memSep2a.SetName("First Calibration Star: Sep2");
    memPAb.SetName("Second Calibration Star: PA");
    memSep1b.SetName("Second Calibration Star: Sep1");
    memSep2b.SetName("Second Calibration Star: Sep2");
    SetTips();
}

void TfrmCalibration::SetTips() {
    edtCalbPAa.SetTip("catalogue position angle of the first star, degrees (0 to 360)");
    edtCalbSepA.SetTip("catalogue separation of the first star, seconds of arc");
    edtNumMeasA.SetTip("number of readings of each kind for the first star, a whole number");
    edtCalbPAb.SetTip("catalogue position angle of the second star, degrees (0 to 360)");
    edtCalbSepB.SetTip("catalogue separation of the second star, seconds of arc");
    edtNumMeasB.SetTip("number of readings of each kind for the second star, a whole number");
}

void TfrmCalibration::exit() { Terminate(); }

void TfrmCalibration::ReadStar(Real catalogueAngle, Real catalogueSeparation, int count,
                               ui::Memo& pa, ui::Memo& sep1, ui::Memo& sep2,
                               RunningSums& orientation, RunningSums& scale) {
    ShowMessageBox("Enter the position angle readings. ", kAnnouncement);
    RunningSums starOrientation;
    for (int i = 1; i <= count; ++i) {
        const Real reading =
            PromptForNumber("Position Angle Measurements",
                            "Enter position angle reading (in deg) " + std::to_string(i));
        // The short way round the circle: a catalogue angle of 1 read as
        // 359.5 is a correction of +1.5, not -358.5.
        starOrientation.Add(WithinHalfTurn(catalogueAngle - reading));
        pa.Append(FormatFixed(reading, 3, 3));
    }
    orientation.Add(starOrientation);

    ShowMessageBox("Enter the double distance measurements ", kAnnouncement);
    RunningSums starScale;
    for (int i = 1; i <= count;) {
        const Real first = PromptForNumber(kDoubleDistance,
                                           "Enter the first reading (in mm) " + std::to_string(i));
        const Real second = PromptForNumber(
            kDoubleDistance, "Enter the second reading (in mm) " + std::to_string(i));
        // Readings a few units of the last place apart (0 and 5e-324) differ,
        // yet half their difference is 0 all the same.
        if (first == second || Abs(first - second) / 2.0 == 0.0) {
            // The pair would give an infinite scale: ask for the same pair again.
            ShowMessageBox("The two double distance readings can not be the same. ",
                           "Potential division by zero error");
            continue;
        }
        sep1.Append(FormatFixed(first, 3, 3));
        sep2.Append(FormatFixed(second, 3, 3));
        const Real halfDistance = Abs(first - second) / 2.0;  // millimetres
        starScale.Add(catalogueSeparation / halfDistance);
        ++i;
    }
    scale.Add(starScale);
}

void TfrmCalibration::Calibrate() {
    // With no measurements the means divide 0 by 0.
    WithFaultBoxes({{FaultKind::InvalidOperation, "Please enter a non-zero number of measurements ",
                     "Division by zero error"}},
                   [this] {
                       const Real firstAngle = ReadNumber(edtCalbPAa.Text());
                       const Real firstSeparation = ReadNumber(edtCalbSepA.Text());
                       const int firstCount = ReadInteger(edtNumMeasA.Text());
                       const Real secondAngle = ReadNumber(edtCalbPAb.Text());
                       const Real secondSeparation = ReadNumber(edtCalbSepB.Text());
                       const int secondCount = ReadInteger(edtNumMeasB.Text());
                       if (firstCount < 0 || secondCount < 0) {
                           ShowMessageBox("The number of measurements can not be negative. ",
                                          "Input Error");
                           return;
                       }

                       RunningSums orientation;  // degrees
                       RunningSums scale;        // seconds of arc per millimetre
                       ShowMessageBox("Enter the measurements for the first calibration star. ",
                                      kAnnouncement);
                       ReadStar(firstAngle, firstSeparation, firstCount, memPAa, memSep1a, memSep2a,
                                orientation, scale);
                       ShowMessageBox("Enter the measurements for the second calibration star. ",
                                      kAnnouncement);
                       ReadStar(secondAngle, secondSeparation, secondCount, memPAb, memSep1b,
                                memSep2b, orientation, scale);

                       // Both counts are at least 0, so their sum is taken in floating
                       // point where it cannot wrap.
                       const Real count = Real(firstCount) + Real(secondCount);
                       const Real meanAngle = orientation.sum / count;
                       const Real angleDeviation =
                           SampleStandardDeviation(orientation.sumOfSquares, meanAngle, count);
                       const Real meanScale = scale.sum / count;
                       const Real scaleDeviation =
                           SampleStandardDeviation(scale.sumOfSquares, meanScale, count);

                       const std::string t1 = FormatFixed(meanAngle, 3, 3);
                       const std::string t2 = FormatFixed(angleDeviation, 3, 3);
                       const std::string t3 = FormatFixed(meanScale, 3, 3);
                       const std::string t4 = FormatFixed(scaleDeviation, 3, 3);
                       lblMeanAngle.SetCaption(t1);
                       lblStDvAngle.SetCaption(t2);
                       lblMeanScale.SetCaption(t3);
                       lblStDvScale.SetCaption(t4);
                       WriteMicrometerFile({t1, t2, t3, t4});
                   });
}

}  // namespace dscalc
