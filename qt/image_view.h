// The Qt side of a picture clicked on (common/ui/image_view.h).
#pragma once

#include <QWidget>

#include "common/ui/image_view.h"

namespace dscalc::qt {

// A scrolling view of the picture at its zoom, the marks and the north and
// east arrows drawn over it; a left click goes to the form in picture
// pixels; the form's steps run from a timer between the window's events.
QWidget* CreateImageView(ui::ImageView& view, QWidget* parent);

}  // namespace dscalc::qt
