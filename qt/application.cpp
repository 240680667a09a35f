// The application's start: the command line read before any window, the
// settings file, and a form's window run in the event loop.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>
#include <iostream>
#include <string_view>
#include <utility>

#include "binding.h"
#include "internal.h"
#include "run.h"

namespace dscalc::qt {

QString SettingsFilePath() {
    // GenericConfigLocation is $XDG_CONFIG_HOME (or ~/.config) on Linux and
    // the user's application data folder on Windows and macOS.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath("dscalc/dscalc.conf");
}

bool SavedNightVision() {
    if (!QFileInfo::exists(SettingsFilePath())) return false;
    const QSettings settings(SettingsFilePath(), QSettings::IniFormat);
    return settings.value("night-vision", false).toBool();
}

void SaveNightVision(bool on) {
    QSettings settings(SettingsFilePath(), QSettings::IniFormat);
    settings.setValue("night-vision", on);
}

namespace {

constexpr std::pair<NightBrightness, const char*> kBrightnessNames[] = {
    {NightBrightness::Dim, "dim"},
    {NightBrightness::Standard, "standard"},
    {NightBrightness::Bright, "bright"}};

}  // namespace

NightBrightness SavedNightBrightness() {
    if (!QFileInfo::exists(SettingsFilePath())) return NightBrightness::Standard;
    const QSettings settings(SettingsFilePath(), QSettings::IniFormat);
    const QString saved = settings.value("night-brightness").toString();
    for (const auto& [brightness, name] : kBrightnessNames) {
        if (saved == name) return brightness;
    }
    return NightBrightness::Standard;
}

void SaveNightBrightness(NightBrightness brightness) {
    QSettings settings(SettingsFilePath(), QSettings::IniFormat);
    for (const auto& [level, name] : kBrightnessNames) {
        if (level == brightness) settings.setValue("night-brightness", name);
    }
}

namespace {

// Qt's own command-line options, which QApplication takes out of argv; those
// in the first list take the next argument (or "=value") as their value.
constexpr std::string_view kQtOptionsWithValue[] = {"platform",
                                                    "platformpluginpath",
                                                    "platformtheme",
                                                    "plugin",
                                                    "qwindowgeometry",
                                                    "geometry",
                                                    "qwindowicon",
                                                    "icon",
                                                    "qwindowtitle",
                                                    "title",
                                                    "session",
                                                    "style",
                                                    "stylesheet",
                                                    "display",
                                                    "name",
                                                    "qmljsdebugger"};
constexpr std::string_view kQtFlags[] = {"reverse", "widgetcount", "testability",
                                         "nograb",  "dograb",      "sync"};

bool Among(std::string_view name, const auto& list) {
    return std::find(std::begin(list), std::end(list), name) != std::end(list);
}

void PrintUsage(std::ostream& out, const ui::ProgramHelp& help) {
    out << "Usage: " << help.program << " [OPTION]\n"
        << help.summary << ".\n\n"
        << "Opens the calculator's window. Press F1 in it for the help, or see the\n"
        << "manual page: man " << help.program << "\n\n"
        << "Options:\n"
        << "  -h, --help     print this help and exit\n"
        << "      --version  print the version and exit\n"
        << "Qt's own options, such as -platform NAME or -style NAME, are passed on.\n";
}

}  // namespace

std::optional<int> HandleCommandLine(int argc, const char* const* argv, const ui::ProgramHelp& help,
                                     std::ostream& out, std::ostream& err) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            PrintUsage(out, help);
            return 0;
        }
        if (arg == "--version") {
            out << help.program << " (dscalc) " << help.version << "\n";
            return 0;
        }
        // Qt reads "-style" and "--style" alike, and "-style=fusion".
        std::string_view name = arg;
        if (name.starts_with("--"))
            name.remove_prefix(2);
        else if (name.starts_with('-'))
            name.remove_prefix(1);
        const bool option = arg.size() > 1 && arg.starts_with('-');
        const auto equals = name.find('=');
        if (option && equals != std::string_view::npos &&
            Among(name.substr(0, equals), kQtOptionsWithValue)) {
            continue;
        }
        if (option && Among(name, kQtOptionsWithValue) && i + 1 < argc) {
            ++i;
            continue;
        }
        if (option && Among(name, kQtFlags)) continue;
        // The process serial number older macOS Finders pass to a bundle.
        if (name.starts_with("psn_")) continue;
        if (option) {
            err << help.program << ": unknown option '" << arg << "'\n";
        } else {
            err << help.program << ": unexpected argument '" << arg << "'\n";
        }
        PrintUsage(err, help);
        return 2;
    }
    return std::nullopt;
}

int RunForm(QApplication& app, ui::Form& form, const ui::ProgramHelp* help) {
    // The icon and desktop entry installed with the program share its id.
    const QString id = QString(DSCALC_ID_PREFIX ".") + ToQ(form.ProgramTitle());
    QGuiApplication::setDesktopFileName(id);
    app.setWindowIcon(QIcon::fromTheme(id));
    form.SetProgramName(
        QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString());
    QtDialogs dialogs;
    ui::DialogsInstaller installed(dialogs);
    QtRenderer renderer;
    ui::RendererInstaller drawings(renderer);
    FormWindow window(form);
    if (help) window.SetProgramHelp(*help);
    window.ShowCentred();
    return app.exec();
}

int RunApplication(int argc, char** argv, const ui::ProgramHelp& help,
                   const std::function<std::unique_ptr<ui::Form>()>& make) {
    // Before QApplication, which needs a display: --help and --version work
    // without one.
    if (const auto done = HandleCommandLine(argc, argv, help, std::cout, std::cerr)) return *done;
    QApplication app(argc, argv);
    InstallLook(app);
    // A form may show a box while it is made (a data file it opens on that
    // does not read), before its window exists.
    QtDialogs dialogs;
    ui::DialogsInstaller installed(dialogs);
    const std::unique_ptr<ui::Form> form = make();
    return RunForm(app, *form, &help);
}

}  // namespace dscalc::qt
