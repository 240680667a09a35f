// The modal boxes of the calculators: messages and errors, the one-line
// prompt, the save and open boxes, the fields box and the pick box.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "binding.h"
#include "internal.h"

namespace dscalc::qt {

namespace {

class PromptDialog;
QWidget* ClosePrompt();

QWidget* DialogOwner() {
    // A box after a prompt stands where the prompt stood, over its owner.
    if (QWidget* owner = ClosePrompt()) return owner;
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

// A dialog of the calculators: centred on its screen when shown, with OK
// (the default) and Cancel centred below what it asks.
class CentredDialog : public QDialog {
public:
    explicit CentredDialog(QWidget* owner) : QDialog(owner) {}

protected:
    QDialogButtonBox* OkCancelButtons() {
        auto* buttons = new QDialogButtonBox(this);
        QPushButton* ok = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
        buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
        ok->setDefault(true);
        buttons->setCenterButtons(true);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        return buttons;
    }

    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        if (QScreen* where = screen()) {
            move(where->availableGeometry().center() - rect().center());
        }
    }
};

// The one-line prompt, a box of its own for each question. A box answered
// stays open until the click's next box is up and has the keyboard, or the
// click goes on without another: closed before, the window behind would take
// the focus back for a moment between two prompts of one click (ten
// timings, say), and a screen reader would read its last field before every
// prompt.
class PromptDialog : public CentredDialog {
public:
    explicit PromptDialog(QWidget* owner) : CentredDialog(owner) {
        setWindowModality(Qt::ApplicationModal);
        auto* layout = new QVBoxLayout(this);
        label_ = new QLabel(this);
        label_->setTextFormat(Qt::PlainText);
        edit_ = new Field(this);
        edit_->setMaxLength(255);
        label_->setBuddy(edit_);
        QDialogButtonBox* buttons = OkCancelButtons();
        layout->addWidget(label_);
        layout->addWidget(edit_);
        layout->addWidget(buttons);
    }

    // Asks one question; the box stays open after it. `before`, the box
    // of the click's last question, goes once this one has the keyboard.
    std::optional<QString> Ask(const QString& caption, const QString& prompt,
                               QPointer<PromptDialog> before) {
        setWindowTitle(caption);
        label_->setText(prompt);
        edit_->clear();
        setMinimumWidth(std::max(280, QFontMetrics(font()).horizontalAdvance(prompt) + 40));
        setResult(0);
        show();
        activateWindow();
        edit_->setFocus(Qt::OtherFocusReason);
        if (before) {
            before->hide();
            before->deleteLater();
        }
        QEventLoop loop;
        loop_ = &loop;
        loop.exec(QEventLoop::DialogExec);
        loop_ = nullptr;
        if (result() != QDialog::Accepted) return std::nullopt;
        return edit_->text();
    }

    void done(int answer) override {
        if (!loop_) {
            QDialog::done(answer);
            return;
        }
        setResult(answer);
        loop_->exit();
    }

private:
    QLabel* label_;
    QLineEdit* edit_;
    QEventLoop* loop_ = nullptr;
};

// The prompt box left open after its last answer, until the click goes on
// to something other than another prompt; and the prompts asked so far.
QPointer<PromptDialog> openPrompt;
int promptsAsked = 0;

// Closes the prompt box left open, if one is; returns its owner.
QWidget* ClosePrompt() {
    if (!openPrompt) return nullptr;
    PromptDialog* prompt = openPrompt;
    openPrompt = nullptr;
    QWidget* owner = prompt->parentWidget();
    prompt->hide();
    // Gone before its owner is made active again: a window destroyed later
    // would take the application's focus window with it. Never from the
    // box's own events (its loop has ended when this is called).
    delete prompt;
    // The keyboard back to the window the prompts were asked over, on the
    // control that had it.
    if (owner && owner->isVisible()) owner->activateWindow();
    return owner;
}

void ShowBox(QMessageBox::Icon icon, const std::string& text, const std::string& caption) {
    QMessageBox box(icon, ToQ(caption), ToQ(text), QMessageBox::Ok, DialogOwner());
    if (NightVision() && icon != QMessageBox::NoIcon) box.setIconPixmap(Reddened(box.iconPixmap()));
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Ok)->setText("OK");
    box.exec();
}

}  // namespace

void QtDialogs::MessageBox(const std::string& text, const std::string& caption) {
    ShowBox(QMessageBox::NoIcon, text, caption);
}

bool QtDialogs::GuidanceBox(const std::string& text, const std::string& caption,
                            const std::string& choice) {
    QMessageBox box(QMessageBox::NoIcon, ToQ(caption), ToQ(text), QMessageBox::Ok, DialogOwner());
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Ok)->setText("OK");
    auto* check = new QCheckBox(ToQ(choice), &box);
    box.setCheckBox(check);
    box.exec();
    return check->isChecked();
}

void QtDialogs::ErrorBox(const std::string& text, const std::string& caption) {
    ShowBox(QMessageBox::Critical, text, caption);
}

std::optional<std::string> QtDialogs::SaveFileBox(const std::string& caption,
                                                  const std::string& suggested,
                                                  const std::vector<std::string>& filters) {
    QStringList kinds;
    for (const std::string& filter : filters) kinds << ToQ(filter);
    QString start = ToQ(suggested);
    if (QFileInfo(start).isRelative())
        start = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                    .filePath(start);
    // The box itself puts the kind's suffix on a name typed without one, so
    // that it asks before replacing the file of the name as completed
    // ("orbit" over an existing orbit.png), as it does for a name typed whole.
    QFileDialog box(DialogOwner(), ToQ(caption), start, kinds.join(";;"));
    box.setAcceptMode(QFileDialog::AcceptSave);
    box.setFileMode(QFileDialog::AnyFile);
    const auto suffixOf = [](const QString& filter) {
        // "PNG image (*.png)" -> "png"; "All files (*)" has none.
        const qsizetype star = filter.indexOf("*.");
        if (star < 0) return QString();
        QString suffix = filter.mid(star + 2);
        const qsizetype end = suffix.indexOf(QRegularExpression("[ );]"));
        return end < 0 ? suffix : suffix.left(end);
    };
    box.setDefaultSuffix(kinds.isEmpty() ? QString() : suffixOf(kinds.front()));
    QObject::connect(
        &box, &QFileDialog::filterSelected, &box,
        [&box, suffixOf](const QString& filter) { box.setDefaultSuffix(suffixOf(filter)); });
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) return std::nullopt;
    const QString chosen = box.selectedFiles().front();
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.toStdString();
}

std::optional<std::string> QtDialogs::OpenFileBox(const std::string& caption,
                                                  const std::string& folder,
                                                  const std::vector<std::string>& filters) {
    QStringList kinds;
    for (const std::string& filter : filters) kinds << ToQ(filter);
    const QString start = folder.empty()
                              ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                              : ToQ(folder);
    const QString chosen =
        QFileDialog::getOpenFileName(DialogOwner(), ToQ(caption), start, kinds.join(";;"));
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.toStdString();
}

std::optional<std::string> QtDialogs::OpenFolderBox(const std::string& caption,
                                                    const std::string& folder) {
    const QString start = folder.empty()
                              ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                              : ToQ(folder);
    const QString chosen = QFileDialog::getExistingDirectory(DialogOwner(), ToQ(caption), start);
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.toStdString();
}

void QtDialogs::ClickEnded() { ClosePrompt(); }

std::optional<std::string> QtDialogs::InputBox(const std::string& caption,
                                               const std::string& prompt) {
    // The click's last box, still open, gives way to this one once it is up.
    const QPointer<PromptDialog> before =
        openPrompt && openPrompt->isVisible() ? openPrompt : QPointer<PromptDialog>();
    openPrompt = new PromptDialog(before ? before->parentWidget() : DialogOwner());
    const QPointer<PromptDialog> asking = openPrompt;
    const int asked = ++promptsAsked;
    const std::optional<QString> answer = asking->Ask(ToQ(caption), ToQ(prompt), before);
    // Closed when the event loop next runs, unless another prompt has come
    // first (the click goes on without returning to the loop; the next
    // prompt's own loop runs this, and leaves the box open).
    QTimer::singleShot(0, qApp, [asking, asked] {
        if (asking == openPrompt && asked == promptsAsked) ClosePrompt();
    });
    if (!answer) return std::nullopt;
    return answer->toStdString();
}

namespace {

// Several lines of free text in a fields box; Tab goes on to the next field
// rather than into the text.
class NotesField : public QPlainTextEdit {
public:
    explicit NotesField(QWidget* parent) : QPlainTextEdit(parent) {
        setTabChangesFocus(true);
        setCursorWidth(NightVision() ? 0 : 1);  // at night the field draws its own
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPlainTextEdit::paintEvent(event);
        NightCaret(viewport(), cursorRect());
    }
};

// The label of a field as a screen reader says it: without its access key.
QString WithoutAccessKey(QString label) {
    label.replace("&&", QChar(0xE000));
    label.remove('&');
    label.replace(QChar(0xE000), "&");
    return label;
}

class FieldsDialog : public CentredDialog {
public:
    FieldsDialog(const QString& caption, const std::vector<ui::FieldRequest>& fields,
                 QWidget* owner)
        : CentredDialog(owner) {
        setWindowTitle(caption);
        auto* form = new QFormLayout;
        for (const ui::FieldRequest& request : fields) {
            if (request.readOnly && request.multiline) {
                // A long text to read and scroll through, not to type in:
                // Enter in it presses OK, as anywhere in the box.
                auto* said = new QPlainTextEdit(this);
                said->setPlainText(ToQ(request.text));
                said->setReadOnly(true);
                said->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                              Qt::TextSelectableByKeyboard);
                said->setTabChangesFocus(true);
                said->setMinimumSize(QFontMetrics(font()).averageCharWidth() * 72,
                                     QFontMetrics(font()).height() * 12);
                said->setAccessibleName(WithoutAccessKey(ToQ(request.label)));
                auto* label = new QLabel(ToQ(request.label), this);
                label->setTextFormat(Qt::PlainText);
                label->setBuddy(said);
                form->addRow(label);
                form->addRow(said);
                fields_.push_back(said);
                continue;
            }
            if (request.readOnly) {
                // Said whole, wrapped under the fields: a line to read, not
                // to type in.
                auto* said = new QLabel(ToQ(request.text), this);
                said->setTextFormat(Qt::PlainText);
                said->setWordWrap(true);
                said->setTextInteractionFlags(Qt::TextSelectableByMouse);
                said->setAccessibleName(WithoutAccessKey(ToQ(request.label)));
                if (!request.tip.empty()) said->setToolTip(ToQ(request.tip));
                form->addRow(said);
                fields_.push_back(said);
                continue;
            }
            auto* label = new QLabel(ToQ(request.label), this);
            label->setTextFormat(Qt::PlainText);
            QWidget* field;
            if (!request.choices.empty()) {
                // A drop-down of the choices that still takes what is typed.
                auto* box = new QComboBox(this);
                box->setEditable(true);
                box->setInsertPolicy(QComboBox::NoInsert);
                for (const std::string& choice : request.choices) box->addItem(ToQ(choice));
                box->setCurrentText(ToQ(request.text));
                box->setMinimumWidth(260);
                field = box;
            } else if (request.multiline) {
                auto* notes = new NotesField(this);
                notes->setPlainText(ToQ(request.text));
                notes->setMinimumHeight(QFontMetrics(font()).height() * 5);
                field = notes;
            } else {
                auto* line = new Field(ToQ(request.text), this);
                line->setMinimumWidth(260);
                field = line;
            }
            field->setAccessibleName(WithoutAccessKey(ToQ(request.label)));
            if (!request.tip.empty()) field->setToolTip(ToQ(request.tip));
            label->setBuddy(field);
            form->addRow(label, field);
            fields_.push_back(field);
        }
        QDialogButtonBox* buttons = OkCancelButtons();
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(form);
        layout->addWidget(buttons);
    }

    std::vector<std::string> Answers() const {
        std::vector<std::string> answers;
        for (const QWidget* field : fields_) {
            if (const auto* line = qobject_cast<const QLineEdit*>(field))
                answers.push_back(line->text().toStdString());
            else if (const auto* box = qobject_cast<const QComboBox*>(field))
                answers.push_back(box->currentText().toStdString());
            else if (const auto* said = qobject_cast<const QLabel*>(field))
                answers.push_back(said->text().toStdString());
            else
                answers.push_back(
                    static_cast<const QPlainTextEdit*>(field)->toPlainText().toStdString());
        }
        return answers;
    }

private:
    std::vector<QWidget*> fields_;
};

}  // namespace

std::optional<std::vector<std::string>> QtDialogs::FieldsBox(
    const std::string& caption, const std::vector<ui::FieldRequest>& fields) {
    FieldsDialog dialog(ToQ(caption), fields, DialogOwner());
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Answers();
}

namespace {

// A search field over a list of what it finds, listed anew as the observer
// types. The first item listed is the current one, so Enter takes it; the
// arrow and page keys in the field move through the list.
class PickDialog : public CentredDialog {
public:
    PickDialog(const QString& caption, const QString& prompt, const ui::PickSearch& search,
               const QString& initialSearch, QWidget* owner)
        : CentredDialog(owner), search_(search) {
        setWindowTitle(caption);
        auto* label = new QLabel(prompt, this);
        label->setTextFormat(Qt::PlainText);
        edit_ = new Field(this);
        edit_->setMaxLength(255);
        edit_->setAccessibleName(WithoutAccessKey(prompt));
        label->setBuddy(edit_);
        list_ = new QListWidget(this);
        list_->setAccessibleName(caption + ": what the search finds");
        list_->setMinimumSize(QFontMetrics(font()).averageCharWidth() * 72,
                              QFontMetrics(font()).height() * 16);
        list_->setUniformItemSizes(true);
        QDialogButtonBox* buttons = OkCancelButtons();
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(label);
        layout->addWidget(edit_);
        layout->addWidget(list_);
        layout->addWidget(buttons);
        connect(edit_, &QLineEdit::textChanged, this, [this] { Refill(); });
        connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
            if (item->flags() & Qt::ItemIsSelectable) accept();
        });
        edit_->installEventFilter(this);
        edit_->setText(initialSearch);
        Refill();  // an empty initial search changes no text
    }

    std::optional<ui::PickAnswer> Answer() const {
        const int row = list_->currentRow();
        if (row < 0 || row >= shown_) return std::nullopt;
        return ui::PickAnswer{searched_, static_cast<std::size_t>(row)};
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == edit_ && event->type() == QEvent::KeyPress) {
            switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
                QApplication::sendEvent(list_, event);
                return true;
            default:
                break;
            }
        }
        return CentredDialog::eventFilter(watched, event);
    }

private:
    void Refill() {
        searched_ = edit_->text().toStdString();
        const ui::PickItems found = search_(searched_);
        list_->clear();
        for (const std::string& item : found.items) list_->addItem(ToQ(item));
        shown_ = static_cast<int>(found.items.size());
        if (found.more > 0) {
            auto* more = new QListWidgetItem(ToQ(ui::MoreMatchedLine(found.more)), list_);
            more->setFlags(Qt::ItemIsEnabled);  // said, never chosen
        }
        if (shown_ > 0) list_->setCurrentRow(0);
    }

    const ui::PickSearch& search_;
    Field* edit_;
    QListWidget* list_;
    std::string searched_;
    int shown_ = 0;
};

}  // namespace

std::optional<ui::PickAnswer> QtDialogs::PickBox(const std::string& caption,
                                                 const std::string& prompt,
                                                 const ui::PickSearch& search,
                                                 const std::string& initialSearch) {
    PickDialog dialog(ToQ(caption), ToQ(prompt), search, ToQ(initialSearch), DialogOwner());
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Answer();
}

}  // namespace dscalc::qt
