// The Qt binding driven as an observer drives it: typing into real fields,
// clicking real buttons and answering real modal boxes.
#include "qt/binding.h"

#include <QDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include "common/datafiles.h"
#include "common/testing/scripted_dialogs.h"
#include "filarcal/frmcalibration.h"
#include "qt/testing/dialog_driver.h"
#include "qt/testing/offscreen.h"
#include "sitefile/frmlocation.h"

using namespace dscalc;

namespace {

using testing::DialogDriver;

QString MemoText(QWidget* widget) { return static_cast<QPlainTextEdit*>(widget)->toPlainText(); }
QString LabelText(QWidget* widget) { return static_cast<QLabel*>(widget)->text(); }

}  // namespace

class BindingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        testing::QuietenOffscreenPlatform();
        qt::InstallLook(*qApp);
    }

    void calibrationThroughTheRealWindow() {
        testing::TemporaryDataHome home;
        qt::QtDialogs dialogs;
        ui::DialogsInstaller installed(dialogs);
        TfrmCalibration form;
        qt::FormWindow window(form);
        window.ShowCentred();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const struct {
            ui::Edit* field;
            const char* text;
        } typed[] = {{&form.edtCalbPAa, "100"}, {&form.edtCalbSepA, "10"},
                     {&form.edtNumMeasA, "1"},  {&form.edtCalbPAb, "50"},
                     {&form.edtCalbSepB, "20"}, {&form.edtNumMeasB, "1"}};
        for (const auto& t : typed) QTest::keyClicks(window.WidgetFor(*t.field), t.text);

        using K = DialogDriver::Kind;
        const QString a = "  Calibration Readings", pa = "Position Angle Measurements",
                      dd = "Double Distance Measurements";
        auto driver = std::make_unique<DialogDriver>();
        driver->Expect(K::Message, a, "Enter the measurements for the first calibration star. ")
            .Expect(K::Message, a, "Enter the position angle readings. ")
            .Expect(K::Prompt, pa, "Enter position angle reading (in deg) 1", "99.5")
            .Expect(K::Message, a, "Enter the double distance measurements ")
            .Expect(K::Prompt, dd, "Enter the first reading (in mm) 1", "12.20")
            .Expect(K::Prompt, dd, "Enter the second reading (in mm) 1", "12.00")
            .Expect(K::Message, a, "Enter the measurements for the second calibration star. ")
            .Expect(K::Message, a, "Enter the position angle readings. ")
            .Expect(K::Prompt, pa, "Enter position angle reading (in deg) 1", "49.3")
            .Expect(K::Message, a, "Enter the double distance measurements ")
            .Expect(K::Prompt, dd, "Enter the first reading (in mm) 1", "5.5")
            .Expect(K::Prompt, dd, "Enter the second reading (in mm) 1", "5.0");
        QTest::mouseClick(window.WidgetFor(form.btnCalibrate), Qt::LeftButton);
        QVERIFY2(driver->Problems().isEmpty(), qPrintable(driver->Problems().join("\n")));
        driver.reset();

        QCOMPARE(LabelText(window.WidgetFor(form.lblMeanAngle)), QString("0.600"));
        QCOMPARE(LabelText(window.WidgetFor(form.lblStDvAngle)), QString("0.141"));
        QCOMPARE(LabelText(window.WidgetFor(form.lblMeanScale)), QString("90.000"));
        QCOMPARE(LabelText(window.WidgetFor(form.lblStDvScale)), QString("14.142"));
        QCOMPARE(MemoText(window.WidgetFor(form.memPAa)), QString("99.500"));
        QCOMPARE(MemoText(window.WidgetFor(form.memSep2b)), QString("5.000"));
        QCOMPARE(QString::fromStdString(testing::ReadFileBytes(MicrometerFilePath())),
                 QString("0.600\r\n0.141\r\n90.000\r\n14.142\r\n"));

        // Escape in the first prompt of the next click ends it quietly.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        DialogDriver cancelled;
        cancelled.Expect(K::Message, a, "Enter the measurements for the first calibration star. ")
            .Expect(K::Message, a, "Enter the position angle readings. ")
            .Expect(K::Cancel, pa, "Enter position angle reading (in deg) 1");
        QTest::keyClick(&window, Qt::Key_C, Qt::AltModifier);
        QTRY_VERIFY2(cancelled.Problems().isEmpty(), qPrintable(cancelled.Problems().join("\n")));
        QCOMPARE(MemoText(window.WidgetFor(form.memPAa)), QString("99.500"));
    }

    void faultsReachTheErrorBoxUnderTheProgramTitle() {
        testing::TemporaryDataHome home;
        qt::QtDialogs dialogs;
        ui::DialogsInstaller installed(dialogs);
        TfrmCalibration form;
        qt::FormWindow window(form);
        window.show();
        form.edtNumMeasA.SetText("2");
        form.edtNumMeasB.SetText("-2");
        {
            DialogDriver driver;
            driver.Expect(DialogDriver::Kind::Message, "Input Error",
                          "The number of measurements can not be negative. ");
            QTest::mouseClick(window.WidgetFor(form.btnCalibrate), Qt::LeftButton);
            QVERIFY2(driver.Problems().isEmpty(), qPrintable(driver.Problems().join("\n")));
        }
        {
            DialogDriver error;
            error.Expect(DialogDriver::Kind::Error, "filarcal", "Floating point division by zero.");
            form.RunClick([] { (void)(Real(1.0) / Real(0.0)); });
            QVERIFY2(error.Problems().isEmpty(), qPrintable(error.Problems().join("\n")));
        }
    }

    void theWindowLooksAsDesigned() {
        TfrmCalibration form;
        qt::FormWindow window(form);
        window.ShowCentred();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), QString("Micrometer Calibration"));
        QTRY_COMPARE(window.frameGeometry().size(), QSize(497, 534));

        const QString family = QFontInfo(window.font()).family();
        QVERIFY2(family == "Liberation Sans" || family.contains("MS Sans Serif"),
                 qPrintable(family));
        QCOMPARE(window.font().pixelSize(), 13);

        auto* group = static_cast<QGroupBox*>(window.WidgetFor(form.grpResults));
        QCOMPARE(group->title(), QString(" Scale and Orientation "));
        QCOMPARE(group->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        auto* label = static_cast<QLabel*>(window.WidgetFor(form.lblAngle));
        QVERIFY(label->palette().color(QPalette::WindowText) != QColor(0, 0, 255));

        // A result label is bold and right-aligned, and a long text grows to
        // the left from the fixed right edge.
        auto* result = static_cast<QLabel*>(window.WidgetFor(form.lblMeanScale));
        QVERIFY(result->font().bold());
        QVERIFY(result->alignment() & Qt::AlignRight);
        const int right = result->geometry().right();
        form.lblMeanScale.SetCaption(" 1.234567890123456789E+0040");
        QCOMPARE(result->geometry().right(), right);
        QVERIFY(result->width() > form.lblMeanScale.Geometry().width);

        // Controls keep their design places when the window is resized.
        const QPoint before = window.WidgetFor(form.btnQuit)->pos();
        window.resize(700, 700);
        QCOMPARE(window.WidgetFor(form.btnQuit)->pos(), before);

        // Memo columns are right-aligned and show appended lines at once.
        auto* memo = static_cast<QPlainTextEdit*>(window.WidgetFor(form.memPAb));
        QVERIFY(memo->document()->defaultTextOption().alignment() & Qt::AlignRight);
        form.memPAb.Append("1.000");
        form.memPAb.Append("-----------");
        QCOMPARE(memo->toPlainText(), QString("1.000\n-----------"));

        // The keyboard order: the six fields, then the two buttons.
        QWidget* focus = window.WidgetFor(form.edtCalbPAa);
        const ui::Control* order[] = {&form.edtCalbSepA, &form.edtNumMeasA, &form.edtCalbPAb,
                                      &form.edtCalbSepB, &form.edtNumMeasB, &form.btnCalibrate,
                                      &form.btnQuit};
        for (const ui::Control* next : order) {
            focus = focus->nextInFocusChain();
            while (focus->focusPolicy() == Qt::NoFocus) focus = focus->nextInFocusChain();
            QCOMPARE(focus, window.WidgetFor(*next));
        }
    }

    void quitAndTheCloseButtonEndTheProgram() {
        TfrmCalibration form;
        qt::FormWindow window(form);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::keyClick(&window, Qt::Key_Q, Qt::AltModifier);
        QTRY_VERIFY(!window.isVisible());
        QVERIFY(form.Terminated());
    }

    void radioButtonsThroughTheRealWindow() {
        testing::TemporaryDataHome home;
        qt::QtDialogs dialogs;
        ui::DialogsInstaller installed(dialogs);
        TfrmLocation form;
        qt::FormWindow window(form);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* yes = static_cast<QRadioButton*>(window.WidgetFor(form.radYes));
        auto* no = static_cast<QRadioButton*>(window.WidgetFor(form.radNo));
        QVERIFY(no->isChecked() && !yes->isChecked());

        QTest::keyClicks(window.WidgetFor(form.edtLatDeg), "-0");
        QTest::keyClicks(window.WidgetFor(form.edtLatMin), "30");
        QTest::keyClicks(window.WidgetFor(form.edtTimeZone), "5.75");
        QTest::mouseClick(yes, Qt::LeftButton);
        QVERIFY(form.radYes.Checked() && !form.radNo.Checked());
        QTest::mouseClick(window.WidgetFor(form.btnStore), Qt::LeftButton);
        QCOMPARE(QString::fromStdString(testing::ReadFileBytes(LocationFilePath())),
                 QString("-0.50000\r\n0.00000\r\n5.8\r\n1\r\n"));
        QCOMPARE(LabelText(window.WidgetFor(form.lblLatDeci)), QString("-0.50000"));

        // A handler's change shows on the widgets too.
        form.radNo.SetChecked(true);
        QVERIFY(no->isChecked() && !yes->isChecked());
    }

    void aMemoThatStartsWithAnEmptyLine() {
        class TfrmMemo : public ui::Form {
        public:
            TfrmMemo() : ui::Form("memo", "Memo", 200, 200, 13) {}
            ui::Memo memData{*this, {8, 8, 80, 100}, {""}};
        } form;
        qt::FormWindow window(form);
        form.memData.Append("12.000");
        QCOMPARE(MemoText(window.WidgetFor(form.memData)), QString("\n12.000"));
    }

    void anEditableNameColumnBesideAColumnOfFigures() {
        class TfrmColumns : public ui::Form {
        public:
            TfrmColumns() : ui::Form("columns", "Columns", 200, 200, 11) {}
            ui::Memo memName{
                *this, {8, 8, 80, 100}, {}, {.align = ui::Align::Left, .editable = true}};
            ui::Memo memPA{*this, {96, 8, 80, 100}};
            ui::Label lblTime{
                *this, "Local Time", {8, 120, 80, 16}, {.color = ui::TextColor::Magenta}};
            ui::ReadOnlyEdit edtResult{*this, {96, 120, 80, 21}};
        } form;
        qt::FormWindow window(form);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* names = static_cast<QPlainTextEdit*>(window.WidgetFor(form.memName));
        auto* figures = static_cast<QPlainTextEdit*>(window.WidgetFor(form.memPA));
        QVERIFY(!names->isReadOnly());
        QVERIFY(figures->isReadOnly());
        QCOMPARE(names->document()->defaultTextOption().alignment(), Qt::AlignLeft);
        QCOMPARE(figures->document()->defaultTextOption().alignment(), Qt::AlignRight);

        // The observer types a name; the next row is appended below it.
        names->setFocus();
        QTest::keyClicks(names, "STF 1234");
        QCOMPARE(form.memName.Lines(), std::vector<std::string>{"STF 1234"});
        form.memName.Append("");
        form.memPA.Append("275.052");
        QCOMPARE(names->toPlainText(), QString("STF 1234\n"));
        QCOMPARE(MemoText(figures), QString("275.052"));

        QCOMPARE(window.WidgetFor(form.lblTime)->palette().color(QPalette::WindowText),
                 QColor(255, 0, 255));
        auto* result = static_cast<QLineEdit*>(window.WidgetFor(form.edtResult));
        QVERIFY(result->isReadOnly());
        form.edtResult.SetText("86.222");
        QCOMPARE(result->text(), QString("86.222"));
    }
};

QTEST_MAIN(BindingTest)
#include "binding_test.moc"
