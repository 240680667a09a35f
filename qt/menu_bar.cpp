// The menu bar of a window that shows one: every command of its context
// menu, found by name (File, Edit, View, Help) as in any desktop program.
#include <QMenuBar>

#include "binding.h"

namespace dscalc::qt {

void FormWindow::BuildMenuBar() {
    if (!form_.HasMenuBar()) return;
    auto* bar = new QMenuBar(this);
    bar->setNativeMenuBar(false);  // above the controls, on every system
    QMenu* file = bar->addMenu("&File");
    QMenu* edit = bar->addMenu("&Edit");
    QMenu* view = bar->addMenu("&View");
    QMenu* help = bar->addMenu("&Help");
    const std::vector<ui::Command*>& commands = form_.Commands();
    for (std::size_t i = 0; i < commands.size() && i < commandActions_.size(); ++i) {
        switch (commands[i]->InMenu()) {
        case ui::Menu::File:
            file->addAction(commandActions_[i]);
            break;
        case ui::Menu::Edit:
            edit->addAction(commandActions_[i]);
            break;
        case ui::Menu::View:
            view->addAction(commandActions_[i]);
            break;
        case ui::Menu::Help:
            help->addAction(commandActions_[i]);
            break;
        }
    }
    if (!file->isEmpty()) file->addSeparator();
    QAction* quit = file->addAction("&Quit");
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    addAction(quit);
    connect(quit, &QAction::triggered, this, [this] { close(); });
    if (!edit->isEmpty()) edit->addSeparator();
    edit->addAction(copyResults_);
    view->addAction(nightVision_);
    QMenu* brightness = view->addMenu("Night &brightness");
    for (QAction* level : brightnessActions_) brightness->addAction(level);
    // Help and About come with the program's help (SetProgramHelp), which
    // is set after the window is built.
    connect(help, &QMenu::aboutToShow, this, [this, help] {
        if (!helpAction_ || help->actions().contains(helpAction_)) return;
        help->addAction(helpAction_);
        help->addAction(aboutAction_);
    });
    bar->adjustSize();
    bar->setGeometry(0, 0, width(), bar->sizeHint().height());
    menuBar_ = bar;
}

int FormWindow::MenuBarHeight() const { return menuBar_ ? menuBar_->sizeHint().height() : 0; }

}  // namespace dscalc::qt
