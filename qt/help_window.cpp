// The program's help in a window of its own beside the calculator (F1),
// and its About box.
#include <QEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include "binding.h"
#include "internal.h"

namespace dscalc::qt {

namespace {

// The help as a window of its own. Markdown tables get a light grey border
// of fixed colour; here they take the palette's, so that at night the grid
// is dim red like everything else.
class HelpBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;
    void ColourTables() {
        const QColor border = palette().color(QPalette::Mid);
        for (QTextFrame* frame : document()->rootFrame()->childFrames()) {
            if (auto* table = qobject_cast<QTextTable*>(frame)) {
                QTextTableFormat format = table->format();
                format.setBorderBrush(border);
                table->setFormat(format);
            }
        }
    }

    // Markdown paragraphs come without any space between them: half a
    // line after each paragraph and heading, outside lists and tables.
    void SpaceParagraphs() {
        QTextCursor cursor(document());
        cursor.beginEditBlock();
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
            cursor.setPosition(block.position());
            if (block.textList() || cursor.currentTable()) continue;
            QTextBlockFormat format;
            format.setBottomMargin(fontMetrics().height() / 2);
            cursor.mergeBlockFormat(format);
        }
        cursor.endEditBlock();
    }

protected:
    void changeEvent(QEvent* event) override {
        QTextBrowser::changeEvent(event);
        if (event->type() == QEvent::PaletteChange) {
            ColourTables();
            // Qt's caret inverts what is under it (bright cyan on dim
            // red): at night the red one of the fields instead.
            setCursorWidth(NightVision() ? 0 : 1);
        }
    }
    void paintEvent(QPaintEvent* event) override {
        QTextBrowser::paintEvent(event);
        NightCaret(viewport(), cursorRect());
    }
    // Escape closes the help, as it does a box.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
            close();
            return;
        }
        QTextBrowser::keyPressEvent(event);
    }
};

}  // namespace

void FormWindow::SetProgramHelp(const ui::ProgramHelp& help) {
    help_ = &help;
    if (helpAction_) return;
    helpAction_ = new QAction("&Help", this);
    helpAction_->setShortcut(QKeySequence(Qt::Key_F1));
    connect(helpAction_, &QAction::triggered, this, [this] { ShowHelp(); });
    aboutAction_ = new QAction(QString("&About %1...").arg(help.program), this);
    aboutAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F1));
    connect(aboutAction_, &QAction::triggered, this, [this] { ShowAbout(); });
    addAction(helpAction_);
    addAction(aboutAction_);
}

QWidget* FormWindow::ShowHelp() {
    if (!help_) return nullptr;
    if (!helpWindow_) {
        // A window of its own beside the calculator, not a modal box: the
        // observer reads it while typing. It draws with the application's
        // palette, so night vision reaches it as it does every window.
        auto* browser = new HelpBrowser(this);
        browser->setWindowFlags(Qt::Window);
        browser->setAttribute(Qt::WA_DeleteOnClose, false);
        browser->setWindowTitle(ToQ(form_.Caption()) + ": Help");
        browser->setOpenExternalLinks(true);
        // A caret in the text, so that the arrows move through it line by
        // line and a screen reader reads where it stands.
        browser->setTextInteractionFlags(Qt::TextBrowserInteraction | Qt::TextSelectableByKeyboard);
        browser->setCursorWidth(NightVision() ? 0 : 1);
        browser->setMarkdown(QString::fromUtf8(help_->text));
        browser->ColourTables();
        browser->SpaceParagraphs();
        browser->setAccessibleName(ToQ(form_.Caption()) + ": Help");
        browser->resize(560, 640);
        helpWindow_ = browser;
    }
    if (helpWindow_->isVisible()) {
        helpWindow_->raise();
        helpWindow_->activateWindow();
    }
    helpWindow_->show();
    // The help's text takes the keyboard, at its start when first opened.
    helpWindow_->activateWindow();
    helpWindow_->setFocus(Qt::ActiveWindowFocusReason);
    return helpWindow_;
}

QString FormWindow::AboutText() const {
    if (!help_) return {};
    return QStringList{ToQ(form_.Caption()),
                       QString("%1 (dscalc) %2").arg(help_->program, help_->version),
                       QString::fromUtf8(help_->summary),
                       QString("Licence: %1").arg(help_->licence), QString(help_->homepage)}
        .join('\n');
}

void FormWindow::ShowAbout() {
    if (!help_) return;
    QMessageBox box(QMessageBox::NoIcon, QString("About %1").arg(help_->program), AboutText(),
                    QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.button(QMessageBox::Ok)->setText("OK");
    box.exec();
}

}  // namespace dscalc::qt
