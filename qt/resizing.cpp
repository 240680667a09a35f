// A window larger than its design: each control keeps its place, moves with
// its parent's right or bottom edge, or grows with it, as its container's
// growing row and column (or its own style) say.
#include <QLabel>
#include <QResizeEvent>

#include "binding.h"
#include "internal.h"

namespace dscalc::qt {

namespace {

struct Growth {
    int dx = 0;
    int dy = 0;
};

}  // namespace

void FormWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceControls();
}

void FormWindow::PlaceControls() {
    // The other windows keep the places their widgets were made at.
    if (!form_.Resizable() && !menuBar_) return;
    const int menu = MenuBarHeight();
    if (menuBar_) menuBar_->setGeometry(0, 0, width(), menu);
    // The design's client area is the design's outer size less the frame
    // (none before the window system frames it, or offscreen).
    const QSize frame = isVisible() ? frameGeometry().size() - geometry().size() : QSize();
    const Growth window{std::max(0, width() - (form_.Width() - frame.width())),
                        std::max(0, height() - menu - (form_.Height() - frame.height()))};
    std::map<const ui::Control*, Growth> grown;
    for (ui::Control* control : form_.Controls()) {
        const auto found = widgets_.find(control);
        if (found == widgets_.end()) continue;
        const Growth parent = control->Parent() ? grown[control->Parent()] : window;
        const ui::Following x = control->FollowX(parent.dx), y = control->FollowY(parent.dy);
        ui::Rect r = control->Geometry();
        if (!control->Parent()) r.top += menu;
        r.left += x.move;
        r.width += x.stretch;
        r.top += y.move;
        r.height += y.stretch;
        grown[control] = {x.stretch, y.stretch};
        QWidget* widget = found->second;
        const QRect rect(r.left, r.top, r.width, r.height);
        if (control->Kind() == ui::ControlKind::ResultLabel) {
            widget->setProperty(kPlacedRect, rect);
            auto* label = static_cast<QLabel*>(widget);
            const int needed = QFontMetrics(label->font()).horizontalAdvance(label->text()) + 2;
            const int width = std::max(r.width, needed);
            widget->setGeometry(r.left + r.width - width, r.top, width, r.height);
        } else if (widget->geometry() != rect) {
            widget->setGeometry(rect);
        }
    }
}

}  // namespace dscalc::qt
