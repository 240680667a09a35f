#include "frmcalibration.h"

#include <string>

#include "common/angles.h"
#include "common/datafiles.h"
#include "common/micrometer_writer.h"
#include "common/numbers.h"
#include "common/ui/dialogs.h"
#include "common/ui/guidance.h"
#include "common/ui/readings.h"

namespace dscalc {

namespace {

constexpr const char* kAnnouncement = "  Calibration Readings";
// The prompts' captions say which star and which reading, for the observer
// who no longer has the guidance boxes before them.
constexpr const char* kPositionAngle = "Position Angle Measurements";
constexpr const char* kDoubleDistance = "Double Distance Measurements";
constexpr const char* kSamePair = "The two double distance readings can not be the same. ";

}  // namespace

TfrmCalibration::TfrmCalibration()
    : ui::Form(DSCALC_PROGRAM_NAME, kMicrometerFileWriter.caption, 776, 534, 13),
      cmdCalibrateAgain(
          *this, "Calibrate &Again", "Ctrl+Shift+R", [this] { Calibrate(true); }, false),
      cmdDeleteReading(
          *this, "&Delete Reading", "", [this] { DeleteReading(); }, false),
      cmdShowGuidance(
          *this, "Show the &Guidance Again", "", [this] { ShowGuidanceAgain(); },
          ui::GuidanceHidden(DSCALC_PROGRAM_NAME), ui::Menu::Help) {
    // A larger window is longer lists of the readings: the two tables share
    // the added height and take the added width; the results and the
    // buttons follow the bottom edge.
    GrowRowAt(300);
    GrowColumnAt(600);
    grpListed.GrowRowsAt({100, 280});
    grpListed.GrowColumnAt(136);
    for (ui::Table* table : {&tblFirstReadings, &tblSecondReadings}) {
        table->SetCellCheck(
            [this, table](std::size_t row, std::size_t column, const std::string& typed) {
                return CheckCell(*table, row, column, typed);
            });
        table->PressOnDelete(btnDeleteReading);
        table->OnSelectionChanged([this] {
            cmdDeleteReading.SetEnabled(!tblFirstReadings.Selection().empty() ||
                                        !tblSecondReadings.Selection().empty());
        });
    }
    tblFirstReadings.SetName("First star: readings listed");
    tblSecondReadings.SetName("Second star: readings listed");
    listedResults_.Watch(tblFirstReadings);
    listedResults_.Watch(tblSecondReadings);
    // The fields, the readings' columns and tables, the results (read where
    // they stand), then the buttons under them all.
    SetTabOrder({&edtCalbPAa, &edtCalbSepA, &edtNumMeasA, &edtCalbPAb, &edtCalbSepB, &edtNumMeasB,
                 &memPAa, &memSep1a, &memSep2a, &memPAb, &memSep1b, &memSep2b, &tblFirstReadings,
                 &tblSecondReadings, &btnCalibrateAgain, &btnDeleteReading, &btnCalibrate,
                 &btnQuit});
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

void TfrmCalibration::Guide(const std::string& text) {
    ui::ShowGuidance(DSCALC_PROGRAM_NAME, text, kAnnouncement);
    cmdShowGuidance.SetEnabled(ui::GuidanceHidden(DSCALC_PROGRAM_NAME));
}

void TfrmCalibration::ShowGuidanceAgain() {
    ui::SetGuidanceHidden(DSCALC_PROGRAM_NAME, false);
    cmdShowGuidance.SetEnabled(ui::GuidanceHidden(DSCALC_PROGRAM_NAME));
}

TfrmCalibration::StarReadings TfrmCalibration::ReadStar(
    const std::string& star, Real catalogueAngle, Real catalogueSeparation, int count,
    const ui::Table* listed, ui::Memo& pa, ui::Memo& sep1, ui::Memo& sep2, RunningSums& orientation,
    RunningSums& scale) {
    const std::vector<std::vector<Real>> again =
        listed ? ui::TableReadings(*listed, 3) : std::vector<std::vector<Real>>{};
    StarReadings readings;  // grows as the readings come: the count may be any whole number

    const std::string angleCaption = std::string(kPositionAngle) + ", " + star;
    const std::string distanceCaption = std::string(kDoubleDistance) + ", " + star;
    if (!listed) Guide("Enter the position angle readings. ");
    RunningSums starOrientation;
    for (int i = 1; i <= count; ++i) {
        const Real reading =
            listed ? again[i - 1][0]
                   : PromptForReading(angleCaption,
                                      "Enter position angle reading (in deg) " + std::to_string(i));
        // The short way round the circle: a catalogue angle of 1 read as
        // 359.5 is a correction of +1.5, not -358.5.
        readings.orientations.push_back(WithinHalfTurn(catalogueAngle - reading));
        starOrientation.Add(readings.orientations.back());
        pa.Append(FormatFixed(reading, 3, 3));
        readings.rows.push_back({ui::ReadingText(reading), "", "", ""});
    }
    orientation.Add(starOrientation);

    if (!listed) Guide("Enter the double distance measurements ");
    RunningSums starScale;
    for (int i = 1; i <= count;) {
        const Real first =
            listed ? again[i - 1][1]
                   : PromptForReading(distanceCaption,
                                      "Enter the first reading (in mm) " + std::to_string(i));
        const Real second =
            listed ? again[i - 1][2]
                   : PromptForReading(distanceCaption,
                                      "Enter the second reading (in mm) " + std::to_string(i));
        // Readings a few units of the last place apart (0 and 5e-324) differ,
        // yet half their difference is 0 all the same.
        if (first == second || Abs(first - second) / 2.0 == 0.0) {
            // The pair would give an infinite scale: ask for the same pair
            // again (a listed pair was refused as it was typed).
            ShowMessageBox(kSamePair, "Potential division by zero error");
            if (listed) return {};
            continue;
        }
        sep1.Append(FormatFixed(first, 3, 3));
        sep2.Append(FormatFixed(second, 3, 3));
        readings.rows[i - 1][1] = ui::ReadingText(first);
        readings.rows[i - 1][2] = ui::ReadingText(second);
        const Real halfDistance = Abs(first - second) / 2.0;  // millimetres
        readings.scales.push_back(catalogueSeparation / halfDistance);
        starScale.Add(readings.scales.back());
        ++i;
    }
    scale.Add(starScale);
    return readings;
}

void TfrmCalibration::ListReadings(ui::Table& table, StarReadings readings) {
    const std::vector<bool> wildOrientation = ui::BeyondThreeSigma(readings.orientations);
    const std::vector<bool> wildScale = ui::BeyondThreeSigma(readings.scales);
    for (std::size_t i = 0; i < readings.rows.size(); ++i) {
        std::vector<std::string> marked;
        if (wildOrientation[i]) marked.push_back("PA");
        if (wildScale[i]) marked.push_back("Sep");
        readings.rows[i][3] = ui::MarkText(marked);
    }
    table.SetRows(std::move(readings.rows));
}

std::string TfrmCalibration::CheckCell(const ui::Table& table, std::size_t row, std::size_t column,
                                       const std::string& typed) const {
    if (column == 3) return table.Rows()[row][3];  // the calibration's own mark
    std::string reading = ui::CheckedReading(typed);
    if (column == 1 || column == 2) {
        const std::string& partner = table.Rows()[row][column == 1 ? 2 : 1];
        const Real value = ReadNumber(reading);
        if (!partner.empty() &&
            (value == ReadNumber(partner) || Abs(value - ReadNumber(partner)) / 2.0 == 0.0))
            throw InputRefused(kSamePair, "Potential division by zero error");
    }
    return reading;
}

void TfrmCalibration::DeleteReading() {
    const bool first = ui::DeleteSelectedRows(tblFirstReadings);
    const bool second = ui::DeleteSelectedRows(tblSecondReadings);
    if (first || second) listedResults_.OutOfDate();
    cmdDeleteReading.SetEnabled(false);
}

void TfrmCalibration::Calibrate(bool again) {
    // With no measurements the means divide 0 by 0.
    WithFaultBoxes(
        {{FaultKind::InvalidOperation, "Please enter a non-zero number of measurements ",
          "Division by zero error"}},
        [this, again] {
            const Real firstAngle = ReadNumber(edtCalbPAa.Text());
            const Real firstSeparation = ReadNumber(edtCalbSepA.Text());
            // Again: the rows listed, as the observer left them; the
            // counts follow.
            if (again) {
                edtNumMeasA.SetText(std::to_string(tblFirstReadings.RowCount()));
                edtNumMeasB.SetText(std::to_string(tblSecondReadings.RowCount()));
            }
            const int firstCount = ReadInteger(edtNumMeasA.Text());
            const Real secondAngle = ReadNumber(edtCalbPAb.Text());
            const Real secondSeparation = ReadNumber(edtCalbSepB.Text());
            const int secondCount = ReadInteger(edtNumMeasB.Text());
            if (firstCount < 0 || secondCount < 0) {
                ShowMessageBox("The number of measurements can not be negative. ", "Input Error");
                return;
            }
            // A star without measurements would give a calibration from
            // the other star alone, or none at all once its prompts are
            // answered: refused before anything is asked.
            if (firstCount == 0 || secondCount == 0) {
                ShowMessageBox("The number of measurements can not be zero. ", "Input Error");
                return;
            }

            RunningSums orientation;  // degrees
            RunningSums scale;        // seconds of arc per millimetre
            if (!again) Guide("Enter the measurements for the first calibration star. ");
            StarReadings first = ReadStar("First Star", firstAngle, firstSeparation, firstCount,
                                          again ? &tblFirstReadings : nullptr, memPAa, memSep1a,
                                          memSep2a, orientation, scale);
            if (first.rows.empty()) return;  // a listed pair refused
            if (!again) Guide("Enter the measurements for the second calibration star. ");
            StarReadings second = ReadStar("Second Star", secondAngle, secondSeparation,
                                           secondCount, again ? &tblSecondReadings : nullptr,
                                           memPAb, memSep1b, memSep2b, orientation, scale);
            if (second.rows.empty()) return;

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
            ListReadings(tblFirstReadings, std::move(first));
            ListReadings(tblSecondReadings, std::move(second));
            cmdCalibrateAgain.SetEnabled(true);
            lblMeanAngle.SetCaption(t1);
            lblStDvAngle.SetCaption(t2);
            lblMeanScale.SetCaption(t3);
            lblStDvScale.SetCaption(t4);
            listedResults_.Current();
            WriteMicrometerFile({t1, t2, t3, t4});
        });
}

}  // namespace dscalc
