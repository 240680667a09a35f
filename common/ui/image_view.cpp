#include "image_view.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace dscalc::ui {

ImageView::ImageView(Container& parent, Rect rect, Style style)
    : Control(parent, ControlKind::Image, "", rect, style) {}

void ImageView::SetImage(int width, int height, std::vector<std::uint8_t> grey,
                         std::string description) {
    width_ = width;
    height_ = height;
    grey_ = std::move(grey);
    description_ = std::move(description);
    Notify();
}

void ImageView::SetMarks(std::vector<ImageMark> marks) {
    marks_ = std::move(marks);
    Notify();
}

void ImageView::SetArrows(std::optional<std::array<double, 4>> northEast) {
    arrows_ = northEast;
    Notify();
}

namespace {

// The way a direction of the picture (x right, y down) points, in words, to
// the nearest eighth of a turn.
std::string WayOf(double dx, double dy) {
    constexpr const char* kWays[] = {
        "right", "down and to the right", "down", "down and to the left",
        "left",  "up and to the left",    "up",   "up and to the right"};
    constexpr double kEighth = 3.14159265358979323846 / 4;
    const long eighth = std::lround(std::atan2(dy, dx) / kEighth);
    return kWays[((eighth % 8) + 8) % 8];
}

}  // namespace

std::string ImageView::SayPosition(double x, double y) const {
    if (say_) return say_(x, y);
    return "x " + std::to_string(std::lround(x)) + ", y " + std::to_string(std::lround(y));
}

std::string ImageView::SpokenDescription() const {
    std::string said = description_;
    const auto sentence = [&said](const std::string& text) {
        said += (said.empty() ? "" : ". ") + text;
    };
    for (const ImageMark& mark : marks_)
        sentence(mark.label + " at " + SayPosition(mark.x, mark.y));
    if (arrows_) {
        const auto& a = *arrows_;
        sentence("North " + WayOf(a[0], a[1]) + ", east " + WayOf(a[2], a[3]));
    }
    if (!said.empty() && said.back() != '.') said += '.';
    return said;
}

void ImageView::SetZoom(double zoom) {
    zoom_ = std::clamp(zoom, 0.25, 8.0);
    Notify();
}

void ImageView::Click(double x, double y) {
    if (!onClick_) return;
    ControlForm().RunClick([&] { onClick_(x, y); });
}

void ImageView::RunSteps(std::function<bool()> step) {
    step_ = std::move(step);
    if (schedule_) {
        schedule_();
        return;
    }
    // No window: the work runs to its end here, its faults the caller's.
    auto step_now = std::move(step_);
    step_ = nullptr;
    while (step_now()) {
    }
}

bool ImageView::ContinueSteps(int milliseconds) {
    if (!step_) return false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    bool more = false;
    ControlForm().RunClick([&] {
        do {
            more = step_();
        } while (more && std::chrono::steady_clock::now() < until);
    });
    // Done, or ended by a fault: the steps go.
    if (!more) step_ = nullptr;
    return more;
}

}  // namespace dscalc::ui
