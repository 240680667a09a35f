#include "image_view.h"

#include <algorithm>
#include <chrono>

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
