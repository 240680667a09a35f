// A form's window: its widgets built and kept in Tab order, its commands
// and context menu, copying the results, night vision switched, Enter in a
// field, and the window shown centred at its design outer size.
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <utility>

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
    MarkMainWindow(this);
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
    // Night vision's brightness, one of three, for every calculator.
    auto* levels = new QActionGroup(this);
    for (const auto& [brightness, caption] : {std::pair{NightBrightness::Dim, "&Dim"},
                                              std::pair{NightBrightness::Standard, "&Standard"},
                                              std::pair{NightBrightness::Bright, "&Bright"}}) {
        QAction* level = levels->addAction(caption);
        level->setCheckable(true);
        level->setChecked(GetNightBrightness() == brightness);
        connect(level, &QAction::triggered, this, [brightness] {
            SetNightBrightness(brightness);
            SaveNightBrightness(brightness);
        });
        brightnessActions_.push_back(level);
    }
    // The window's menu from the keyboard: Shift+F10 anywhere, the Menu key
    // where the focus has no menu of its own (a field has its Cut, Copy and
    // Paste).
    auto* windowMenu = new QAction("Window menu", this);
    windowMenu->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10));
    connect(windowMenu, &QAction::triggered, this, [this] { ShowWindowMenu(); });
    addAction(windowMenu);
    BuildCommands();
    BuildMenuBar();
    if (menuBar_) resize(form.Width(), form.Height() + MenuBarHeight());
    PlaceControls();
    AddFocusFrame(this);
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
    // Below the menu bar, and grown with the window, as the old ones were.
    PlaceControls();
    for (const auto& [control, widget] : widgets_) widget->show();
    if (focused) widgets_.at(focused)->setFocus();
}

void FormWindow::CopyResults() {
    QApplication::clipboard()->setText(ToQ(ui::ResultsText(form_)));
    // Said where the observer looks, and by a screen reader, which reads a
    // tooltip as it appears.
    QWidget* at = focusWidget() ? focusWidget() : this;
    QToolTip::showText(at->mapToGlobal(QPoint(0, at->height())), kResultsCopied, at);
}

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
        ShowResultsState(widget, *control);
    }
}

void FormWindow::contextMenuEvent(QContextMenuEvent* event) {
    ShowWindowMenu(event->globalPos(), event->reason() == QContextMenuEvent::Keyboard);
}

void FormWindow::ShowWindowMenu() {
    // Below the control that has the focus, as the Menu key opens it there.
    QWidget* at = focusWidget() && focusWidget()->window() == this ? focusWidget() : this;
    const QPoint where = at == this ? QPoint(8, 8) : QPoint(4, at->height());
    ShowWindowMenu(at->mapToGlobal(where), true);
}

void FormWindow::ShowWindowMenu(const QPoint& where, bool fromKeyboard) {
    QMenu menu(this);
    menu.addAction(copyResults_);
    menu.addAction(nightVision_);
    QMenu* brightness = menu.addMenu("Night &brightness");
    for (QAction* level : brightnessActions_) brightness->addAction(level);
    if (!commandActions_.empty()) {
        menu.addSeparator();
        for (QAction* action : commandActions_) menu.addAction(action);
    }
    if (helpAction_) {
        menu.addSeparator();
        menu.addAction(helpAction_);
        menu.addAction(aboutAction_);
    }
    // From the keyboard, on its first command, so that the arrows and a
    // screen reader start there.
    if (fromKeyboard) menu.setActiveAction(copyResults_);
    menu.exec(where);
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
    // A button that fires a command (Reduce Again under a table) works on
    // what was done before, not on the fields typed in.
    for (ui::Control* control : form_.TabOrder()) {
        if (control->Kind() == ui::ControlKind::Button && !IsQuit(*control) &&
            !static_cast<ui::Button*>(control)->FiresCommand()) {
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
