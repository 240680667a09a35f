// Help at hand in every window: F1 opens the program's own help, which names
// every input field and gives the figures the window shows after the worked
// example; every input field has a tooltip with its unit or format; the
// About box names the program, its version, licence and homepage; the help
// window follows night vision. The command line (--help, --version, unknown
// options) is checked here on HandleCommandLine, and on the built programs
// without a display by tests/command_line.sh.
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>
#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

#include "common/testing/scripted_dialogs.h"
#include "common/ui/names.h"
#include "qt/binding.h"
#include "qt/run.h"
#include "qt/testing/night_vision.h"
#include "qt/testing/offscreen.h"
#include "tools/build/windows.h"

using namespace dscalc;

namespace {

void AddWindowRows() {
    QTest::addColumn<int>("index");
    const auto& all = tools::AllWindows();
    for (std::size_t i = 0; i < all.size(); ++i) {
        QTest::newRow(all[i].program.c_str()) << static_cast<int>(i);
    }
}

// A field is named in the help when its name is, or, for a name built of
// parts ("Right ascension of the primary: minutes", "First Calibration Star:
// Separation: secs of arc"), when every part is: a row of hours, minutes and
// seconds is described once, as a row.
bool Mentions(const QString& help, const QString& name) {
    if (help.contains(name, Qt::CaseInsensitive)) return true;
    const QStringList parts = name.split(": ", Qt::SkipEmptyParts);
    return parts.size() > 1 && std::all_of(parts.begin(), parts.end(), [&](const QString& part) {
               return help.contains(part.trimmed(), Qt::CaseInsensitive);
           });
}

// Units and formats a tooltip may give.
bool GivesUnitOrFormat(const QString& tip) {
    static const QStringList words = {"degree",   "minute",      "second",      "hour",
                                      "year",     "month",       "day",         "millimetre",
                                      "mas/yr",   "°C",          "millibar",    "whole number",
                                      "any text", "Julian date", "without unit"};
    return std::any_of(words.begin(), words.end(),
                       [&](const QString& word) { return tip.contains(word); });
}

QTextBrowser* OpenHelp(qt::FormWindow& window) {
    QTest::keyClick(&window, Qt::Key_F1);
    return qobject_cast<QTextBrowser*>(window.HelpWindow());
}

}  // namespace

class HelpTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(config_.isValid());
        qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
        testing::QuietenOffscreenPlatform();
        qt::InstallLook(*qApp);
    }

    void helpNamesEveryFieldAndTheExampleFigures_data() { AddWindowRows(); }

    void helpNamesEveryFieldAndTheExampleFigures() {
        QFETCH(int, index);
        const tools::WindowEntry& entry = tools::AllWindows().at(index);
        QVERIFY(entry.help);
        QCOMPARE(QString(entry.help->program), QString::fromStdString(entry.program));
        QVERIFY(QString(entry.help->summary).size() > 10);
        testing::TemporaryDataHome home;
        const auto form = entry.make();
        qt::FormWindow window(*form);
        window.SetProgramHelp(*entry.help);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTextBrowser* browser = OpenHelp(window);
        QVERIFY(browser);
        QVERIFY(browser->isVisible());
        QVERIFY(browser->windowTitle().contains(QString::fromStdString(form->Caption())));
        const QString help = browser->toPlainText();
        // DSCALC_SHOW_HELP_FACTS=1 lists the fields with their tooltips and
        // the example's results, as the help is to give them.
        const bool show = qEnvironmentVariableIsSet("DSCALC_SHOW_HELP_FACTS");
        if (show) {
            std::printf("%s\n fields:\n", entry.program.c_str());
            for (const ui::Control* control : form->Controls()) {
                if (control->Kind() != ui::ControlKind::Edit) continue;
                std::printf("  %s | %s\n", ui::NameOf(*control).c_str(), control->Tip().c_str());
            }
        }

        for (const ui::Control* control : form->Controls()) {
            if (control->Kind() != ui::ControlKind::Edit) continue;
            const QString name = QString::fromStdString(ui::NameOf(*control));
            QVERIFY2(Mentions(help, name), qPrintable("the help does not name " + name));
            // Its tooltip, on the real field too.
            const QString tip = QString::fromStdString(control->Tip());
            QVERIFY2(GivesUnitOrFormat(tip), qPrintable(name + " has the tooltip '" + tip + "'"));
            QCOMPARE(window.WidgetFor(*control)->toolTip(), tip);
        }

        // The worked example's figures, as the window shows them.
        entry.example(*form);
        if (show) {
            std::printf(" results:\n");
            for (const ui::Control* control : form->Controls()) {
                if (ui::HoldsValue(*control) && control->Kind() != ui::ControlKind::Edit) {
                    std::string text = control->Text();
                    if (control->Kind() == ui::ControlKind::Memo) {
                        text.clear();
                        for (const auto& line : static_cast<const ui::Memo*>(control)->Lines()) {
                            text += line + " | ";
                        }
                    }
                    std::printf("  %s = %s\n", ui::NameOf(*control).c_str(), text.c_str());
                }
            }
        }
        for (const ui::Control* control : form->Controls()) {
            if (control->Kind() != ui::ControlKind::ResultLabel &&
                control->Kind() != ui::ControlKind::ReadOnlyEdit) {
                continue;
            }
            const QString shown = QString::fromStdString(control->Text()).trimmed();
            if (shown.isEmpty()) continue;
            QVERIFY2(help.contains(shown),
                     qPrintable("the help's example lacks " + shown + " (" +
                                QString::fromStdString(ui::NameOf(*control)) + ")"));
        }

        // Escape closes it; F1 opens the same window again.
        QTest::keyClick(browser, Qt::Key_Escape);
        QVERIFY(!browser->isVisible());
        QCOMPARE(OpenHelp(window), browser);
        QVERIFY(browser->isVisible());
    }

    void aboutNamesProgramVersionLicenceAndHomepage() {
        const tools::WindowEntry& entry = tools::AllWindows().front();
        const auto form = entry.make();
        qt::FormWindow window(*form);
        QVERIFY(window.AboutText().isEmpty());
        QVERIFY(!window.ShowHelp());
        window.SetProgramHelp(*entry.help);
        const QString about = window.AboutText();
        for (const QString& part :
             {QString::fromStdString(form->Caption()),
              QString("%1 (dscalc) %2").arg(entry.help->program, DSCALC_VERSION),
              QString("Licence: ") + entry.help->licence, QString(entry.help->homepage)}) {
            QVERIFY2(about.contains(part), qPrintable(about + "\nlacks " + part));
        }
        QVERIFY(QString(entry.help->homepage).startsWith("https://"));
        QVERIFY(!QString(entry.help->licence).isEmpty());

        // The box itself, from the keyboard-free path the menu item takes.
        QString shown;
        QTimer::singleShot(100, [&shown] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown = box->text();
                box->accept();
            }
        });
        window.ShowAbout();
        QCOMPARE(shown, about);
    }

    void helpWindowFollowsNightVision() {
        const tools::WindowEntry& entry = tools::AllWindows().front();
        const auto form = entry.make();
        qt::FormWindow window(*form);
        window.SetProgramHelp(*entry.help);
        window.ShowCentred();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTextBrowser* browser = OpenHelp(window);
        QVERIFY(browser);
        QVERIFY(QTest::qWaitForWindowExposed(browser));
        QVERIFY(testing::BrightestGreenOrBlue(browser->grab().toImage()) >
                200);  // day: black on white

        // Toggled while the help is open: it turns red at once.
        window.ToggleNightVision();
        QTRY_VERIFY2(
            testing::BrightestGreenOrBlue(browser->grab().toImage()) <= 16,
            qPrintable(QString::number(testing::BrightestGreenOrBlue(browser->grab().toImage()))));
        window.ToggleNightVision();
        QVERIFY(!qt::NightVision());
    }

    void commandLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");  // -1: goes on to open the window
        QTest::addColumn<QString>("out");   // what stdout starts with
        QTest::addColumn<QString>("err");   // what stderr starts with
        const QString usage = "Usage: prog ";
        QTest::newRow("none") << QStringList{} << -1 << ""
                              << "";
        QTest::newRow("--version") << QStringList{"--version"} << 0 << "prog (dscalc) 9.8.7\n"
                                   << "";
        QTest::newRow("--help") << QStringList{"--help"} << 0 << usage << "";
        QTest::newRow("-h") << QStringList{"-h"} << 0 << usage << "";
        QTest::newRow("first wins") << QStringList{"--help", "--nonsense"} << 0 << usage << "";
        QTest::newRow("unknown") << QStringList{"--nonsense"} << 2 << ""
                                 << "prog: unknown option '--nonsense'\nUsage: prog ";
        QTest::newRow("-v") << QStringList{"-v"} << 2 << ""
                            << "prog: unknown option '-v'";
        QTest::newRow("argument") << QStringList{"notes.txt"} << 2 << ""
                                  << "prog: unexpected argument 'notes.txt'";
        QTest::newRow("Qt's options")
            << QStringList{"-platform", "offscreen",         "-reverse",         "--style",
                           "Fusion",    "-stylesheet=a.qss", "-qwindowgeometry", "300x200+0+0"}
            << -1 << ""
            << "";
        // A Qt option's value is taken as its value, not as an option.
        QTest::newRow("value like an option") << QStringList{"-title", "--version"} << -1 << ""
                                              << "";
        QTest::newRow("option without its value") << QStringList{"-platform"} << 2 << ""
                                                  << "prog: unknown option '-platform'";
        QTest::newRow("after Qt's")
            << QStringList{"-platform", "xcb", "--version"} << 0 << "prog (dscalc) "
            << "";
    }

    void commandLine() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        static const ui::ProgramHelp help{"prog", "Reduce a night's measures", "9.8.7",
                                          "MIT",  "https://example.org",       "# prog\n"};
        std::vector<QByteArray> bytes{"prog"};
        for (const QString& a : arguments) bytes.push_back(a.toUtf8());
        std::vector<const char*> argv;
        for (const QByteArray& b : bytes) argv.push_back(b.constData());
        std::ostringstream stdoutText;
        std::ostringstream stderrText;
        const auto done = qt::HandleCommandLine(static_cast<int>(argv.size()), argv.data(), help,
                                                stdoutText, stderrText);
        QCOMPARE(done.value_or(-1), exitCode);
        QVERIFY2(QString::fromStdString(stdoutText.str()).startsWith(out),
                 stdoutText.str().c_str());
        QVERIFY2(QString::fromStdString(stderrText.str()).startsWith(err),
                 stderrText.str().c_str());
        if (out.isEmpty()) QCOMPARE(stdoutText.str(), std::string());
        if (err.isEmpty()) QCOMPARE(stderrText.str(), std::string());
        if (exitCode == 0 && out.startsWith("Usage")) {
            const QString text = QString::fromStdString(stdoutText.str());
            for (const char* part :
                 {"Reduce a night's measures", "--help", "--version", "F1", "man prog"}) {
                QVERIFY2(text.contains(part), qPrintable(text + "\nlacks " + part));
            }
        }
    }

private:
    QTemporaryDir config_;
};

QTEST_MAIN(HelpTest)
#include "help_test.moc"
