// A form's window: its widgets built and kept in Tab order, its commands
// and context menu, copying the results, night vision switched, Enter in a
// field, and the window shown centred at its design outer size.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "binding.h"
#include "common/ui/names.h"
#include "internal.h"

namespace dscalc::qt {

namespace {

bool IsQuit(const ui::Control& control) {
    return control.Kind() == ui::ControlKind::Button && control.Text() == "&Quit";
}

}  // namespace

FormWindow::FormWindow(ui::Form& form, QWidget* parent) : QWidget(parent), form_(form) {
    setWindowTitle(ToQ(form.Caption()));
    setFont(CalculatorFont(form.BaseFontPixels()));
    resize(form.Width(), form.Height());
    BuildWidgets();
    form.OnTerminate([this] { close(); });

    copyResults_ = new QAction("Copy &results", this);
    copyResults_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    connect(copyResults_, &QAction::triggered, this, [this] { CopyResults(); });
    nightVision_ = new QAction("&Night vision", this);
    nightVision_->setCheckable(true);
    nightVision_->setChecked(NightVision());
    nightVision_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    connect(nightVision_, &QAction::triggered, this, [this] { ToggleNightVision(); });
    addAction(copyResults_);
    addAction(nightVision_);
    // Results out of date are not copied until they are worked out again.
    copyResults_->setEnabled(!form.ResultsOutOfDate());
    form.ObserveResults([this] {
        copyResults_->setEnabled(!form_.ResultsOutOfDate());
        for (const auto& [control, widget] : widgets_) ShowResultsState(widget, *control);
    });
    BuildCommands();
    BuildMenuBar();
    if (menuBar_) resize(form.Width(), form.Height() + MenuBarHeight());
    PlaceControls();
}

void FormWindow::BuildCommands() {
    for (ui::Command* command : form_.Commands()) {
        auto* action = new QAction(ToQ(command->Caption()), this);
        action->setShortcut(QKeySequence(ToQ(command->Shortcut()), QKeySequence::PortableText));
        action->setEnabled(command->Enabled());
        connect(action, &QAction::triggered, this, [command] { command->Run(); });
        command->Observe([action, command] { action->setEnabled(command->Enabled()); });
        addAction(action);
        commandActions_.push_back(action);
    }
}

void FormWindow::BuildWidgets() {
    for (ui::Control* control : form_.Controls()) {
        QWidget* parentWidget = control->Parent() ? widgets_.at(control->Parent()) : this;
        widgets_[control] = Create(*control, parentWidget);
    }
    const auto order = form_.TabOrder();
    for (std::size_t i = 1; i < order.size(); ++i) {
        setTabOrder(widgets_.at(order[i - 1]), widgets_.at(order[i]));
    }
    BuildTables();
    Recolour();
}

void FormWindow::RebuildWidgets() {
    // The form holds every text, so new widgets show what the old ones did.
    const ui::Control* focused = nullptr;
    for (const auto& [control, widget] : widgets_) {
        if (widget->hasFocus()) focused = control;
    }
    for (ui::Control* control : form_.Controls()) control->Observe(nullptr);
    for (ui::Control* control : form_.Controls()) {
        if (!control->Parent()) delete widgets_.at(control);
    }
    widgets_.clear();
    BuildWidgets();
    for (const auto& [control, widget] : widgets_) widget->show();
    if (focused) widgets_.at(focused)->setFocus();
}

void FormWindow::CopyResults() { QApplication::clipboard()->setText(ToQ(ui::ResultsText(form_))); }

void FormWindow::ToggleNightVision() {
    SetNightVision(!NightVision());
    SaveNightVision(NightVision());
    nightVision_->setChecked(NightVision());
    // The fields take their text cursor from the look they are made in.
    RebuildWidgets();
}

void FormWindow::Recolour() {
    for (const auto& [control, widget] : widgets_) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::WindowText, ColorOf(control->GetStyle().color));
        widget->setPalette(palette);
    }
}

void FormWindow::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.addAction(copyResults_);
    menu.addAction(nightVision_);
    if (!commandActions_.empty()) {
        menu.addSeparator();
        for (QAction* action : commandActions_) menu.addAction(action);
    }
    if (helpAction_) {
        menu.addSeparator();
        menu.addAction(helpAction_);
        menu.addAction(aboutAction_);
    }
    menu.exec(event->globalPos());
}

FormWindow::~FormWindow() {
    form_.OnTerminate(nullptr);
    form_.ObserveResults(nullptr);
    for (ui::Command* command : form_.Commands()) command->Observe(nullptr);
    for (ui::Control* control : form_.Controls()) control->Observe(nullptr);
}

QWidget* FormWindow::WidgetFor(const ui::Control& control) const {
    const auto found = widgets_.find(&control);
    return found == widgets_.end() ? nullptr : found->second;
}

ui::Button* FormWindow::EnterButton(const ui::Edit& field) const {
    if (ui::Button* named = field.EnterButton()) return named;
    for (ui::Control* control : form_.TabOrder()) {
        if (control->Kind() == ui::ControlKind::Button && !IsQuit(*control)) {
            return static_cast<ui::Button*>(control);
        }
    }
    return nullptr;
}

void FormWindow::PressEnter(const ui::Edit& field) {
    ui::Button* button = EnterButton(field);
    if (!button) return;
    // Through the widget, so that a hidden or disabled button stays unpressed.
    if (auto* widget = qobject_cast<QPushButton*>(WidgetFor(*button))) widget->click();
}

void FormWindow::ShowCentred() {
    resize(form_.Width(), form_.Height() + MenuBarHeight());
    if (QScreen* where = screen()) move(where->availableGeometry().center() - rect().center());
    show();
    // The frame is known only once the window system has framed the window,
    // which a window manager may do a little after the window is mapped;
    // then the client area shrinks so that the outer size is the design size.
    QTimer::singleShot(0, this, [this] { FitFrame(); });
    QTimer::singleShot(250, this, [this] { FitFrame(); });
}

void FormWindow::FitFrame() {
    const QSize frame = frameGeometry().size() - geometry().size();
    const QSize client(form_.Width() - frame.width(),
                       form_.Height() - frame.height() + MenuBarHeight());
    // A window whose controls grow with it may be made larger, never
    // smaller; one whose controls keep their places keeps its size, rather
    // than hide them or offer room it leaves empty.
    if (form_.Resizable()) {
        setMinimumSize(client);
    } else {
        setFixedSize(client);
    }
    if (size() == client) return;
    resize(client);
    if (QScreen* where = screen()) {
        move(where->availableGeometry().center() -
             QRect(QPoint(), frameGeometry().size()).center());
    }
}

}  // namespace dscalc::qt
