// The day look's group box frame: drawn in pieces (so that no fill is large
// enough for Qt to hand it to its threads), it must give every pixel that one
// smoothed rounded rectangle gives, whatever the box's size and the widgets
// that cut its clip into pieces.
#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <utility>
#include <vector>

#include "qt/binding.h"
#include "qt/testing/offscreen.h"

using namespace dscalc;

class LookTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        testing::QuietenOffscreenPlatform();
        qt::InstallLook(*qApp);
    }

    void aGroupBoxFrameInPiecesIsTheFrameInOneFill_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("children");
        // Too small to cut, just large enough, and the sizes of real boxes.
        QTest::newRow("8 x 12, one piece") << QSize(8, 12) << 0;
        QTest::newRow("9 x 13, the smallest cut") << QSize(9, 13) << 0;
        QTest::newRow("361 x 232") << QSize(361, 232) << 0;
        // Taller than any band and any filled run of a side.
        QTest::newRow("61 x 700") << QSize(61, 700) << 0;
        QTest::newRow("900 x 41") << QSize(900, 41) << 0;
        // Opaque widgets inside cut each row of the clip into pieces.
        QTest::newRow("361 x 232, 6 widgets across") << QSize(361, 232) << 6;
        QTest::newRow("200 x 500, 30 widgets across") << QSize(200, 500) << 30;
    }

    void aGroupBoxFrameInPiecesIsTheFrameInOneFill() {
        QFETCH(QSize, size);
        QFETCH(int, children);
        const QColor window(240, 240, 240);
        const QColor opaque(200, 220, 240);
        QPalette palette;
        palette.setColor(QPalette::Window, window);

        QGroupBox box;  // no title: the frame starts 4 pixels down
        box.setPalette(palette);
        box.resize(size);
        std::vector<QRect> covered;
        for (int i = 0; i < children; ++i) {
            // Narrow widgets side by side, each a little lower than the last.
            const QRect rect(4 + i * (size.width() - 8) / children, 10 + i * 3,
                             std::max(1, (size.width() - 8) / children - 2), size.height() / 2);
            auto* child = new QWidget(&box);
            QPalette filled;
            filled.setColor(QPalette::Window, opaque);
            child->setPalette(filled);
            child->setAutoFillBackground(true);
            child->setGeometry(rect);
            covered.push_back(rect);
        }
        QImage drawn(size, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::white);
        box.render(&drawn);

        QImage expected(size, QImage::Format_ARGB32_Premultiplied);
        expected.fill(window);
        {
            QPainter painter(&expected);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QColor(0, 0, 0, 40));
            painter.setBrush(QColor(0, 0, 0, 8));
            painter.drawRoundedRect(
                QRectF(0, 4, size.width(), size.height() - 4).adjusted(0.5, 0.5, -0.5, -0.5), 2.0,
                2.0);
            for (const QRect& rect : covered) painter.fillRect(rect, opaque);
        }
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                if (drawn.pixel(x, y) != expected.pixel(x, y)) {
                    QFAIL(qPrintable(QString("pixel (%1, %2) is %3, one fill gives %4")
                                         .arg(x)
                                         .arg(y)
                                         .arg(drawn.pixel(x, y), 8, 16)
                                         .arg(expected.pixel(x, y), 8, 16)));
                }
            }
        }
    }
};

namespace {

// WCAG 2's contrast of two colours: (L1 + 0.05) / (L2 + 0.05) of their
// relative luminances.
double Luminance(const QColor& colour) {
    const auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}
double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

// Night vision's brightness: each level red only; at Standard and Bright,
// text and disabled text stand at least 3:1 from their backgrounds; Dim is
// dimmer than Standard and Bright brighter; the choice is remembered.
class NightBrightnessTest : public QObject {
    Q_OBJECT

private slots:
    void levelsAreRedOnlyAndReadable() {
        // The settings this saves in a folder of their own.
        QTemporaryDir config;
        const QByteArray before = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        qt::InstallLook(*qApp);
        qt::SetNightVision(true);
        std::vector<int> texts;
        for (const auto level : {qt::NightBrightness::Dim, qt::NightBrightness::Standard,
                                 qt::NightBrightness::Bright}) {
            qt::SetNightBrightness(level);
            const QPalette p = QApplication::palette();
            for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                              QPalette::Window, QPalette::Button, QPalette::Base}) {
                for (auto group : {QPalette::Active, QPalette::Disabled}) {
                    QCOMPARE(p.color(group, role).green(), 0);
                    QCOMPARE(p.color(group, role).blue(), 0);
                }
            }
            texts.push_back(p.color(QPalette::WindowText).red());
            if (level == qt::NightBrightness::Dim) continue;
            for (auto [text, background] : {std::pair{QPalette::WindowText, QPalette::Window},
                                            std::pair{QPalette::ButtonText, QPalette::Button},
                                            std::pair{QPalette::Text, QPalette::Base}}) {
                for (auto group : {QPalette::Active, QPalette::Disabled}) {
                    const double contrast =
                        Contrast(p.color(group, text), p.color(group, background));
                    QVERIFY2(contrast >= 3.0, qPrintable(QString::number(contrast)));
                }
            }
            QVERIFY(p.color(QPalette::Disabled, QPalette::ButtonText).red() <
                    p.color(QPalette::Active, QPalette::ButtonText).red());
        }
        QVERIFY(texts[0] < texts[1] && texts[1] < texts[2]);
        qt::SaveNightBrightness(qt::NightBrightness::Bright);
        QCOMPARE(qt::SavedNightBrightness(), qt::NightBrightness::Bright);
        qt::SaveNightBrightness(qt::NightBrightness::Dim);
        QCOMPARE(qt::SavedNightBrightness(), qt::NightBrightness::Dim);
        qt::SetNightBrightness(qt::NightBrightness::Standard);
        qt::SetNightVision(false);
        qputenv("XDG_CONFIG_HOME", before);
    }
};

int RunLookTest(int argc, char** argv) {
    LookTest test;
    NightBrightnessTest brightness;
    return QTest::qExec(&test, argc, argv) + QTest::qExec(&brightness, argc, argv);
}

#include "look_test.moc"
