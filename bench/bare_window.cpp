// The yardstick of the start-up benchmark: a bare Qt window with one label,
// at the size given on the command line (a calculator's design size), with
// nothing of dscalc in it.
//
//     bare_window <width> <height>
#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstdlib>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int width = argc > 2 ? std::atoi(argv[1]) : 400;
    const int height = argc > 2 ? std::atoi(argv[2]) : 300;
    QWidget window;
    window.setWindowTitle("Bare window");
    window.resize(width, height);
    QLabel label("A bare window", &window);
    label.move(8, 8);
    window.show();
    return app.exec();
}
