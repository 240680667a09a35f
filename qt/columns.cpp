// Memo columns that stand side by side form a table that scrolls as one:
// the column widget, the table that keeps its columns on the same first
// row, and which of a form's memos make up each table.
#include <QAccessible>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "binding.h"
#include "internal.h"

namespace dscalc::qt {

namespace {

class Table;

// A memo column. In a table it carries empty lines below its own text, so
// that it scrolls as far as the longest column of the table: the same scroll
// value is then the same first row in every column (they share the font and
// the line height). The form never sees those lines.
class Column : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;
    ~Column() override;

    Table* table = nullptr;  // none for a column on its own

    int OwnLines() const { return document()->blockCount() - padding_; }
    // Each empty line below is one LF at the end of the plain text.
    QString OwnText() const { return toPlainText().chopped(padding_); }
    // After the observer's edit: the empty lines below that are still there
    // stay padding; one typed into, or joined to the text, is padding no more.
    void KeepPaddingAfterEdit() { padding_ = std::min(padding_, EmptyLinesAtEnd()); }
    void SetPadding(int lines);

protected:
    void paintEvent(QPaintEvent* event) override {
        QPlainTextEdit::paintEvent(event);
        if (!isReadOnly()) NightCaret(viewport(), cursorRect());
    }

    // A selection copied or dragged ends with the column's own text.
    QMimeData* createMimeDataFromSelection() const override {
        const QTextCursor selection = textCursor();
        const QTextBlock last = document()->findBlockByNumber(OwnLines() - 1);
        const int end = last.position() + last.length() - 1;
        if (selection.selectionEnd() <= end) return QPlainTextEdit::createMimeDataFromSelection();
        QTextCursor own(document());
        own.setPosition(std::min(selection.selectionStart(), end));
        own.setPosition(end, QTextCursor::KeepAnchor);
        auto* data = new QMimeData;
        data->setText(own.selection().toPlainText());
        return data;
    }

private:
    // Empty lines at the end, the first line never counted.
    int EmptyLinesAtEnd() const {
        int count = 0;
        for (QTextBlock line = document()->lastBlock();
             line.previous().isValid() && line.length() == 1;  // the LF alone
             line = line.previous()) {
            ++count;
        }
        return count;
    }

    int padding_ = 0;
};

// Columns that scroll as one: wheel, keys, scroll bar, typing and appended
// lines in any column bring the others to the same first row.
class Table : public QObject {
public:
    Table(std::vector<Column*> columns, QObject* parent) : QObject(parent), columns_(columns) {
        for (Column* column : columns_) {
            column->table = this;
            // The scroll bar tells of the wheel, the bar and the keys that
            // step it; the view moved by the text cursor (arrow keys, Page
            // Up and Down, typing) tells only by asking for a repaint.
            connect(column->verticalScrollBar(), &QScrollBar::valueChanged, this,
                    [this, column] { Follow(column); });
            connect(column, &QPlainTextEdit::updateRequest, this,
                    [this, column] { Follow(column); });
        }
    }

    // Pads the shorter columns to the longest one's lines.
    void Refit() {
        int longest = 0;
        for (Column* column : columns_) longest = std::max(longest, column->OwnLines());
        for (Column* column : columns_) column->SetPadding(longest - column->OwnLines());
    }

    // After the observer's edit in a column, once the edit is done: a line
    // padded in the middle of it would take the place of the typed text.
    void RefitSoon(Column* leader) {
        leader_ = leader;
        if (refitPending_) return;
        refitPending_ = true;
        QTimer::singleShot(0, this, [this] {
            refitPending_ = false;
            Refit();
            if (leader_) Follow(leader_);
        });
    }

    // Brings every other column to the leader's first row.
    void Follow(Column* leader) {
        if (following_ || columns_.empty()) return;
        following_ = true;
        const int top = leader->verticalScrollBar()->value();
        for (Column* column : columns_) {
            if (column != leader) column->verticalScrollBar()->setValue(top);
        }
        following_ = false;
    }

    // A column is going: the others scroll on their own from now on.
    void Disband() {
        for (Column* column : columns_) column->table = nullptr;
        columns_.clear();
    }

private:
    std::vector<Column*> columns_;
    bool following_ = false;  // the others' scroll bars report back while they follow
    bool refitPending_ = false;
    QPointer<Column> leader_;
};

Column::~Column() {
    if (table) table->Disband();
}

void Column::SetPadding(int lines) {
    if (lines == padding_) return;
    const QSignalBlocker quiet(this);
    // Lines inserted at the text cursor would carry it along into the
    // padding, where the next typed line would not stand below the text.
    const QTextCursor before = textCursor();
    const int anchor = before.anchor();
    const int position = before.position();
    QTextCursor cursor(document());
    // Part of the last change, so that an undo takes back the observer's
    // typing and not only the padding that followed it.
    cursor.joinPreviousEditBlock();
    if (lines > padding_) {
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QString(lines - padding_, '\n'));
    } else {
        const QTextBlock last = document()->findBlockByNumber(OwnLines() + lines - 1);
        cursor.setPosition(last.position() + last.length() - 1);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    cursor.endEditBlock();
    const bool grown = lines > padding_;
    padding_ = lines;
    if (grown && (textCursor().position() != position || textCursor().anchor() != anchor)) {
        QTextCursor back(document());
        back.setPosition(anchor);
        back.setPosition(position, QTextCursor::KeepAnchor);
        setTextCursor(back);
    }
}

}  // namespace

std::vector<std::vector<ui::Memo*>> Tables(const ui::Form& form) {
    std::vector<ui::Memo*> memos;
    for (ui::Control* control : form.Controls()) {
        if (control->Kind() == ui::ControlKind::Memo)
            memos.push_back(static_cast<ui::Memo*>(control));
    }
    std::sort(memos.begin(), memos.end(), [](const ui::Memo* a, const ui::Memo* b) {
        return a->Geometry().left < b->Geometry().left;
    });
    // A column joins every table of the same parent with a column whose
    // rows it overlaps; one that overlaps two tables joins them into one.
    std::vector<std::vector<ui::Memo*>> tables;
    for (ui::Memo* memo : memos) {
        const auto beside = [memo](const ui::Memo* other) {
            const ui::Rect& a = memo->Geometry();
            const ui::Rect& b = other->Geometry();
            return other->Parent() == memo->Parent() && a.top < b.Bottom() && b.top < a.Bottom();
        };
        std::vector<ui::Memo*> joined;
        std::erase_if(tables, [&](const std::vector<ui::Memo*>& table) {
            if (std::none_of(table.begin(), table.end(), beside)) return false;
            joined.insert(joined.end(), table.begin(), table.end());
            return true;
        });
        joined.push_back(memo);
        std::sort(joined.begin(), joined.end(), [](const ui::Memo* a, const ui::Memo* b) {
            return a->Geometry().left < b->Geometry().left;
        });
        tables.push_back(std::move(joined));
    }
    std::erase_if(tables, [](const std::vector<ui::Memo*>& table) { return table.size() < 2; });
    return tables;
}

QString ColumnText(const QWidget* column) {
    if (const auto* memo = dynamic_cast<const Column*>(column)) return memo->OwnText();
    if (const auto* edit = qobject_cast<const QPlainTextEdit*>(column)) return edit->toPlainText();
    return {};
}

QWidget* CreateMemo(ui::Memo& model, QWidget* parent) {
    auto* memo = new Column(parent);
    memo->setReadOnly(!model.GetStyle().editable);
    // A column of figures holds no tab: Tab moves on to the next control.
    memo->setTabChangesFocus(true);
    memo->setCursorWidth(NightVision() ? 0 : 1);  // at night the column draws its own
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QTextOption option = memo->document()->defaultTextOption();
    option.setAlignment(AlignmentOf(model));
    option.setWrapMode(QTextOption::NoWrap);
    memo->document()->setDefaultTextOption(option);
    auto shown = std::make_shared<std::size_t>(0);
    if (model.GetStyle().editable) {
        QObject::connect(memo, &QPlainTextEdit::textChanged, [memo, &model, shown] {
            memo->KeepPaddingAfterEdit();
            model.Type(memo->OwnText().toStdString());
            *shown = model.Lines().size();
            // A new line typed in one column: the others grow with it.
            if (memo->table) memo->table->RefitSoon(memo);
        });
    }
    auto sync = [memo, &model, shown] {
        // Only ever appended to: show the lines not yet on screen, and
        // keep the newest one in view as readings arrive.
        const QSignalBlocker quiet(memo);
        // Below the column's own last line, above its table's padding.
        QTextCursor cursor(memo->document()->findBlockByNumber(memo->OwnLines() - 1));
        cursor.movePosition(QTextCursor::EndOfBlock);
        // One insertion for all of them: line by line, a span of ten
        // thousand rows took the column seconds to lay out.
        QString lines;
        for (; *shown < model.Lines().size(); ++*shown) {
            // The empty document already holds the first line.
            if (*shown > 0) lines += '\n';
            lines += ToQ(model.Lines()[*shown]);
        }
        if (!lines.isEmpty()) {
            const int at = cursor.position();
            cursor.insertText(lines);
            // Heard as it arrives: Qt tells of a change of the text in one
            // event that its AT-SPI bridge drops (see qt/accessibility.cpp).
            QAccessibleTextInsertEvent arrived(memo, at, lines);
            QAccessible::updateAccessibility(&arrived);
        }
        if (memo->table) memo->table->Refit();
        memo->setTextCursor(cursor);
        memo->ensureCursorVisible();
        if (memo->table) memo->table->Follow(memo);
    };
    sync();
    model.Observe(sync);
    return memo;
}

void FormWindow::BuildTables() {
    for (const std::vector<ui::Memo*>& memos : Tables(form_)) {
        std::vector<Column*> columns;
        for (const ui::Memo* memo : memos)
            columns.push_back(static_cast<Column*>(widgets_.at(memo)));
        // Deleted with its first column; the first column to go disbands it.
        auto* table = new Table(columns, columns.front());
        table->Refit();
        table->Follow(columns.front());
    }
}

}  // namespace dscalc::qt
