// What a plot shows, toolkit-free: primitives placed on the sky around the
// primary, in seconds of arc north and east of it. The binding scales them
// to the plot's rectangle, north up and east to the left as the observer
// draws a double star, and adds the compass and a scale bar of its own.
#pragma once

#include <string>
#include <vector>

namespace dscalc::ui {

// An offset from the primary, seconds of arc.
struct SkyPoint {
    double north = 0.0;
    double east = 0.0;
};

enum class Stroke { Solid, Dashed };

// A curve through its points (the apparent ellipse, sampled), closed by a
// last stretch back to the first point when `closed`.
struct Polyline {
    std::vector<SkyPoint> points;
    bool closed = false;
    Stroke stroke = Stroke::Solid;
};

// A straight line (the line of nodes), its label beside its `to` end.
struct Line {
    SkyPoint from;
    SkyPoint to;
    Stroke stroke = Stroke::Solid;
    std::string label;
};

// An arrow with its head at `to` (the direction of motion).
struct Arrow {
    SkyPoint from;
    SkyPoint to;
};

// A marked place: the primary as a star, the periastron as a small square,
// each with its label beside it.
enum class MarkKind { Primary, Periastron };
struct Mark {
    SkyPoint at;
    MarkKind kind = MarkKind::Primary;
    std::string label;
};

// A dated place (a row of an ephemeris): a dot, its label drawn where it has
// room. Every dot is drawn; labels that would overlap earlier ones are left
// out so that those shown stay readable.
struct Dot {
    SkyPoint at;
    std::string label;
};

// A measure against the place its orbit predicts: a point at the measured
// place, a line from it to the predicted one, its label (a date) beside the
// point.
struct Measure {
    SkyPoint measured;
    SkyPoint predicted;
    std::string label;
};

// A text at a place.
struct Text {
    SkyPoint at;
    std::string text;
};

struct Drawing {
    std::vector<Polyline> polylines;
    std::vector<Line> lines;
    std::vector<Arrow> arrows;
    std::vector<Mark> marks;
    std::vector<Dot> dots;
    std::vector<Measure> measures;
    std::vector<Text> texts;
    // Shown in words in place of a figure (elements that do not read, say);
    // when set, nothing else is drawn.
    std::string message;

    bool HasFigure() const {
        return message.empty() &&
               (!polylines.empty() || !lines.empty() || !arrows.empty() || !marks.empty() ||
                !dots.empty() || !measures.empty() || !texts.empty());
    }
};

// The rectangle of the sky a drawing covers, seconds of arc; the primary
// always inside it.
struct SkyBounds {
    double minNorth = 0.0;
    double maxNorth = 0.0;
    double minEast = 0.0;
    double maxEast = 0.0;
    double Height() const { return maxNorth - minNorth; }
    double Width() const { return maxEast - minEast; }
};
SkyBounds BoundsOf(const Drawing& drawing);

// A bar of a round length for a plot that spans `span` seconds of arc
// across: the longest of 1, 2 or 5 times a power of ten that is not above a
// quarter of the span, written in seconds of arc from 1″ up, in
// milliarcseconds from 1 mas, in microarcseconds below ("0.5″", "20 mas",
// "500 µas"). A span of 0 gets a bar of 1″.
struct ScaleBar {
    double length = 1.0;  // seconds of arc
    std::string text;
};
ScaleBar ScaleBarFor(double span);

// A drawing written to an image file by whatever renders it (the Qt binding
// in the programs): PNG or SVG, `width` × `height` pixels. The bytes of the
// file, or a text saying why there are none.
enum class ImageFormat { Png, Svg };
struct ImageBytes {
    std::string bytes;  // the whole file
    std::string error;  // empty when the bytes are there
    bool Ok() const { return error.empty(); }
};

class DrawingRenderer {
public:
    virtual ~DrawingRenderer() = default;
    // `title` names the image (an SVG's title; the accessible name of the
    // plot); `description` says what it shows.
    virtual ImageBytes Render(const Drawing& drawing, const std::string& title,
                              const std::string& description, int width, int height,
                              ImageFormat format) = 0;
};

// Installs a renderer for as long as the object lives; the one before it
// comes back afterwards.
class RendererInstaller {
public:
    explicit RendererInstaller(DrawingRenderer& renderer);
    ~RendererInstaller();
    RendererInstaller(const RendererInstaller&) = delete;
    RendererInstaller& operator=(const RendererInstaller&) = delete;

private:
    DrawingRenderer* previous_;
};

// The drawing as an image by the renderer installed; without one (a plain
// process without a display), a text saying that images are not made here.
ImageBytes RenderDrawing(const Drawing& drawing, const std::string& title,
                         const std::string& description, int width, int height, ImageFormat format);

}  // namespace dscalc::ui
