// The look every calculator shares: the style, the fonts, the day palette
// and night vision's dim reds (the palette, the caret, the focus frame and
// the error box's icon drawn in them), and the one-line field.
#include <QApplication>
#include <QFontDatabase>
#include <QGroupBox>
#include <QIconEngine>
#include <QKeyEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>
#include <QToolTip>
#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "binding.h"
#include "internal.h"

namespace dscalc::qt {

namespace {

// Whether the application is in night vision (dim red on black), and how
// bright its reds are.
bool nightVision = false;
NightBrightness nightBrightness = NightBrightness::Standard;

// Reds on black: no green or blue at all, so nothing on the screen spoils
// the dark adaptation of the observer's eye. The levels of red (0 to 255) of
// each brightness: the text, the captions (group captions, marked labels,
// caret, focus frame) and disabled text.
struct NightReds {
    int text;
    int caption;
    int disabled;
};

// Contrast against black, by the relative luminance of sRGB (WCAG 2):
// (L + 0.05) / 0.05, L = 0.2126 of the linear red. Standard: text 215 is
// 4.0:1 and disabled text 186 is 3.1:1, the least that reads as text; bright:
// 5.2:1 and 3.6:1. Dim is the observer's choice of the eye's adaptation over
// contrast: text 150 is 2.3:1, disabled 112 1.7:1.
NightReds RedsOf(NightBrightness brightness) {
    switch (brightness) {
    case NightBrightness::Dim:
        return {150, 170, 112};
    case NightBrightness::Bright:
        return {255, 255, 200};
    case NightBrightness::Standard:
        break;
    }
    return {215, 235, 186};
}

QColor NightCaption() { return QColor(RedsOf(nightBrightness).caption, 0, 0); }

// An icon of the style made only when it is first drawn or measured. The
// menu bar asks for the icon of its overflow button as it is made, and
// reading that icon's image loads every image-format plugin (and Qt SVG with
// one of them) before the first frame, for a button that shows only when the
// menus do not fit across the window.
class DeferredIcon : public QIconEngine {
public:
    explicit DeferredIcon(std::function<QIcon()> make) : make_(std::move(make)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return Icon().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }
    QString key() const override { return "dscalc-deferred"; }
    QIconEngine* clone() const override { return new DeferredIcon(make_); }

private:
    const QIcon& Icon() {
        if (!icon_) icon_ = make_();
        return *icon_;
    }

    std::function<QIcon()> make_;
    std::optional<QIcon> icon_;
};

// Plain OK and Cancel buttons, without the icons some platforms add.
class CalculatorStyle : public QProxyStyle {
public:
    CalculatorStyle() = default;
    explicit CalculatorStyle(const QString& base) : QProxyStyle(base) {}
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (option || (icon != SP_ToolBarHorizontalExtensionButton &&
                       icon != SP_ToolBarVerticalExtensionButton)) {
            return QProxyStyle::standardIcon(icon, option, widget);
        }
        // Made by this style while it is the application's, else by the one
        // that took its place (night vision changes the style).
        const QPointer<const CalculatorStyle> self(this);
        return QIcon(new DeferredIcon([self, icon] {
            return self ? self->QProxyStyle::standardIcon(icon, nullptr, nullptr)
                        : QApplication::style()->standardIcon(icon);
        }));
    }
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        // Qt draws the text cursor by inverting what is under it, which on
        // a dark red field is a bright cyan line; at night the fields draw
        // a red one of their own instead (NightCaret).
        if (metric == PM_TextCursorWidth && nightVision) return 0;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
    // The day style draws a group box's frame from an image, and reading that
    // image loads every image-format plugin while the window first comes up
    // (some 6 % of the work to the first frame). The same light rounded
    // frame, drawn: a faint fill inside a rounded line, smoothed.
    //
    // It is drawn in pieces. Qt's raster engine hands a fill of more than
    // about 96 spans to a pool of threads, and the frame of a group box,
    // clipped around the widgets in it, is many more: starting the threads
    // and waking them for every fill put the first frame some 10 ms later.
    // The fill goes in bands of rows, each as many as keep its spans under
    // that; the line's corners go each in a square of its own; its straight
    // sides, which the line covers wholly a pixel wide, are filled as such.
    // A piece away from a corner draws a smaller rounded rectangle whose
    // corners lie outside it, so that no piece rasterizes the whole frame,
    // and every pixel is the one a single fill would give.
    void DrawGroupBoxFrame(const QStyleOption* option, QPainter* painter,
                           const QWidget* widget) const {
        constexpr int kTopMargin = 4;
        int top = kTopMargin;
        const auto* box = qobject_cast<const QGroupBox*>(widget);
        if (!box || box->isCheckable() || !box->title().isEmpty()) {
            top += std::max(pixelMetric(PM_ExclusiveIndicatorHeight, option, widget),
                            option->fontMetrics.height());
        }
        const QRect area = option->rect.adjusted(0, top, 0, 0);
        const QRectF frame = QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5);
        const QColor line(0, 0, 0, 40);
        const QColor inside(0, 0, 0, 8);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // The part of the frame within `piece`, its corners where they are.
        const auto drawWithin = [&](const QRect& piece) {
            QRectF shape = frame;
            if (piece.left() > area.left()) shape.setLeft(piece.left() - kCorner);
            if (piece.right() < area.right()) shape.setRight(piece.right() + 1 + kCorner);
            if (piece.top() > area.top()) shape.setTop(piece.top() - kCorner);
            if (piece.bottom() < area.bottom()) shape.setBottom(piece.bottom() + 1 + kCorner);
            painter->save();
            painter->setClipRect(piece, Qt::IntersectClip);
            painter->drawRoundedRect(shape, 2.0, 2.0);
            painter->restore();
        };
        if (area.width() <= 2 * kCorner || area.height() <= 2 * kCorner) {
            painter->setPen(line);
            painter->setBrush(inside);
            painter->drawRoundedRect(frame, 2.0, 2.0);
            painter->restore();
            return;
        }
        painter->setPen(Qt::NoPen);
        painter->setBrush(inside);
        for (const auto& [first, last] : FillBands(*painter, area)) {
            drawWithin(QRect(area.left(), first, area.width(), last - first + 1));
        }
        painter->setPen(line);
        painter->setBrush(Qt::NoBrush);
        const int right = area.right() + 1 - kCorner;
        const int bottom = area.bottom() + 1 - kCorner;
        for (const QPoint corner : {area.topLeft(), QPoint(right, area.top()),
                                    QPoint(area.left(), bottom), QPoint(right, bottom)}) {
            drawWithin(QRect(corner, QSize(kCorner, kCorner)));
        }
        const int across = area.width() - 2 * kCorner;
        painter->fillRect(QRect(area.left() + kCorner, area.top(), across, 1), line);
        painter->fillRect(QRect(area.left() + kCorner, area.bottom(), across, 1), line);
        for (int y = area.top() + kCorner; y < bottom; y += kSideRows) {
            const int rows = std::min(kSideRows, bottom - y);
            painter->fillRect(QRect(area.left(), y, 1, rows), line);
            painter->fillRect(QRect(area.right(), y, 1, rows), line);
        }
        painter->restore();
    }

    // The side of a square that holds a rounded corner of the frame and its
    // smoothed edge.
    static constexpr int kCorner = 4;
    // Rows of a side filled at once: a span each.
    static constexpr int kSideRows = 64;

    // The first and last rows of each band of the fill of `area`, in the
    // painter's coordinates. A row costs a span for each piece of the clip
    // across it, and up to three more for the fill's smoothed sides and its
    // inside; a row the clip hides costs nothing. No band ends within a
    // corner.
    static std::vector<std::pair<int, int>> FillBands(const QPainter& painter, const QRect& area) {
        constexpr int kSpansPerBand = 90;
        constexpr int kFillSpans = 3;
        const int rows = area.height();
        std::vector<int> pieces(static_cast<std::size_t>(rows), 1);
        const QTransform& toDevice = painter.deviceTransform();
        const QPaintEngine* engine = painter.paintEngine();
        if (engine && !engine->systemClip().isEmpty() &&
            toDevice.type() <= QTransform::TxTranslate) {
            std::fill(pieces.begin(), pieces.end(), 0);
            const QPoint offset(qRound(toDevice.dx()), qRound(toDevice.dy()));
            for (const QRect& piece : engine->systemClip().translated(-offset)) {
                const QRect within = piece & area;
                for (int y = within.top(); y <= within.bottom(); ++y) ++pieces[y - area.top()];
            }
        }
        std::vector<std::pair<int, int>> bands;
        int first = 0;
        int spans = 0;
        for (int row = 0; row < rows; ++row) {
            const int cost = pieces[row] ? pieces[row] + kFillSpans : 0;
            const bool mayEnd = row - first >= kCorner && rows - row >= kCorner;
            if (spans + cost > kSpansPerBand && mayEnd) {
                bands.emplace_back(area.top() + first, area.top() + row - 1);
                first = row;
                spans = 0;
            }
            spans += cost;
        }
        bands.emplace_back(area.top() + first, area.bottom());
        return bands;
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element == PE_FrameGroupBox && !nightVision) {
            DrawGroupBoxFrame(option, painter, widget);
            return;
        }
        // The focus frame is dotted in black or white, whichever stands out
        // from the background: at night a dotted red instead.
        if (element == PE_FrameFocusRect && nightVision) {
            painter->save();
            painter->setPen(QPen(NightCaption(), 1, Qt::DotLine));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
            painter->restore();
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

QPalette NightPalette() {
    QPalette p;
    const auto set = [&p](QPalette::ColorRole role, QColor color) {
        p.setColor(QPalette::All, role, color);
    };
    const NightReds reds = RedsOf(nightBrightness);
    const QColor text(reds.text, 0, 0);
    set(QPalette::Window, QColor(0, 0, 0));
    set(QPalette::WindowText, text);
    set(QPalette::Base, QColor(16, 0, 0));
    set(QPalette::AlternateBase, QColor(24, 0, 0));
    set(QPalette::Text, text);
    // Buttons black, their bevels in the lines below: disabled text on a
    // lit face would not reach 3:1.
    set(QPalette::Button, QColor(0, 0, 0));
    set(QPalette::ButtonText, text);
    set(QPalette::BrightText, QColor(reds.caption, 0, 0));
    set(QPalette::Light, QColor(72, 0, 0));
    set(QPalette::Midlight, QColor(56, 0, 0));
    set(QPalette::Mid, QColor(40, 0, 0));
    set(QPalette::Dark, QColor(24, 0, 0));
    set(QPalette::Shadow, QColor(0, 0, 0));
    set(QPalette::Highlight, QColor(96, 0, 0));
    set(QPalette::HighlightedText, QColor(std::min(255, reds.text + 30), 0, 0));
    set(QPalette::PlaceholderText, QColor(80, 0, 0));
    set(QPalette::ToolTipBase, QColor(24, 0, 0));
    set(QPalette::ToolTipText, text);
    set(QPalette::Link, text);
    set(QPalette::LinkVisited, text);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(QPalette::Disabled, role, QColor(reds.disabled, 0, 0));
    }
    // Qt draws disabled text in the style's etched look with Light below it;
    // at night that second copy would blur the letters.
    p.setColor(QPalette::Disabled, QPalette::Light, QColor(0, 0, 0));
    return p;
}

// The frame drawn around the control that has the keyboard focus, in every
// window alike: fields, tables, columns and results show the focus as
// clearly as buttons do. A widget of its own over the window's controls,
// which no click meets and no screen reader reads.
class FocusFrame : public QWidget {
public:
    explicit FocusFrame(QWidget* window) : QWidget(window) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        HideFromScreenReaders(this);
        hide();
        connect(qApp, &QApplication::focusChanged, this,
                [this](QWidget*, QWidget* now) { Follow(now); });
    }

    QWidget* Around() const { return around_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QColor colour = nightVision ? NightCaption() : QColor(0, 90, 200);
        painter.setPen(QPen(colour, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == around_ &&
            (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
             event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
            Place();
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    void Follow(QWidget* now) {
        if (around_) around_->removeEventFilter(this);
        around_ = nullptr;
        // A frame around a control of this window only, and not around the
        // window itself.
        if (now && now != parentWidget() && now->window() == parentWidget()) {
            around_ = now;
            around_->installEventFilter(this);
        }
        Place();
    }

    void Place() {
        if (!around_ || !around_->isVisible()) {
            hide();
            return;
        }
        constexpr int kMargin = 2;  // the frame's width, outside the control
        const QRect inWindow(around_->mapTo(parentWidget(), QPoint(0, 0)), around_->size());
        setGeometry(inWindow.adjusted(-kMargin, -kMargin, kMargin, kMargin));
        raise();
        show();
        update();
    }

    QPointer<QWidget> around_;
};

}  // namespace

// The text cursor at night: a red line where Qt would have drawn its own.
void NightCaret(QWidget* field, QRect cursor) {
    if (!nightVision || !field->hasFocus()) return;
    QPainter painter(field);
    painter.fillRect(QRect(cursor.center().x(), cursor.top(), 1, cursor.height()), NightCaption());
}

// A window's shortcut (Ctrl+E, Export) works while the cursor is in a
// field: the field keeps only the keys of its own editing (copy, paste,
// undo, select all...), which it would otherwise take for itself (Ctrl+E
// moves to the end of the line).
bool Field::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence typed(key->keyCombination());
        const bool editing = key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Cut) ||
                             key->matches(QKeySequence::Paste) ||
                             key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
                             key->matches(QKeySequence::SelectAll) ||
                             !(key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier));
        if (!editing && WindowHasShortcut(typed)) {
            event->ignore();
            return true;
        }
    }
    return QLineEdit::event(event);
}

bool Field::WindowHasShortcut(const QKeySequence& typed) const {
    const QWidget* top = window();
    if (!top) return false;
    for (const QAction* action : top->findChildren<QAction*>()) {
        if (action->isEnabled() && action->shortcuts().contains(typed)) return true;
    }
    for (const QAction* action : top->actions()) {
        if (action->isEnabled() && action->shortcuts().contains(typed)) return true;
    }
    return false;
}

void Field::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    if (!isReadOnly()) NightCaret(this, cursorRect());
}

QColor ColorOf(ui::TextColor color) {
    switch (color) {
    case ui::TextColor::Blue:
        return nightVision ? NightCaption() : QColor(0, 0, 255);
    case ui::TextColor::MenuText:
        return QApplication::palette().color(QPalette::Text);
    case ui::TextColor::Magenta:
        return nightVision ? NightCaption() : QColor(255, 0, 255);
    case ui::TextColor::WindowText:
        break;
    }
    return QApplication::palette().color(QPalette::WindowText);
}

// The stop icon of the error box in shades of red for night vision.
QPixmap Reddened(const QPixmap& pixmap) {
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int level = std::max({qRed(line[x]), qGreen(line[x]), qBlue(line[x])});
            line[x] = qRgba(level * 200 / 255, 0, 0, qAlpha(line[x]));
        }
    }
    return QPixmap::fromImage(image);
}

namespace {

// The families of CalculatorFont that the system has, in their order. A
// family that is not installed costs a font look-up for every size and
// weight a window uses before Qt goes on to the next; the list is read once
// the application's font database can be asked. The installed families are
// read as one list: QFontDatabase::hasFamily runs fontconfig's alias
// substitution for each name asked, some 3 % of a window's work to its
// first frame.
QStringList CalculatorFamilies() {
    const QStringList wanted{"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans"};
    if (!qApp) return wanted;
    static const QStringList present = [&wanted] {
        const QStringList installed = QFontDatabase::families();
        QStringList found;
        for (const QString& family : wanted) {
            if (installed.contains(family, Qt::CaseInsensitive)) found << family;
        }
        return found.isEmpty() ? wanted : found;
    }();
    return present;
}

}  // namespace

QFont CalculatorFont(int pixels, bool bold) {
    QFont font;
    font.setFamilies(CalculatorFamilies());
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

void InstallLook(QApplication& app) {
    app.setStyle(new CalculatorStyle);
    app.setFont(CalculatorFont(13));
    nightBrightness = SavedNightBrightness();
    SetNightVision(SavedNightVision());
}

bool NightVision() { return nightVision; }

NightBrightness GetNightBrightness() { return nightBrightness; }

void SetNightBrightness(NightBrightness brightness) {
    nightBrightness = brightness;
    if (nightVision) QApplication::setPalette(NightPalette());
}

QWidget* AddFocusFrame(QWidget* window) { return new FocusFrame(window); }

QWidget* FramedWidget(const QWidget* frame) {
    if (const auto* focus = dynamic_cast<const FocusFrame*>(frame)) return focus->Around();
    return nullptr;
}

void SetNightVision(bool on) {
    const bool changed = on != nightVision;
    nightVision = on;
    // The day style lights bevels with white and greys of its own; the plain
    // "Windows" style draws with the palette alone, so at night every pixel
    // comes from the reds.
    if (changed) {
        qApp->setStyle(on ? new CalculatorStyle("Windows") : new CalculatorStyle);
    }
    QApplication::setPalette(on ? NightPalette() : QApplication::style()->standardPalette());
    // Tooltips keep a palette of their own, from the platform: the day one is
    // kept for the way back.
    static const QPalette dayTips = QToolTip::palette();
    QToolTip::setPalette(on ? NightPalette() : dayTips);
}

}  // namespace dscalc::qt
