// A picture the window shows and the observer clicks on (a camera frame),
// with marks drawn over it, and work done a step at a time while the window
// stays live.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "form.h"

namespace dscalc::ui {

// A point of the picture: x to the right, y down, in picture pixels (the
// centre of the top-left pixel is 0, 0).
struct ImageMark {
    double x = 0;
    double y = 0;
    std::string label;  // drawn beside the mark: "A", "B"
};

class ImageView : public Control {
public:
    ImageView(Container& parent, Rect rect, Style style = {});

    // Grey levels 0 to 255, the top row first; `description` is what a
    // screen reader says of it ("frame 3 of 100, 640 x 480 pixels").
    void SetImage(int width, int height, std::vector<std::uint8_t> grey, std::string description);
    int ImageWidth() const { return width_; }
    int ImageHeight() const { return height_; }
    const std::vector<std::uint8_t>& Grey() const { return grey_; }
    const std::string& Description() const { return description_; }

    void SetMarks(std::vector<ImageMark> marks);
    const std::vector<ImageMark>& Marks() const { return marks_; }
    // The directions of north and east in the picture (x right, y down), as
    // unit vectors: drawn as arrows once the camera is calibrated.
    void SetArrows(std::optional<std::array<double, 4>> northEast);
    const std::optional<std::array<double, 4>>& Arrows() const { return arrows_; }

    // How a point of the picture is said to a screen reader (the marks, the
    // keyboard's cross): by default "x 312, y 240" in picture pixels; a form
    // may say it in its own pixels (a FITS frame's, counted from 1 upwards).
    void SayPositionsAs(std::function<std::string(double x, double y)> say) {
        say_ = std::move(say);
    }
    std::string SayPosition(double x, double y) const;
    // What a screen reader says of the picture: its description, then each
    // mark where it stands and which way the north and east arrows point
    // ("A at 312, 240. B at 330, 251. North up and to the left, east down
    // and to the left.").
    std::string SpokenDescription() const;

    // Picture pixels a screen pixel shows: 0.25 to 8.
    void SetZoom(double zoom);
    double Zoom() const { return zoom_; }

    // What a click at (x, y) of the picture does; it runs as a button's
    // handler does, with the window's boxes for its faults.
    void OnClick(std::function<void(double x, double y)> handler) { onClick_ = std::move(handler); }
    void Click(double x, double y);

    // Work in steps: `step` does a little and returns true while there is
    // more. With a binding (OnSteps) the steps run between the window's
    // events, so that it repaints, shows progress and takes a Cancel;
    // without one they all run here, before RunSteps returns.
    void RunSteps(std::function<bool()> step);
    bool Stepping() const { return static_cast<bool>(step_); }
    // The binding's side: told when steps are waiting, it calls
    // ContinueSteps until that returns false. Each call runs steps for about
    // `milliseconds`, as one click (a fault ends the work with its box).
    void OnSteps(std::function<void()> schedule) { schedule_ = std::move(schedule); }
    bool ContinueSteps(int milliseconds);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> grey_;
    std::string description_;
    std::vector<ImageMark> marks_;
    std::optional<std::array<double, 4>> arrows_;
    double zoom_ = 1;
    std::function<void(double, double)> onClick_;
    std::function<std::string(double, double)> say_;
    std::function<bool()> step_;
    std::function<void()> schedule_;
};

}  // namespace dscalc::ui
