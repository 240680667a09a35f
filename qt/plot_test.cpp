// The Qt binding's plot: painted, named for a screen reader, exported.
#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest>

#include "common/faults.h"
#include "common/ui/dialogs.h"
#include "qt/binding.h"
#include "qt/testing/binding_probes.h"
#include "qt/testing/dialog_driver.h"
#include "qt/testing/night_vision.h"
#include "qt/testing/offscreen.h"

using namespace dscalc;
using namespace dscalc::testing;

class PlotTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        testing::QuietenOffscreenPlatform();
        qt::InstallLook(*qApp);
    }

    // A plot: north up and east to the left, every dot drawn in the dots'
    // colour, read by a screen reader as a named and described picture, in
    // reds alone at night, and made into PNG and SVG images.
    void aPlotIsPaintedNamedAndExported() {
        class TfrmPlot : public ui::Form {
        public:
            TfrmPlot() : ui::Form("probe", "Plot", 340, 320, 13) {
                pltSky.SetName("Apparent orbit of probe");
            }
            ui::Plot pltSky{*this, {10, 10, 300, 280}};
        };
        TfrmPlot form;
        qt::FormWindow window(form);
        window.ShowCentred();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget* widget = window.WidgetFor(form.pltSky);
        QVERIFY(widget);

        // The orbit of one second of arc with one dot on it; where the dot
        // shows, against the primary at the centre of the circle.
        const auto drawingWithDot = [](ui::SkyPoint dot) {
            ui::Drawing d;
            ui::Polyline circle;
            for (int k = 0; k < 72; ++k)
                circle.points.push_back({std::cos(k * 0.0872664626), std::sin(k * 0.0872664626)});
            circle.closed = true;
            d.polylines.push_back(circle);
            d.lines.push_back({{-1, 0}, {1, 0}, ui::Stroke::Dashed, "\u03a9"});
            d.marks.push_back({{0, 0}, ui::MarkKind::Primary, ""});
            d.marks.push_back({{1, 0}, ui::MarkKind::Periastron, "P"});
            d.arrows.push_back({{0, 1}, {0.3, 0.95}});
            d.dots.push_back({dot, "2025.0"});
            return d;
        };
        const auto dotCentre = [&]() {
            const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
            double x = 0, y = 0;
            int count = 0;
            for (int row = 0; row < image.height(); ++row) {
                for (int column = 0; column < image.width(); ++column) {
                    const QColor c = image.pixelColor(column, row);
                    if (c.blue() > c.red() + 80 && c.blue() > c.green() + 40) {
                        x += column;
                        y += row;
                        ++count;
                    }
                }
            }
            return count
                       ? QPointF(x / count - image.width() / 2.0, y / count - image.height() / 2.0)
                       : QPointF(1e9, 1e9);
        };
        form.pltSky.SetDrawing(drawingWithDot({1, 0}), "a dot north");
        QPointF at = dotCentre();
        QVERIFY2(at.y() < -60 && std::abs(at.x()) < 6,
                 qPrintable(QString("north dot at %1, %2").arg(at.x()).arg(at.y())));
        form.pltSky.SetDrawing(drawingWithDot({0, 1}), "a dot east");
        at = dotCentre();
        QVERIFY2(at.x() < -60 && std::abs(at.y()) < 6,
                 qPrintable(QString("east dot at %1, %2").arg(at.x()).arg(at.y())));

        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(node);
        QCOMPARE(node->role(), QAccessible::Graphic);
        QCOMPARE(node->text(QAccessible::Name), QString("Apparent orbit of probe"));
        QCOMPARE(node->text(QAccessible::Description), QString("a dot east"));
        QVERIFY(widget->focusPolicy() & Qt::TabFocus);

        // At night: reds on black, the dots too.
        qt::SetNightVision(true);
        window.Recolour();
        QTRY_VERIFY(testing::BrightestGreenOrBlue(widget->grab().toImage()) <= 16);
        qt::SetNightVision(false);
        window.Recolour();

        // A message in place of a figure, and images of either kind.
        ui::Drawing said;
        said.message = "No orbit drawn: 'x' is not a valid number.";
        form.pltSky.SetDrawing(said, said.message);
        QVERIFY(!widget->grab().isNull());
        qt::QtRenderer renderer;
        const ui::ImageBytes png = renderer.Render(drawingWithDot({0.5, 0.5}), "Orbit", "A circle",
                                                   400, 300, ui::ImageFormat::Png);
        QVERIFY(png.Ok());
        const QImage image = QImage::fromData(QByteArray::fromStdString(png.bytes), "PNG");
        QCOMPARE(image.size(), QSize(800, 600));                    // twice the pixels, for print
        QCOMPARE(image.pixelColor(3, 300), QColor(255, 255, 255));  // printed on white
        const ui::ImageBytes svg = renderer.Render(drawingWithDot({0.5, 0.5}), "Orbit & co",
                                                   "A circle", 400, 300, ui::ImageFormat::Svg);
        QVERIFY(svg.Ok());
        const QByteArray bytes = QByteArray::fromStdString(svg.bytes);
        QVERIFY(bytes.contains("<title>Orbit &amp; co</title>"));
        QVERIFY(QSvgRenderer(bytes).isValid());
    }
};

int RunPlotTest(int argc, char** argv) {
    PlotTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "plot_test.moc"
