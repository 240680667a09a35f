// Every calculator window laid out in the font actually used: controls
// inside their parents, siblings apart, every caption whole.
#include <QAbstractButton>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtTest>

#include "qt/binding.h"
#include "qt/testing/offscreen.h"
#include "tools/build/windows.h"

using namespace dscalc;

namespace {

// Room the window frame may take from the design (outer) size on the
// platforms the calculators run on: borders and a title bar.
constexpr int kFrameWidth = 16;
constexpr int kFrameHeight = 39;

bool Overlap(const ui::Rect& a, const ui::Rect& b) {
    return a.left < b.Right() && b.left < a.Right() && a.top < b.Bottom() && b.top < a.Bottom();
}

// Width the control's caption needs in its own font.
int CaptionWidth(const ui::Control& control, QWidget* widget) {
    const QFontMetrics metrics(widget->font());
    QString text = QString::fromStdString(control.Text());
    if (control.Kind() == ui::ControlKind::Button ||
        control.Kind() == ui::ControlKind::RadioButton ||
        control.Kind() == ui::ControlKind::CheckBox ||
        control.Kind() == ui::ControlKind::GroupBox) {
        text.remove('&');
    }
    const int advance = metrics.horizontalAdvance(text);
    switch (control.Kind()) {
    case ui::ControlKind::Button:
        return advance + 12;
    case ui::ControlKind::GroupBox:
        return advance + 16;
    case ui::ControlKind::RadioButton:
        return advance + widget->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) + 8;
    case ui::ControlKind::CheckBox:
        return advance + widget->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 8;
    default:
        return advance;
    }
}

}  // namespace

class LayoutTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        testing::QuietenOffscreenPlatform();
        qt::InstallLook(*qApp);
    }

    void windows_data() {
        QTest::addColumn<int>("index");
        const auto& all = tools::AllWindows();
        for (std::size_t i = 0; i < all.size(); ++i) {
            QTest::newRow(all[i].program.c_str()) << static_cast<int>(i);
        }
    }

    void windows() {
        QFETCH(int, index);
        auto form = tools::AllWindows().at(index).make();
        qt::FormWindow window(*form);
        window.resize(form->Width(), form->Height());
        window.show();

        // Run at a scale factor, the window really is drawn at that density.
        if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
            QCOMPARE(window.devicePixelRatio(), qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
        }

        const QString family = QFontInfo(window.font()).family();
        QVERIFY2(family == "Liberation Sans" || family.contains("MS Sans Serif"),
                 qPrintable("font in use: " + family));

        for (ui::Control* control : form->Controls()) {
            const ui::Rect& r = control->Geometry();
            const QString where = QString::fromStdString(control->Text()) + " at " +
                                  QString::number(r.left) + "," + QString::number(r.top);
            // Inside its parent: a group box, or the client area the window
            // keeps inside its frame.
            const int parentWidth = control->Parent() ? control->Parent()->Geometry().width
                                                      : form->Width() - kFrameWidth;
            const int parentHeight = control->Parent() ? control->Parent()->Geometry().height
                                                       : form->Height() - kFrameHeight;
            QVERIFY2(
                r.left >= 0 && r.top >= 0 && r.Right() <= parentWidth && r.Bottom() <= parentHeight,
                qPrintable("outside its parent: " + where));
            // Apart from its siblings.
            for (ui::Control* other : form->Controls()) {
                if (other == control || other->Parent() != control->Parent()) continue;
                QVERIFY2(
                    !Overlap(r, other->Geometry()),
                    qPrintable("overlaps " + QString::fromStdString(other->Text()) + ": " + where));
            }
            // Its caption whole.
            QWidget* widget = window.WidgetFor(*control);
            QVERIFY(widget);
            if (control->Kind() != ui::ControlKind::Edit &&
                control->Kind() != ui::ControlKind::Memo &&
                control->Kind() != ui::ControlKind::ReadOnlyEdit) {
                QVERIFY2(CaptionWidth(*control, widget) <= r.width,
                         qPrintable("caption cut: " + where + " needs " +
                                    QString::number(CaptionWidth(*control, widget))));
                QVERIFY2(QFontMetrics(widget->font()).height() <= r.height,
                         qPrintable("caption too tall: " + where));
            }
        }
    }
};

QTEST_MAIN(LayoutTest)
#include "layout_test.moc"
