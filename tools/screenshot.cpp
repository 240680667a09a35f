// Renders calculator windows to PNG files without a display:
//   screenshot <program>|all <folder>
// writes <folder>/<program>.png at the window's design size.
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/qt/binding.h"
#include "windows.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: screenshot <program>|all <folder>\n");
        // Exit code 2 marks a usage error, as does an unknown program name below; 1 marks a folder
        // or file that could not be made.
        return 2;
    }
    // The offscreen platform must be chosen before QApplication is built so windows render with no
    // display; a platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    dscalc::qt::InstallLook(app);
    const std::string wanted = argv[1];
    const QDir folder(QString::fromLocal8Bit(argv[2]));
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "screenshot: cannot create %s\n", argv[2]);
        return 1;
    }
    int written = 0;
    for (const auto& entry : dscalc::tools::AllWindows()) {
        // "all" renders every entry; any other word renders only entries whose program name equals
        // it exactly.
        if (wanted != "all" && wanted != entry.program) continue;
        auto form = entry.make();
        dscalc::qt::FormWindow window(*form);
        // Sizing to the form's design width and height before grab() gives the PNG that size.
        window.resize(form->Width(), form->Height());
        window.show();
        const QString file = folder.filePath(QString::fromStdString(entry.program) + ".png");
        if (!window.grab().save(file, "PNG")) {
            std::fprintf(stderr, "screenshot: cannot write %s\n", qPrintable(file));
            return 1;
        }
        std::printf("%s\n", qPrintable(file));
        ++written;
    }
    // Zero files written means no entry matched the name.
    if (written == 0) {
        std::fprintf(stderr, "screenshot: no window called %s\n", wanted.c_str());
        return 2;
    }
    return 0;
}
