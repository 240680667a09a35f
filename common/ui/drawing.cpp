#include "drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace dscalc::ui {

SkyBounds BoundsOf(const Drawing& drawing) {
    SkyBounds b;
    const auto take = [&b](const SkyPoint& p) {
        if (!std::isfinite(p.north) || !std::isfinite(p.east)) return;
        b.minNorth = std::min(b.minNorth, p.north);
        b.maxNorth = std::max(b.maxNorth, p.north);
        b.minEast = std::min(b.minEast, p.east);
        b.maxEast = std::max(b.maxEast, p.east);
    };
    for (const Polyline& line : drawing.polylines)
        for (const SkyPoint& p : line.points) take(p);
    for (const Line& line : drawing.lines) {
        take(line.from);
        take(line.to);
    }
    for (const Arrow& arrow : drawing.arrows) {
        take(arrow.from);
        take(arrow.to);
    }
    for (const Mark& mark : drawing.marks) take(mark.at);
    for (const Dot& dot : drawing.dots) take(dot.at);
    for (const Measure& measure : drawing.measures) {
        take(measure.measured);
        take(measure.predicted);
    }
    for (const Text& text : drawing.texts) take(text.at);
    return b;
}

namespace {

// A length without trailing zeros: 0.5, 20, 1000000.
std::string Figure(double value) {
    char text[400];
    std::snprintf(text, sizeof text, value >= 1e5 ? "%.0f" : "%.6g", value);
    return text;
}

}  // namespace

ScaleBar ScaleBarFor(double span) {
    if (!(span > 0.0) || !std::isfinite(span)) return {1.0, "1\u2033"};
    const double most = span / 4.0;
    double power = std::pow(10.0, std::floor(std::log10(most)));
    // log10 may land a hair either side of a whole power.
    if (power > most) power /= 10.0;
    if (power * 10.0 <= most) power *= 10.0;
    double length = power;
    for (const double step : {2.0, 5.0}) {
        if (power * step <= most) length = power * step;
    }
    // Written in the unit that keeps the figure at 1 or above, rounded to
    // the digits of the step (a power of ten times 1, 2 or 5).
    ScaleBar bar{length, ""};
    if (length >= 1.0 - 1e-9) {
        bar.text = Figure(length) + "\u2033";
    } else if (length >= 1e-3 * (1.0 - 1e-9)) {
        bar.text = Figure(length * 1e3) + " mas";
    } else {
        bar.text = Figure(length * 1e6) + " \u00b5as";
    }
    return bar;
}

namespace {

class NoRenderer final : public DrawingRenderer {
public:
    ImageBytes Render(const Drawing&, const std::string&, const std::string&, int, int,
                      ImageFormat) override {
        return {"", "No image can be made without the window's display"};
    }
};

NoRenderer noRenderer;
DrawingRenderer* currentRenderer = &noRenderer;

}  // namespace

RendererInstaller::RendererInstaller(DrawingRenderer& renderer) : previous_(currentRenderer) {
    currentRenderer = &renderer;
}

RendererInstaller::~RendererInstaller() { currentRenderer = previous_; }

ImageBytes RenderDrawing(const Drawing& drawing, const std::string& title,
                         const std::string& description, int width, int height,
                         ImageFormat format) {
    return currentRenderer->Render(drawing, title, description, width, height, format);
}

}  // namespace dscalc::ui
