// The plot painter: the drawing of an orbit (or any figure in the sky)
// scaled into a rectangle, north up and east to the left, with its compass,
// scale bar, curves, marks, measures and dated dots; the same painting
// exported as PNG or SVG, and the plot widget on screen.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>

#include "binding.h"
#include "common/ui/names.h"
#include "internal.h"

namespace dscalc::qt {

PlotColours PlotColours::Of(const QPalette& palette) {
    return {palette.color(QPalette::Base), palette.color(QPalette::Text),
            palette.color(QPalette::Link), palette.color(QPalette::Mid)};
}

PlotColours PlotColours::Print() {
    return {QColor(255, 255, 255), QColor(0, 0, 0), QColor(0, 0, 224), QColor(160, 160, 160)};
}

namespace {

// Room around the figure, pixels: for the labels at its edge, the compass
// and the scale bar.
constexpr double kPlotMargin = 30.0;
constexpr double kDotRadius = 2.5;
constexpr int kLabelPixels = 11;

// Sky to pixels at one scale on both axes, north up and east to the left,
// the figure's extent centred in the area within the margin.
class SkyToPixels {
public:
    SkyToPixels(const ui::SkyBounds& bounds, const QRectF& area) {
        const QRectF inner = area.adjusted(kPlotMargin, kPlotMargin, -kPlotMargin, -kPlotMargin);
        const double width = bounds.Width();
        const double height = bounds.Height();
        const double byWidth = width > 0.0 ? inner.width() / width : HUGE_VAL;
        const double byHeight = height > 0.0 ? inner.height() / height : HUGE_VAL;
        scale_ = std::min(byWidth, byHeight);
        // A point has no extent: a second of arc is then a quarter of the
        // area, so that the scale bar still means something.
        if (!std::isfinite(scale_)) scale_ = std::min(inner.width(), inner.height()) / 4.0;
        midNorth_ = (bounds.minNorth + bounds.maxNorth) / 2.0;
        midEast_ = (bounds.minEast + bounds.maxEast) / 2.0;
        centre_ = inner.center();
    }
    QPointF operator()(const ui::SkyPoint& p) const {
        return {centre_.x() - (p.east - midEast_) * scale_,
                centre_.y() - (p.north - midNorth_) * scale_};
    }
    double Scale() const { return scale_; }  // pixels per second of arc

private:
    double scale_;
    double midNorth_;
    double midEast_;
    QPointF centre_;
};

void DrawArrowHead(QPainter& painter, QPointF from, QPointF to, double size) {
    const QPointF along = to - from;
    const double length = std::hypot(along.x(), along.y());
    if (!(length > 0.0)) return;
    const QPointF unit = along / length;
    const QPointF across(-unit.y(), unit.x());
    const QPointF back = to - unit * size;
    painter.drawPolygon(QPolygonF{to, back + across * (size / 2.5), back - across * (size / 2.5)});
}

// Labels that do not overlap each other or leave the area: each is tried
// right of its place, then left of it, and left out where neither has room.
// Widths are taken from the widest digit, so that ten thousand dates cost
// no text measuring.
class LabelPlaces {
public:
    LabelPlaces(const QFontMetricsF& metrics, const QRectF& area)
        : area_(area), height_(metrics.height()) {
        for (QChar digit : QString("0123456789-.")) {
            charWidth_ = std::max(charWidth_, metrics.horizontalAdvance(digit));
        }
    }
    // Where the label goes, or an empty rectangle when it has no room.
    QRectF Place(QPointF at, const QString& text) {
        const double width = charWidth_ * text.size() + 2.0;
        for (const QRectF candidate :
             {QRectF(at.x() + 4.0, at.y() - height_ - 1.0, width, height_),
              QRectF(at.x() - 4.0 - width, at.y() - height_ - 1.0, width, height_),
              QRectF(at.x() + 4.0, at.y() + 1.0, width, height_)}) {
            if (!area_.contains(candidate)) continue;
            const bool free = std::none_of(taken_.begin(), taken_.end(), [&](const QRectF& r) {
                return r.intersects(candidate);
            });
            if (free) {
                taken_.push_back(candidate);
                return candidate;
            }
        }
        return {};
    }
    // Room kept for something drawn in any case (a mark's label).
    void Take(const QRectF& rect) { taken_.push_back(rect); }

private:
    QRectF area_;
    double height_;
    double charWidth_ = 0.0;
    std::vector<QRectF> taken_;
};

void DrawCompass(QPainter& painter, const QRectF& area, const QColor& ink) {
    const QPointF origin(area.right() - 18.0, area.top() + 36.0);
    const QPointF north = origin + QPointF(0.0, -20.0);
    const QPointF east = origin + QPointF(-20.0, 0.0);
    painter.setPen(QPen(ink, 1.0));
    painter.setBrush(ink);
    painter.drawLine(origin, north);
    painter.drawLine(origin, east);
    DrawArrowHead(painter, origin, north, 6.0);
    DrawArrowHead(painter, origin, east, 6.0);
    painter.drawText(QRectF(north.x() - 8.0, north.y() - 16.0, 16.0, 14.0), Qt::AlignCenter, "N");
    painter.drawText(QRectF(east.x() - 18.0, east.y() - 7.0, 16.0, 14.0), Qt::AlignCenter, "E");
}

void DrawScaleBar(QPainter& painter, const QRectF& area, double span, double scale,
                  const QColor& ink) {
    const ui::ScaleBar bar = ui::ScaleBarFor(span);
    const double pixels = bar.length * scale;
    const double y = area.bottom() - 12.0;
    const double x = area.left() + 12.0;
    painter.setPen(QPen(ink, 1.5));
    painter.drawLine(QPointF(x, y), QPointF(x + pixels, y));
    painter.drawLine(QPointF(x, y - 4.0), QPointF(x, y + 4.0));
    painter.drawLine(QPointF(x + pixels, y - 4.0), QPointF(x + pixels, y + 4.0));
    painter.drawText(QRectF(x, y - 20.0, std::max(pixels, 80.0), 14.0),
                     Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(bar.text));
}

// What the parts of a painting share: the painter, the sky's scale into
// the area, the labels' places taken so far and the colours.
struct Canvas {
    QPainter& painter;
    const SkyToPixels& toPixels;
    LabelPlaces& labels;
    const PlotColours& colours;
};

// The curves: the orbit and other polylines, then the straight lines (the
// line of nodes, the periastron's) with their labels.
void PaintCurves(const Canvas& canvas, const ui::Drawing& drawing) {
    QPainter& painter = canvas.painter;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(canvas.colours.ink, 1.2));
    for (const ui::Polyline& line : drawing.polylines) {
        QPolygonF points;
        points.reserve(static_cast<qsizetype>(line.points.size()));
        for (const ui::SkyPoint& p : line.points) points << canvas.toPixels(p);
        painter.setPen(QPen(canvas.colours.ink, 1.2,
                            line.stroke == ui::Stroke::Dashed ? Qt::DashLine : Qt::SolidLine));
        if (line.closed) {
            painter.drawPolygon(points);
        } else {
            painter.drawPolyline(points);
        }
    }
    for (const ui::Line& line : drawing.lines) {
        painter.setPen(QPen(canvas.colours.ink, 1.0,
                            line.stroke == ui::Stroke::Dashed ? Qt::DashLine : Qt::SolidLine));
        const QPointF to = canvas.toPixels(line.to);
        painter.drawLine(canvas.toPixels(line.from), to);
        if (!line.label.empty()) {
            const QRectF where(to.x() + 3.0, to.y() - 16.0, 14.0, 14.0);
            painter.drawText(where, Qt::AlignCenter, QString::fromStdString(line.label));
            canvas.labels.Take(where);
        }
    }
}

// The arrows, the marks (the primary as a star, others as squares) with
// their labels, and the free texts.
void PaintMarks(const Canvas& canvas, const ui::Drawing& drawing) {
    QPainter& painter = canvas.painter;
    const QColor& ink = canvas.colours.ink;
    painter.setPen(QPen(ink, 1.5));
    painter.setBrush(ink);
    for (const ui::Arrow& arrow : drawing.arrows) {
        const QPointF from = canvas.toPixels(arrow.from);
        const QPointF to = canvas.toPixels(arrow.to);
        painter.drawLine(from, to);
        DrawArrowHead(painter, from, to, 9.0);
    }
    for (const ui::Mark& mark : drawing.marks) {
        const QPointF at = canvas.toPixels(mark.at);
        painter.setPen(QPen(ink, 1.2));
        if (mark.kind == ui::MarkKind::Primary) {
            // A star: a disc with four rays.
            painter.setBrush(ink);
            painter.drawEllipse(at, 3.5, 3.5);
            for (const QPointF ray : {QPointF(7, 0), QPointF(-7, 0), QPointF(0, 7), QPointF(0, -7)})
                painter.drawLine(at, at + ray);
        } else {
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRectF(at.x() - 3.5, at.y() - 3.5, 7.0, 7.0));
        }
        if (!mark.label.empty()) {
            const QRectF where(at.x() + 5.0, at.y() + 2.0, 14.0, 14.0);
            painter.drawText(where, Qt::AlignCenter, QString::fromStdString(mark.label));
            canvas.labels.Take(where);
        }
    }
    for (const ui::Text& text : drawing.texts) {
        const QPointF at = canvas.toPixels(text.at);
        painter.drawText(at, QString::fromStdString(text.text));
    }
}

// The measures: a line to the place the orbit predicts, a ring at the
// measured place.
void PaintMeasures(const Canvas& canvas, const ui::Drawing& drawing) {
    QPainter& painter = canvas.painter;
    for (const ui::Measure& measure : drawing.measures) {
        const QPointF at = canvas.toPixels(measure.measured);
        painter.setPen(QPen(canvas.colours.accent, 1.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawLine(at, canvas.toPixels(measure.predicted));
        painter.drawEllipse(at, 3.0, 3.0);
    }
}

// Every dot: a filled disc each. On an image or a screen the disc is drawn
// once and copied to each place, which takes ten thousand dates well within
// a frame; in an SVG each is a circle of its own. Then their labels, where
// they have room.
void PaintDots(const Canvas& canvas, const ui::Drawing& drawing) {
    QPainter& painter = canvas.painter;
    std::vector<QPointF> dots;
    dots.reserve(drawing.dots.size());
    for (const ui::Dot& dot : drawing.dots) dots.push_back(canvas.toPixels(dot.at));
    const QPaintEngine* engine = painter.paintEngine();
    if (engine && engine->type() == QPaintEngine::Raster && dots.size() > 16) {
        const qreal ratio = painter.device()->devicePixelRatioF();
        const int side = static_cast<int>(std::ceil((2.0 * kDotRadius + 2.0) * ratio));
        QImage disc(side, side, QImage::Format_ARGB32_Premultiplied);
        disc.fill(Qt::transparent);
        disc.setDevicePixelRatio(ratio);
        {
            QPainter stamp(&disc);
            stamp.setRenderHint(QPainter::Antialiasing);
            stamp.setPen(Qt::NoPen);
            stamp.setBrush(canvas.colours.accent);
            const qreal middle = side / ratio / 2.0;
            stamp.drawEllipse(QPointF(middle, middle), kDotRadius, kDotRadius);
        }
        const QPointF toCorner(side / ratio / 2.0, side / ratio / 2.0);
        for (const QPointF& at : dots) painter.drawImage(at - toCorner, disc);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(canvas.colours.accent);
        for (const QPointF& at : dots) painter.drawEllipse(at, kDotRadius, kDotRadius);
    }

    painter.setPen(canvas.colours.ink);
    for (std::size_t i = 0; i < drawing.dots.size(); ++i) {
        if (drawing.dots[i].label.empty()) continue;
        const QString text = QString::fromStdString(drawing.dots[i].label);
        const QRectF where = canvas.labels.Place(dots[i], text);
        if (!where.isEmpty()) painter.drawText(where, Qt::AlignLeft | Qt::AlignVCenter, text);
    }
}

// The measures' labels, after the dots' (which take their room first).
void LabelMeasures(const Canvas& canvas, const ui::Drawing& drawing) {
    for (const ui::Measure& measure : drawing.measures) {
        if (measure.label.empty()) continue;
        const QString text = QString::fromStdString(measure.label);
        const QRectF where = canvas.labels.Place(canvas.toPixels(measure.measured), text);
        if (!where.isEmpty())
            canvas.painter.drawText(where, Qt::AlignLeft | Qt::AlignVCenter, text);
    }
}

}  // namespace

void PaintDrawing(QPainter& painter, const QRectF& area, const ui::Drawing& drawing,
                  const PlotColours& colours) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(area, colours.background);
    painter.setPen(QPen(colours.faint, 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area.adjusted(0.5, 0.5, -0.5, -0.5));
    const QFont font = CalculatorFont(kLabelPixels);
    painter.setFont(font);
    if (!drawing.message.empty()) {
        painter.setPen(colours.ink);
        painter.drawText(area.adjusted(16.0, 16.0, -16.0, -16.0),
                         Qt::AlignCenter | Qt::TextWordWrap,
                         QString::fromStdString(drawing.message));
        painter.restore();
        return;
    }
    const ui::SkyBounds bounds = ui::BoundsOf(drawing);
    const SkyToPixels toPixels(bounds, area);
    LabelPlaces labels(QFontMetricsF(font), area.adjusted(2.0, 2.0, -2.0, -2.0));

    // The compass and the bar first, so that no label is put over them.
    DrawCompass(painter, area, colours.ink);
    labels.Take(QRectF(area.right() - 60.0, area.top(), 60.0, 44.0));
    DrawScaleBar(painter, area, std::max(bounds.Width(), bounds.Height()), toPixels.Scale(),
                 colours.ink);
    labels.Take(QRectF(area.left(), area.bottom() - 34.0, 120.0, 34.0));

    const Canvas canvas{painter, toPixels, labels, colours};
    PaintCurves(canvas, drawing);
    PaintMarks(canvas, drawing);
    PaintMeasures(canvas, drawing);
    PaintDots(canvas, drawing);
    LabelMeasures(canvas, drawing);
    painter.restore();
}

ui::ImageBytes QtRenderer::Render(const ui::Drawing& drawing, const std::string& title,
                                  const std::string& description, int width, int height,
                                  ui::ImageFormat format) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const QRectF area(0, 0, width, height);
    if (format == ui::ImageFormat::Svg) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(QSize(width, height));
        svg.setViewBox(QRect(0, 0, width, height));
        svg.setResolution(96);
        // Qt 6.4 writes both into the file as they stand: a star named
        // "A & B" would make the file unreadable XML.
        svg.setTitle(ToQ(title).toHtmlEscaped());
        svg.setDescription(ToQ(description).toHtmlEscaped());
        QPainter painter;
        if (!painter.begin(&svg)) return {"", "The SVG image could not be made"};
        PaintDrawing(painter, area, drawing, PlotColours::Print());
        painter.end();
    } else {
        // Twice the pixels of the size asked for, everything drawn twice as
        // large: sharp in print and on a screen of high density.
        QImage image(2 * width, 2 * height, QImage::Format_RGB32);
        if (image.isNull()) return {"", "The PNG image could not be made"};
        image.setDevicePixelRatio(2.0);
        QPainter painter(&image);
        PaintDrawing(painter, area, drawing, PlotColours::Print());
        painter.end();
        image.setText("Title", ToQ(title));
        image.setText("Description", ToQ(description));
        if (!image.save(&buffer, "PNG")) return {"", "The PNG image could not be made"};
    }
    return {buffer.data().toStdString(), ""};
}

namespace {

// A plot on screen: the form's drawing painted in the widget's palette.
class PlotWidget : public QWidget {
public:
    PlotWidget(const ui::Plot& plot, QWidget* parent) : QWidget(parent), plot_(plot) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        PaintDrawing(painter, rect(), plot_.GetDrawing(), PlotColours::Of(palette()));
        if (hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = rect().adjusted(2, 2, -2, -2);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
    }

private:
    const ui::Plot& plot_;
};

// A screen reader meets a plot as a picture, named and described.
QAccessibleInterface* PlotAccessible(const QString&, QObject* object) {
    if (auto* plot = dynamic_cast<PlotWidget*>(object))
        return new QAccessibleWidget(plot, QAccessible::Graphic);
    return nullptr;
}

}  // namespace

QWidget* FormWindow::CreatePlot(ui::Plot& plot, QWidget* parent) {
    static const bool accessible = [] {
        QAccessible::installFactory(PlotAccessible);
        return true;
    }();
    (void)accessible;
    auto* widget = new PlotWidget(plot, parent);
    widget->setFocusPolicy(Qt::StrongFocus);
    const auto describe = [widget, &plot] {
        widget->setAccessibleName(ToQ(ui::NameOf(plot)));
        widget->setAccessibleDescription(ToQ(plot.Description()));
    };
    describe();
    plot.Observe([widget, describe] {
        describe();
        widget->update();
    });
    return widget;
}

}  // namespace dscalc::qt
