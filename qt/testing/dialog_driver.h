// For Qt tests: answers the real modal boxes and prompts of a click as an
// observer would, checking each against the one expected.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace dscalc::testing {

// Answers the modal boxes as they come up, in the order expected. Armed
// before the click, because the click returns only when the last box closes;
// a box nobody expected is rejected so that a test never hangs.
class DialogDriver : public QObject {
public:
    enum class Kind { Message, Error, Prompt, Cancel, Fields };
    struct Step {
        Kind kind;
        QString caption;
        QString text;
        QString answer;
        QStringList shown = {};  // a fields box's texts when it opens
        QStringList typed = {};  // and those typed over them before OK
    };

    DialogDriver() {
        connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
        timer_.start(10);
    }
    DialogDriver& Expect(Kind kind, QString caption, QString text, QString answer = {}) {
        steps_.append({kind, std::move(caption), std::move(text), std::move(answer)});
        return *this;
    }
    // A fields box (one-line fields and multi-line notes in a form layout).
    DialogDriver& ExpectFields(QString caption, QStringList shown, QStringList typed) {
        steps_.append(
            {Kind::Fields, std::move(caption), {}, {}, std::move(shown), std::move(typed)});
        return *this;
    }
    QStringList Problems() const {
        QStringList all = problems_;
        for (const Step& left : steps_) all << "never shown: " + left.caption + " / " + left.text;
        return all;
    }

private:
    void Tick() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        if (steps_.isEmpty()) {
            problems_ << "unexpected box: " + modal->windowTitle();
            static_cast<QDialog*>(modal)->reject();
            return;
        }
        const Step step = steps_.takeFirst();
        if (modal->windowTitle() != step.caption) {
            problems_ << "caption " + modal->windowTitle() + ", expected " + step.caption;
        }
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            const bool error = step.kind == Kind::Error;
            if (step.kind != Kind::Message && !error)
                problems_ << "a message box instead of a prompt";
            if (box->text() != step.text) problems_ << "text '" + box->text() + "'";
            if (box->icon() != (error ? QMessageBox::Critical : QMessageBox::NoIcon)) {
                problems_ << "wrong icon on " + box->text();
            }
            if (box->buttons().size() != 1 || box->buttons().front()->text() != "OK") {
                problems_ << "not one OK button";
            }
            box->button(QMessageBox::Ok)->click();
            return;
        }
        if (step.kind == Kind::Fields) {
            AnswerFields(static_cast<QDialog*>(modal), step);
            return;
        }
        auto* edit = modal->findChild<QLineEdit*>();
        auto* label = modal->findChild<QLabel*>();
        if (!edit || !label || (step.kind != Kind::Prompt && step.kind != Kind::Cancel)) {
            problems_ << "not the prompt expected: " + step.text;
            static_cast<QDialog*>(modal)->reject();
            return;
        }
        if (label->text() != step.text) problems_ << "prompt '" + label->text() + "'";
        if (edit->maxLength() != 255 || !edit->text().isEmpty()) problems_ << "field not 255/empty";
        if (step.kind == Kind::Cancel) {
            QTest::keyClick(edit, Qt::Key_Escape);
        } else {
            QTest::keyClicks(edit, step.answer);
            QTest::keyClick(edit, Qt::Key_Return);  // OK is the default button
        }
    }

    // Each label's buddy is its field, in the order of the labels.
    void AnswerFields(QDialog* dialog, const Step& step) {
        QList<QWidget*> fields;
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            if (label->buddy()) fields << label->buddy();
        }
        if (fields.size() != step.shown.size() || fields.size() != step.typed.size()) {
            problems_ << "not the fields box expected: " + step.caption;
            dialog->reject();
            return;
        }
        for (qsizetype i = 0; i < fields.size(); ++i) {
            QWidget* field = fields[i];
            const auto* line = qobject_cast<QLineEdit*>(field);
            const auto* notes = qobject_cast<QPlainTextEdit*>(field);
            const QString text = line ? line->text() : notes ? notes->toPlainText() : QString();
            if (text != step.shown[i])
                problems_ << "field " + QString::number(i + 1) + " '" + text + "'";
            field->setFocus();
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(field, Qt::Key_Delete);
            QTest::keyClicks(field, step.typed[i]);
        }
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->text() == "OK") {
                button->click();
                return;
            }
        }
        problems_ << "no OK in " + step.caption;
        dialog->reject();
    }

    QTimer timer_;
    QList<Step> steps_;
    QStringList problems_;
};

}  // namespace dscalc::testing
