#include "image_view.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <optional>

#include "binding.h"
#include "internal.h"

namespace dscalc::qt {

namespace {

// The picture itself, as large as the zoom makes it.
class Canvas : public QWidget {
public:
    Canvas(ui::ImageView& view, QWidget* parent) : QWidget(parent), view_(view) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setCursor(Qt::CrossCursor);
    }

    void Refresh() {
        if (view_.ImageWidth() > 0) {
            // The grey levels are the form's; the image only borrows them.
            image_ = QImage(view_.Grey().data(), view_.ImageWidth(), view_.ImageHeight(),
                            view_.ImageWidth(), QImage::Format_Indexed8);
            // Grey by day; at night the stars in dim red too, as everything else.
            QList<QRgb> levels(256);
            const bool night = NightVision();
            for (int i = 0; i < 256; ++i) {
                levels[i] = night ? qRgb(i * 3 / 4, 0, 0) : qRgb(i, i, i);
            }
            image_.setColorTable(levels);
        } else {
            image_ = QImage();
        }
        const double zoom = view_.Zoom();
        resize(std::max(1, static_cast<int>(std::lround(view_.ImageWidth() * zoom))),
               std::max(1, static_cast<int>(std::lround(view_.ImageHeight() * zoom))));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Base));
        if (image_.isNull()) return;
        // Pixels as squares: no smoothing between them when zoomed in.
        painter.drawImage(rect(), image_);
        const double zoom = view_.Zoom();
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor markColour = palette().color(QPalette::Highlight);
        painter.setPen(QPen(markColour, 1.5));
        bool first = true;
        for (const ui::ImageMark& mark : view_.Marks()) {
            const QPointF at((mark.x + 0.5) * zoom, (mark.y + 0.5) * zoom);
            painter.drawEllipse(at, 9.0, 9.0);
            // The first label above, the others below: a close pair's
            // labels stay apart.
            painter.drawText(at + QPointF(11, first ? -9 : 18), ToQ(mark.label));
            first = false;
        }
        if (cross_ && parentWidget() && parentWidget()->parentWidget() &&
            parentWidget()->parentWidget()->hasFocus()) {
            // The keyboard's cross, a gap at its centre so that the star
            // under it shows.
            const QPointF at((cross_->x() + 0.5) * zoom, (cross_->y() + 0.5) * zoom);
            painter.setPen(QPen(palette().color(QPalette::Highlight).lighter(170), 1.5));
            for (const QPointF way : {QPointF(1, 0), QPointF(-1, 0), QPointF(0, 1), QPointF(0, -1)})
                painter.drawLine(at + way * 4, at + way * 14);
        }
        if (const auto& arrows = view_.Arrows()) {
            // In the top left corner of what is in view.
            QRect shown = rect();
            if (parentWidget() != nullptr) shown &= QRect(-pos(), parentWidget()->size());
            const QPointF origin = shown.topLeft() + QPointF(58, 50);
            const auto arrow = [&](double dx, double dy, const QString& name) {
                const QPointF tip = origin + QPointF(dx, dy) * 32;
                painter.drawLine(origin, tip);
                const QPointF back = QPointF(dx, dy) * 7, side = QPointF(-dy, dx) * 4;
                painter.drawLine(tip, tip - back + side);
                painter.drawLine(tip, tip - back - side);
                painter.drawText(QRectF(tip + QPointF(dx, dy) * 8 - QPointF(6, 8), QSizeF(12, 16)),
                                 Qt::AlignCenter, name);
            };
            // Light on the dark sky, in the look's own colour (dim red at night).
            painter.setPen(QPen(palette().color(QPalette::Highlight).lighter(150), 1.5));
            arrow((*arrows)[0], (*arrows)[1], "N");
            arrow((*arrows)[2], (*arrows)[3], "E");
        }
    }

    // Night vision turned on or off: the frame in its colours at once.
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::PaletteChange) Refresh();
        QWidget::changeEvent(event);
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton || view_.ImageWidth() == 0) return;
        const double zoom = view_.Zoom();
        view_.Click(event->position().x() / zoom - 0.5, event->position().y() / zoom - 0.5);
    }

public:
    // The keyboard's cross, in picture pixels: at the picture's centre until
    // moved, kept on the picture.
    std::optional<QPointF> cross_;

    QPointF Cross() {
        if (!cross_)
            cross_ = QPointF((view_.ImageWidth() - 1) / 2.0, (view_.ImageHeight() - 1) / 2.0);
        cross_->setX(std::clamp(cross_->x(), 0.0, std::max(0.0, view_.ImageWidth() - 1.0)));
        cross_->setY(std::clamp(cross_->y(), 0.0, std::max(0.0, view_.ImageHeight() - 1.0)));
        return *cross_;
    }

private:
    ui::ImageView& view_;
    QImage image_;
};

// The scrolling view, which takes the keyboard: the arrows move a cross over
// the picture (a picture pixel at a time, ten with Shift) and Enter or Space
// marks where it stands, as a click there does; a screen reader hears where
// the cross is, in the view's name.
class ImageScroll : public QScrollArea {
public:
    ImageScroll(ui::ImageView& view, QWidget* parent) : QScrollArea(parent), view_(view) {}
    Canvas* canvas = nullptr;

    // The view's name, with the cross's place while the keyboard is in it.
    void Rename() {
        const QString name = view_.GivenName().empty() ? QString("Frame") : ToQ(view_.GivenName());
        if (!hasFocus() || view_.ImageWidth() == 0) {
            setAccessibleName(name);
            return;
        }
        const QPointF at = canvas->Cross();
        setAccessibleName(name + ", cross at " + ToQ(view_.SayPosition(at.x(), at.y())));
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (view_.ImageWidth() == 0 ||
            (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
            QScrollArea::keyPressEvent(event);
            return;
        }
        const double step = (event->modifiers() & Qt::ShiftModifier) ? 10 : 1;
        QPointF move;
        switch (event->key()) {
        case Qt::Key_Left:
            move = {-step, 0};
            break;
        case Qt::Key_Right:
            move = {step, 0};
            break;
        case Qt::Key_Up:
            move = {0, -step};
            break;
        case Qt::Key_Down:
            move = {0, step};
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space: {
            const QPointF at = canvas->Cross();
            view_.Click(at.x(), at.y());
            return;
        }
        default:
            QScrollArea::keyPressEvent(event);
            return;
        }
        canvas->cross_ = canvas->Cross() + move;
        const QPointF at = canvas->Cross();
        const double zoom = view_.Zoom();
        ensureVisible(static_cast<int>((at.x() + 0.5) * zoom),
                      static_cast<int>((at.y() + 0.5) * zoom), 20, 20);
        canvas->update();
        Rename();
    }

    void focusInEvent(QFocusEvent* event) override {
        QScrollArea::focusInEvent(event);
        canvas->update();
        Rename();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QScrollArea::focusOutEvent(event);
        canvas->update();
        Rename();
    }

private:
    ui::ImageView& view_;
};

// A screen reader meets the frame as a picture, named and described.
QAccessibleInterface* ImageAccessible(const QString&, QObject* object) {
    if (auto* scroll = dynamic_cast<ImageScroll*>(object))
        return new QAccessibleWidget(scroll, QAccessible::Graphic);
    return nullptr;
}

}  // namespace

QWidget* CreateImageView(ui::ImageView& view, QWidget* parent) {
    static const bool accessible = [] {
        QAccessible::installFactory(ImageAccessible);
        return true;
    }();
    (void)accessible;
    auto* scroll = new ImageScroll(view, parent);
    auto* canvas = new Canvas(view, scroll);
    scroll->canvas = canvas;
    scroll->setWidget(canvas);
    scroll->setWidgetResizable(false);
    scroll->setAlignment(Qt::AlignCenter);
    scroll->setFocusPolicy(Qt::StrongFocus);
    const auto describe = [scroll, &view] {
        scroll->Rename();
        scroll->setAccessibleDescription(ToQ(view.SpokenDescription()));
    };
    describe();
    canvas->Refresh();
    view.Observe([canvas, describe] {
        describe();
        canvas->Refresh();
    });
    // The steps run from a timer: between two runs the window repaints and
    // takes clicks, Cancel among them.
    auto* timer = new QTimer(scroll);
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, [timer, &view] {
        if (!view.ContinueSteps(40)) timer->stop();
    });
    view.OnSteps([timer] { timer->start(); });
    return scroll;
}

}  // namespace dscalc::qt
