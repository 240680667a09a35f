// Renders calculator windows to PNG files without a display:
//   screenshot [--night] [--empty] [--width N] [--height N] <program>|all <folder>
// writes <folder>/<program>.png at the window's design size (N pixels wide
// or high with --width or --height, for a window that grows), after the
// program's worked example (fields typed, prompts answered, the button
// clicked) unless --empty; --night draws it in night vision. The example's
// data files go to a private folder, never the observer's; that folder
// stands in for the home directory, so that a data file's path, where a
// window shows one, reads as an observer's does (~/.local/share/dscalc/...)
// on every run.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QPixmap>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/datafiles.h"
#include "qt/binding.h"
#include "tools/build/windows.h"

int main(int argc, char** argv) {
    bool night = false, empty = false;
    int width = 0, height = 0;
    int first = 1;
    for (; first < argc && argv[first][0] == '-'; ++first) {
        const std::string option = argv[first];
        if (option == "--night") {
            night = true;
        } else if (option == "--empty") {
            empty = true;
        } else if (option == "--width" && first + 1 < argc) {
            width = std::atoi(argv[++first]);
        } else if (option == "--height" && first + 1 < argc) {
            height = std::atoi(argv[++first]);
        } else {
            break;
        }
    }
    if (argc - first != 2) {
        std::fprintf(stderr,
                     "usage: screenshot [--night] [--empty] [--width N] [--height N] "
                     "<program>|all <folder>\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    dscalc::qt::InstallLook(app);
    dscalc::qt::SetNightVision(night);
    // The examples' data files go into a home of one fixed path, emptied
    // before and after: a window that shows the end of a data file's path
    // (the frames' file) lays its text out the same on every run, so the
    // screenshots compare pixel for pixel. (A random temporary name shifts
    // the visible end by fractions of a pixel.) Runs at the same time take
    // turns through the lock.
    const QString top = QDir::tempPath() + "/dscalc-screenshot-" + qgetenv("USER");
    QLockFile lock(top + ".lock");
    lock.setStaleLockTime(0);
    if (!lock.lock()) {
        std::fprintf(stderr, "screenshot: cannot lock %s.lock\n", qPrintable(top));
        return 1;
    }
    const QString home = top + "/home/observer";
    QDir(top).removeRecursively();
    if (!QDir().mkpath(home)) {
        std::fprintf(stderr, "screenshot: cannot create %s\n", qPrintable(home));
        return 1;
    }
    struct Emptied {
        QString folder;
        ~Emptied() { QDir(folder).removeRecursively(); }
    } emptied{top};
    // Set once the look is installed, so that the fonts are found as before.
    qputenv("HOME", QFile::encodeName(home));
    dscalc::SetDataDirectoryForTesting(home.toStdString() + "/.local/share/dscalc");
    const std::string wanted = argv[first];
    const QDir folder(QString::fromLocal8Bit(argv[first + 1]));
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "screenshot: cannot create %s\n", argv[2]);
        return 1;
    }
    int written = 0;
    for (const auto& entry : dscalc::tools::AllWindows()) {
        if (wanted != "all" && wanted != entry.program) continue;
        auto form = entry.make();
        if (!empty) entry.example(*form);
        dscalc::qt::FormWindow window(*form);
        // The window comes at its design size, its menu bar included.
        if (width > 0 || height > 0) {
            window.resize(width > 0 ? width : window.width(), height > 0 ? height : window.height());
        }
        window.show();
        const QString file = folder.filePath(QString::fromStdString(entry.program) + ".png");
        if (!window.grab().save(file, "PNG")) {
            std::fprintf(stderr, "screenshot: cannot write %s\n", qPrintable(file));
            return 1;
        }
        std::printf("%s\n", qPrintable(file));
        ++written;
    }
    if (written == 0) {
        std::fprintf(stderr, "screenshot: no window called %s\n", wanted.c_str());
        return 2;
    }
    return 0;
}
