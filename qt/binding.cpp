#include "binding.h"

#include <QAbstractTableModel>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPaintEngine>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QStyleOption>
#include <QSvgGenerator>
#include <QTableView>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextOption>
#include <QTextTable>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <iostream>
#include <string_view>

#include "common/faults.h"
#include "common/numbers.h"
#include "common/ui/names.h"
#include "image_view.h"
#include "run.h"

namespace dscalc::qt {

namespace {

QString ToQ(const std::string& text) { return QString::fromStdString(text); }

// Whether the application is in night vision (dim red on black).
bool nightVision = false;

// Dim reds on black: no green or blue at all, so nothing on the screen
// spoils the dark adaptation of the observer's eye.
const QColor kNightText(176, 0, 0);
const QColor kNightCaption(210, 0, 0);  // group captions, marked labels, caret

// Plain OK and Cancel buttons, without the icons some platforms add.
class CalculatorStyle : public QProxyStyle {
public:
    CalculatorStyle() = default;
    explicit CalculatorStyle(const QString& base) : QProxyStyle(base) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        // Qt draws the text cursor by inverting what is under it, which on
        // a dark red field is a bright cyan line; at night the fields draw
        // a red one of their own instead (NightCaret).
        if (metric == PM_TextCursorWidth && nightVision) return 0;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
    // The day style draws a group box's frame from an image, and reading that
    // image loads every image-format plugin while the window first comes up
    // (some 6 % of the work to the first frame). The same light rounded
    // frame, drawn.
    void DrawGroupBoxFrame(const QStyleOption* option, QPainter* painter,
                           const QWidget* widget) const {
        constexpr int kTopMargin = 4;
        int top = kTopMargin;
        const auto* box = qobject_cast<const QGroupBox*>(widget);
        if (!box || box->isCheckable() || !box->title().isEmpty()) {
            top += std::max(pixelMetric(PM_ExclusiveIndicatorHeight, option, widget),
                            option->fontMetrics.height());
        }
        const QRectF frame =
            QRectF(option->rect.adjusted(0, top, 0, 0)).adjusted(0.5, 0.5, -0.5, -0.5);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QColor(0, 0, 0, 40));
        painter->setBrush(QColor(0, 0, 0, 8));
        painter->drawRoundedRect(frame, 2.0, 2.0);
        painter->restore();
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element == PE_FrameGroupBox && !nightVision) {
            DrawGroupBoxFrame(option, painter, widget);
            return;
        }
        // The focus frame is dotted in black or white, whichever stands out
        // from the background: at night a dotted red instead.
        if (element == PE_FrameFocusRect && nightVision) {
            painter->save();
            painter->setPen(QPen(kNightCaption, 1, Qt::DotLine));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
            painter->restore();
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

// The text cursor at night: a red line where Qt would have drawn its own.
void NightCaret(QWidget* field, QRect cursor) {
    if (!nightVision || !field->hasFocus()) return;
    QPainter painter(field);
    painter.fillRect(QRect(cursor.center().x(), cursor.top(), 1, cursor.height()), kNightCaption);
}

class Field : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    // A window's shortcut (Ctrl+E, Export) works while the cursor is in a
    // field: the field keeps only the keys of its own editing (copy, paste,
    // undo, select all...), which it would otherwise take for itself
    // (Ctrl+E moves to the end of the line).
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride) {
            auto* key = static_cast<QKeyEvent*>(event);
            const QKeySequence typed(key->keyCombination());
            const bool editing =
                key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Cut) ||
                key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Undo) ||
                key->matches(QKeySequence::Redo) || key->matches(QKeySequence::SelectAll) ||
                !(key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier));
            if (!editing && WindowHasShortcut(typed)) {
                event->ignore();
                return true;
            }
        }
        return QLineEdit::event(event);
    }

    bool WindowHasShortcut(const QKeySequence& typed) const {
        const QWidget* top = window();
        if (!top) return false;
        for (const QAction* action : top->findChildren<QAction*>()) {
            if (action->isEnabled() && action->shortcuts().contains(typed)) return true;
        }
        for (const QAction* action : top->actions()) {
            if (action->isEnabled() && action->shortcuts().contains(typed)) return true;
        }
        return false;
    }

    void paintEvent(QPaintEvent* event) override {
        QLineEdit::paintEvent(event);
        if (!isReadOnly()) NightCaret(this, cursorRect());
    }
};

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

// A cell that reads whole as a number ("12.345", "-0.024").
bool IsFigure(const std::string& cell) {
    if (cell.empty() || cell.find_first_not_of(" ") == std::string::npos) return false;
    try {
        return ParseNumber(cell).has_value();
    } catch (const Fault&) {
        return false;  // beyond the range of a double: a number still, but not shown as one here
    }
}

// A table control on screen: a view of the form's table, which holds every
// cell, so that a log of a hundred thousand rows costs no widget per cell.
class TableModel : public QAbstractTableModel {
public:
    TableModel(ui::Table& table, QObject* parent) : QAbstractTableModel(parent), table_(table) {}

    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(table_.RowCount());
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(table_.Headings().size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || static_cast<std::size_t>(index.row()) >= table_.RowCount())
            return {};
        if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::AccessibleTextRole &&
            role != Qt::ToolTipRole && role != Qt::TextAlignmentRole)
            return {};
        const std::string cell = table_.Cell(table_.Order()[static_cast<std::size_t>(index.row())],
                                             static_cast<std::size_t>(index.column()));
        if (role == Qt::TextAlignmentRole) {
            // A figure right-aligned: a column's figures have its decimals,
            // so their points stand one under the other.
            return QVariant::fromValue(static_cast<Qt::Alignment::Int>(
                (IsFigure(cell) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
        }
        // A long note shows whole in its tooltip.
        if (role == Qt::ToolTipRole && cell.size() < 40) return {};
        return QString::fromStdString(cell);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
        if (orientation == Qt::Horizontal) {
            if (static_cast<std::size_t>(section) >= table_.Headings().size()) return {};
            return QString::fromStdString(table_.Headings()[static_cast<std::size_t>(section)]);
        }
        // The row's number in the given order (its place in the log),
        // whatever the sort.
        if (static_cast<std::size_t>(section) >= table_.RowCount()) return {};
        return static_cast<qulonglong>(table_.Order()[static_cast<std::size_t>(section)] + 1);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags flags = QAbstractTableModel::flags(index);
        if (table_.GetStyle().editable) flags |= Qt::ItemIsEditable;
        return flags;
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (role != Qt::EditRole || !index.isValid()) return false;
        const std::size_t row = table_.Order()[static_cast<std::size_t>(index.row())];
        const std::size_t column = static_cast<std::size_t>(index.column());
        const std::string typed = value.toString().toStdString();
        // After the editor has closed: a refusal's box shown from within
        // the delegate's commit would take the focus from an editor that is
        // still committing.
        QTimer::singleShot(0, this,
                           [this, row, column, typed] { table_.TypeCell(row, column, typed); });
        return true;
    }

    // After any change of the form's table; whether rows came into an empty
    // table.
    bool Refresh() {
        const bool filled = shownRows_ == 0 && table_.RowCount() > 0;
        if (shownRows_ != table_.RowCount() || shownColumns_ != table_.Headings().size()) {
            beginResetModel();
            shownRows_ = table_.RowCount();
            shownColumns_ = table_.Headings().size();
            endResetModel();
        } else if (shownRows_ > 0) {
            emit dataChanged(index(0, 0), index(static_cast<int>(shownRows_) - 1,
                                                static_cast<int>(shownColumns_) - 1));
            emit headerDataChanged(Qt::Vertical, 0, static_cast<int>(shownRows_) - 1);
        }
        return filled;
    }

private:
    ui::Table& table_;
    std::size_t shownRows_ = 0;
    std::size_t shownColumns_ = 0;
};

// The view of a table: Delete, Ctrl+Z and Enter press the buttons the form
// names for them. Keys typed into a cell's editor go to the editor instead.
class TableView : public QTableView {
public:
    using QTableView::QTableView;
    std::function<void()> onDelete;
    std::function<void()> onUndo;
    std::function<void()> onEnter;  // empty where the form names no button

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (state() != EditingState) {
            if (event->matches(QKeySequence::Delete) && onDelete) {
                onDelete();
                return;
            }
            if (event->matches(QKeySequence::Undo) && onUndo) {
                onUndo();
                return;
            }
            if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && onEnter) {
                onEnter();
                return;
            }
        }
        QTableView::keyPressEvent(event);
    }
};

QPalette NightPalette() {
    QPalette p;
    const auto set = [&p](QPalette::ColorRole role, QColor color) {
        p.setColor(QPalette::All, role, color);
    };
    set(QPalette::Window, QColor(0, 0, 0));
    set(QPalette::WindowText, kNightText);
    set(QPalette::Base, QColor(16, 0, 0));
    set(QPalette::AlternateBase, QColor(24, 0, 0));
    set(QPalette::Text, kNightText);
    set(QPalette::Button, QColor(28, 0, 0));
    set(QPalette::ButtonText, kNightText);
    set(QPalette::BrightText, kNightCaption);
    set(QPalette::Light, QColor(72, 0, 0));
    set(QPalette::Midlight, QColor(56, 0, 0));
    set(QPalette::Mid, QColor(40, 0, 0));
    set(QPalette::Dark, QColor(24, 0, 0));
    set(QPalette::Shadow, QColor(0, 0, 0));
    set(QPalette::Highlight, QColor(96, 0, 0));
    set(QPalette::HighlightedText, QColor(230, 0, 0));
    set(QPalette::PlaceholderText, QColor(80, 0, 0));
    set(QPalette::ToolTipBase, QColor(24, 0, 0));
    set(QPalette::ToolTipText, kNightText);
    set(QPalette::Link, kNightText);
    set(QPalette::LinkVisited, kNightText);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(QPalette::Disabled, role, QColor(80, 0, 0));
    }
    return p;
}

QColor ColorOf(ui::TextColor color) {
    switch (color) {
    case ui::TextColor::Blue:
        return nightVision ? kNightCaption : QColor(0, 0, 255);
    case ui::TextColor::MenuText:
        return QApplication::palette().color(QPalette::Text);
    case ui::TextColor::Magenta:
        return nightVision ? kNightCaption : QColor(255, 0, 255);
    case ui::TextColor::WindowText:
        break;
    }
    return QApplication::palette().color(QPalette::WindowText);
}

// The stop icon of the error box in shades of red for night vision.
QPixmap Reddened(const QPixmap& pixmap) {
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int level = std::max({qRed(line[x]), qGreen(line[x]), qBlue(line[x])});
            line[x] = qRgba(level * 200 / 255, 0, 0, qAlpha(line[x]));
        }
    }
    return QPixmap::fromImage(image);
}

Qt::Alignment AlignmentOf(const ui::Control& control) {
    switch (control.Alignment()) {
    case ui::Align::Right:
        return Qt::AlignRight;
    case ui::Align::Center:
        return Qt::AlignHCenter;
    case ui::Align::Auto:
    case ui::Align::Left:
        break;
    }
    return Qt::AlignLeft;
}

// A result is read out by its name and its value ("Position Angle: 67.384"),
// so that a screen reader announces the figure and not the caption alone;
// an empty result by its name only.
bool SpeaksValue(const ui::Control& control) {
    return ui::HoldsValue(control) &&
           (control.Bold() || control.Kind() == ui::ControlKind::ReadOnlyEdit);
}

QString SpokenName(const QString& name, const ui::Control& control) {
    const QString value = ToQ(control.Text()).trimmed();
    return value.isEmpty() ? name : name + ": " + value;
}

// Gives a result widget its name with the current value. QWidget tells the
// accessibility bridge of a new name (a NameChanged event), which makes a
// screen reader speak the new figure; an unchanged name is not said again.
void Announce(QWidget* widget, const QString& name, const ui::Control& control) {
    const QString spoken = SpokenName(name, control);
    if (widget->accessibleName() != spoken) widget->setAccessibleName(spoken);
}

// The same at a change of the result: its name is worked out again, since a
// result may be named by a unit or a meridian its window shows beside it
// only once it is worked out ("Separation: seconds of arc"), as the copied
// results name it.
void AnnounceChange(QWidget* widget, const ui::Control& control) {
    Announce(widget, ToQ(ui::NameOf(control)), control);
}

bool IsQuit(const ui::Control& control) {
    return control.Kind() == ui::ControlKind::Button && control.Text() == "&Quit";
}

QRect ToQRect(const ui::Rect& r) { return QRect(r.left, r.top, r.width, r.height); }

// A result label keeps its right edge: a text wider than the design width
// grows to the left instead of being cut.
void PlaceResultLabel(QLabel* label, const ui::Rect& design) {
    const int needed = QFontMetrics(label->font()).horizontalAdvance(label->text()) + 2;
    const int width = std::max(design.width, needed);
    label->setGeometry(design.Right() - width, design.top, width, design.height);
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

QFont CalculatorFont(int pixels, bool bold) {
    QFont font;
    font.setFamilies({"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans"});
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

void InstallLook(QApplication& app) {
    app.setStyle(new CalculatorStyle);
    app.setFont(CalculatorFont(13));
    SetNightVision(SavedNightVision());
}

bool NightVision() { return nightVision; }

void SetNightVision(bool on) {
    const bool changed = on != nightVision;
    nightVision = on;
    // The day style lights bevels with white and greys of its own; the plain
    // "Windows" style draws with the palette alone, so at night every pixel
    // comes from the reds.
    if (changed) {
        qApp->setStyle(on ? new CalculatorStyle("Windows") : new CalculatorStyle);
    }
    QApplication::setPalette(on ? NightPalette() : QApplication::style()->standardPalette());
    // Tooltips keep a palette of their own, from the platform: the day one is
    // kept for the way back.
    static const QPalette dayTips = QToolTip::palette();
    QToolTip::setPalette(on ? NightPalette() : dayTips);
}

QString SettingsFilePath() {
    // GenericConfigLocation is $XDG_CONFIG_HOME (or ~/.config) on Linux and
    // the user's application data folder on Windows and macOS.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath("dscalc/dscalc.conf");
}

bool SavedNightVision() {
    if (!QFileInfo::exists(SettingsFilePath())) return false;
    const QSettings settings(SettingsFilePath(), QSettings::IniFormat);
    return settings.value("night-vision", false).toBool();
}

void SaveNightVision(bool on) {
    QSettings settings(SettingsFilePath(), QSettings::IniFormat);
    settings.setValue("night-vision", on);
}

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
        if (event->type() == QEvent::PaletteChange) ColourTables();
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

FormWindow::~FormWindow() {
    form_.OnTerminate(nullptr);
    for (ui::Command* command : form_.Commands()) command->Observe(nullptr);
    for (ui::Control* control : form_.Controls()) control->Observe(nullptr);
}

QWidget* FormWindow::WidgetFor(const ui::Control& control) const {
    const auto found = widgets_.find(&control);
    return found == widgets_.end() ? nullptr : found->second;
}

QWidget* FormWindow::Create(ui::Control& control, QWidget* parent) {
    QWidget* widget = nullptr;
    const QString text = ToQ(control.Text());
    // A result is named with its value, kept up to date by its change hook.
    const QString name = ui::HoldsValue(control) ? ToQ(ui::NameOf(control)) : QString();
    const QString spokenName = SpeaksValue(control) ? name : QString();
    switch (control.Kind()) {
    case ui::ControlKind::GroupBox:
        widget = new QGroupBox(text, parent);
        break;
    case ui::ControlKind::Label:
    case ui::ControlKind::ResultLabel: {
        auto* label = new QLabel(text, parent);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(AlignmentOf(control) | Qt::AlignVCenter);
        if (control.Bold()) {
            // A result can be selected with the mouse and copied.
            label->setTextInteractionFlags(Qt::TextSelectableByMouse);
            label->setCursor(Qt::IBeamCursor);
        }
        control.Observe([label, &control, spokenName] {
            label->setText(ToQ(control.Text()));
            if (control.Kind() == ui::ControlKind::ResultLabel) {
                // Where the window's resizing placed it, if it did.
                const QVariant placed = label->property("dscalcPlacedRect");
                if (placed.isValid()) {
                    const QRect r = placed.toRect();
                    PlaceResultLabel(label, ui::Rect{r.left(), r.top(), r.width(), r.height()});
                } else {
                    PlaceResultLabel(label, control.Geometry());
                }
            }
            if (!spokenName.isEmpty()) AnnounceChange(label, control);
        });
        widget = label;
        break;
    }
    case ui::ControlKind::Edit:
    case ui::ControlKind::ReadOnlyEdit: {
        auto* edit = new Field(text, parent);
        auto& model = static_cast<ui::Edit&>(control);
        edit->setReadOnly(control.Kind() == ui::ControlKind::ReadOnlyEdit);
        edit->setAlignment(AlignmentOf(control) | Qt::AlignVCenter);
        QObject::connect(edit, &QLineEdit::textChanged,
                         [&model](const QString& typed) { model.Type(typed.toStdString()); });
        // Enter presses the window's calculate button, as in a dialog.
        QObject::connect(edit, &QLineEdit::returnPressed, [this, &model] { PressEnter(model); });
        control.Observe([edit, &control, spokenName] {
            edit->setText(ToQ(control.Text()));
            if (!spokenName.isEmpty()) AnnounceChange(edit, control);
        });
        widget = edit;
        break;
    }
    case ui::ControlKind::Memo: {
        auto* memo = new Column(parent);
        auto& model = static_cast<ui::Memo&>(control);
        memo->setReadOnly(!control.GetStyle().editable);
        memo->setCursorWidth(nightVision ? 0 : 1);  // at night the column draws its own
        memo->setLineWrapMode(QPlainTextEdit::NoWrap);
        memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        QTextOption option = memo->document()->defaultTextOption();
        option.setAlignment(AlignmentOf(control));
        option.setWrapMode(QTextOption::NoWrap);
        memo->document()->setDefaultTextOption(option);
        auto shown = std::make_shared<std::size_t>(0);
        if (control.GetStyle().editable) {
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
            if (!lines.isEmpty()) cursor.insertText(lines);
            if (memo->table) memo->table->Refit();
            memo->setTextCursor(cursor);
            memo->ensureCursorVisible();
            if (memo->table) memo->table->Follow(memo);
        };
        sync();
        control.Observe(sync);
        widget = memo;
        break;
    }
    case ui::ControlKind::Button: {
        auto* button = new QPushButton(text, parent);
        auto& model = static_cast<ui::Button&>(control);
        button->setAutoDefault(false);
        QObject::connect(button, &QPushButton::clicked, [&model] { model.Click(); });
        // A button that fires a command is enabled as the command is.
        button->setEnabled(model.Enabled());
        control.Observe([button, &model] { button->setEnabled(model.Enabled()); });
        widget = button;
        break;
    }
    case ui::ControlKind::Table:
        widget = CreateTable(static_cast<ui::Table&>(control), parent);
        break;
    case ui::ControlKind::Plot:
        widget = CreatePlot(static_cast<ui::Plot&>(control), parent);
        break;
    case ui::ControlKind::Image:
        widget = CreateImageView(static_cast<ui::ImageView&>(control), parent);
        break;
    case ui::ControlKind::RadioButton: {
        auto* radio = new QRadioButton(text, parent);
        auto& model = static_cast<ui::RadioButton&>(control);
        radio->setChecked(model.Checked());
        // A pair of radio buttons is one stop for Tab, on its checked
        // button; the arrow keys move between the two.
        const auto tabOnChecked = [radio, &model] {
            if (model.GetStyle().tabStop) {
                radio->setFocusPolicy(radio->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
            }
        };
        tabOnChecked();
        QObject::connect(radio, &QRadioButton::toggled, [&model, tabOnChecked](bool checked) {
            model.SetChecked(checked);
            tabOnChecked();
        });
        control.Observe([radio, &model] { radio->setChecked(model.Checked()); });
        widget = radio;
        break;
    }
    case ui::ControlKind::CheckBox: {
        auto* box = new QCheckBox(text, parent);
        auto& model = static_cast<ui::CheckBox&>(control);
        box->setChecked(model.Checked());
        QObject::connect(box, &QCheckBox::clicked,
                         [&model](bool checked) { model.Toggle(checked); });
        control.Observe([box, &model] {
            const QSignalBlocker quiet(box);
            box->setChecked(model.Checked());
        });
        widget = box;
        break;
    }
    }
    widget->setFont(CalculatorFont(control.FontPixels(), control.Bold()));
    widget->setGeometry(ToQRect(control.Geometry()));
    if (!control.Tip().empty()) widget->setToolTip(ToQ(control.Tip()));
    if (!spokenName.isEmpty()) {
        Announce(widget, spokenName, control);
    } else if (!name.isEmpty()) {
        widget->setAccessibleName(name);
    }
    if (!control.TakesFocus()) {
        // Out of the Tab order; a button or a result is still focused by a
        // click (a result then takes Ctrl+C for its selected text).
        const bool byClick = control.Kind() == ui::ControlKind::Button || control.Bold();
        widget->setFocusPolicy(byClick ? Qt::ClickFocus : Qt::NoFocus);
    }
    return widget;
}

QWidget* FormWindow::CreateTable(ui::Table& table, QWidget* parent) {
    auto* view = new TableView(parent);
    auto* model = new TableModel(table, view);
    model->Refresh();
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setEditTriggers(table.GetStyle().editable ? QAbstractItemView::DoubleClicked |
                                                          QAbstractItemView::EditKeyPressed |
                                                          QAbstractItemView::AnyKeyPressed
                                                    : QAbstractItemView::NoEditTriggers);
    view->setWordWrap(false);
    view->verticalHeader()->setDefaultSectionSize(QFontMetrics(view->font()).height() + 4);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->horizontalHeader()->setSectionsClickable(true);
    // The arrow shows only while the rows are sorted: shown always, it
    // takes its room in every heading's width, some twenty pixels a column
    // (a long log's O-C columns went off a 1600-pixel window for it).
    view->horizontalHeader()->setSortIndicatorShown(false);
    view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    view->horizontalHeader()->setHighlightSections(false);
    // Columns as wide as their headings and their first rows need: a look
    // at every row of a long log would hold up the window.
    view->horizontalHeader()->setResizeContentsPrecision(200);
    view->resizeColumnsToContents();

    // The view's selection and the form's follow each other; the flag keeps
    // one from echoing the other back.
    auto syncing = std::make_shared<bool>(false);
    const auto showSelection = [view, &table, syncing] {
        if (*syncing) return;
        *syncing = true;
        QItemSelection selection;
        std::vector<std::size_t> placeOf(table.RowCount());
        for (std::size_t place = 0; place < table.RowCount(); ++place)
            placeOf[table.Order()[place]] = place;
        for (std::size_t row : table.Selection()) {
            const int place = static_cast<int>(placeOf[row]);
            selection.select(view->model()->index(place, 0),
                             view->model()->index(place, view->model()->columnCount() - 1));
        }
        view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
        *syncing = false;
    };
    QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged,
                     [view, &table, syncing] {
                         if (*syncing) return;
                         *syncing = true;
                         std::vector<std::size_t> rows;
                         for (const QModelIndex& index : view->selectionModel()->selectedRows())
                             rows.push_back(table.Order()[static_cast<std::size_t>(index.row())]);
                         table.Select(std::move(rows));
                         *syncing = false;
                     });
    // A heading clicked sorts by its column, again the other way round, a
    // third time back to the log's own order.
    QObject::connect(view->horizontalHeader(), &QHeaderView::sectionClicked, [&table](int column) {
        if (table.SortColumn() != column) {
            table.SortBy(column);
        } else if (!table.SortDescending()) {
            table.SortBy(column, true);
        } else {
            table.SortBy(-1);
        }
    });
    table.Observe([view, model, &table, showSelection, syncing] {
        // A model reset empties the view's selection: not the form's.
        *syncing = true;
        if (model->Refresh()) view->resizeColumnsToContents();
        *syncing = false;
        view->horizontalHeader()->setSortIndicatorShown(table.SortColumn() >= 0);
        view->horizontalHeader()->setSortIndicator(
            table.SortColumn(), table.SortDescending() ? Qt::DescendingOrder : Qt::AscendingOrder);
        showSelection();
    });
    showSelection();
    // Through the button's widget, so that a disabled button stays unpressed.
    const auto press = [this](ui::Button* button) {
        if (!button) return;
        if (auto* widget = qobject_cast<QPushButton*>(WidgetFor(*button))) widget->click();
    };
    view->onDelete = [press, &table] { press(table.DeleteButton()); };
    view->onUndo = [press, &table] { press(table.UndoButton()); };
    if (table.EnterButton()) view->onEnter = [press, &table] { press(table.EnterButton()); };
    return view;
}

// --- Plots -----------------------------------------------------------------

PlotColours PlotColours::Of(const QPalette& palette) {
    return {palette.color(QPalette::Base), palette.color(QPalette::Text),
            palette.color(QPalette::Link), palette.color(QPalette::Mid)};
}

PlotColours PlotColours::Print() {
    return {QColor(255, 255, 255), QColor(0, 0, 0), QColor(0, 0, 224), QColor(160, 160, 160)};
}

namespace {

// Room around the figure, pixels: for the labels at its edge, the compass
// and the scale bar.
constexpr double kPlotMargin = 30.0;
constexpr double kDotRadius = 2.5;
constexpr int kLabelPixels = 11;

// Sky to pixels at one scale on both axes, north up and east to the left,
// the figure's extent centred in the area within the margin.
class SkyToPixels {
public:
    SkyToPixels(const ui::SkyBounds& bounds, const QRectF& area) {
        const QRectF inner = area.adjusted(kPlotMargin, kPlotMargin, -kPlotMargin, -kPlotMargin);
        const double width = bounds.Width();
        const double height = bounds.Height();
        const double byWidth = width > 0.0 ? inner.width() / width : HUGE_VAL;
        const double byHeight = height > 0.0 ? inner.height() / height : HUGE_VAL;
        scale_ = std::min(byWidth, byHeight);
        // A point has no extent: a second of arc is then a quarter of the
        // area, so that the scale bar still means something.
        if (!std::isfinite(scale_)) scale_ = std::min(inner.width(), inner.height()) / 4.0;
        midNorth_ = (bounds.minNorth + bounds.maxNorth) / 2.0;
        midEast_ = (bounds.minEast + bounds.maxEast) / 2.0;
        centre_ = inner.center();
    }
    QPointF operator()(const ui::SkyPoint& p) const {
        return {centre_.x() - (p.east - midEast_) * scale_,
                centre_.y() - (p.north - midNorth_) * scale_};
    }
    double Scale() const { return scale_; }  // pixels per second of arc

private:
    double scale_;
    double midNorth_;
    double midEast_;
    QPointF centre_;
};

void DrawArrowHead(QPainter& painter, QPointF from, QPointF to, double size) {
    const QPointF along = to - from;
    const double length = std::hypot(along.x(), along.y());
    if (!(length > 0.0)) return;
    const QPointF unit = along / length;
    const QPointF across(-unit.y(), unit.x());
    const QPointF back = to - unit * size;
    painter.drawPolygon(QPolygonF{to, back + across * (size / 2.5), back - across * (size / 2.5)});
}

// Labels that do not overlap each other or leave the area: each is tried
// right of its place, then left of it, and left out where neither has room.
// Widths are taken from the widest digit, so that ten thousand dates cost
// no text measuring.
class LabelPlaces {
public:
    LabelPlaces(const QFontMetricsF& metrics, const QRectF& area)
        : area_(area), height_(metrics.height()) {
        for (QChar digit : QString("0123456789-.")) {
            charWidth_ = std::max(charWidth_, metrics.horizontalAdvance(digit));
        }
    }
    // Where the label goes, or an empty rectangle when it has no room.
    QRectF Place(QPointF at, const QString& text) {
        const double width = charWidth_ * text.size() + 2.0;
        for (const QRectF candidate :
             {QRectF(at.x() + 4.0, at.y() - height_ - 1.0, width, height_),
              QRectF(at.x() - 4.0 - width, at.y() - height_ - 1.0, width, height_),
              QRectF(at.x() + 4.0, at.y() + 1.0, width, height_)}) {
            if (!area_.contains(candidate)) continue;
            const bool free = std::none_of(taken_.begin(), taken_.end(), [&](const QRectF& r) {
                return r.intersects(candidate);
            });
            if (free) {
                taken_.push_back(candidate);
                return candidate;
            }
        }
        return {};
    }
    // Room kept for something drawn in any case (a mark's label).
    void Take(const QRectF& rect) { taken_.push_back(rect); }

private:
    QRectF area_;
    double height_;
    double charWidth_ = 0.0;
    std::vector<QRectF> taken_;
};

void DrawCompass(QPainter& painter, const QRectF& area, const QColor& ink) {
    const QPointF origin(area.right() - 18.0, area.top() + 36.0);
    const QPointF north = origin + QPointF(0.0, -20.0);
    const QPointF east = origin + QPointF(-20.0, 0.0);
    painter.setPen(QPen(ink, 1.0));
    painter.setBrush(ink);
    painter.drawLine(origin, north);
    painter.drawLine(origin, east);
    DrawArrowHead(painter, origin, north, 6.0);
    DrawArrowHead(painter, origin, east, 6.0);
    painter.drawText(QRectF(north.x() - 8.0, north.y() - 16.0, 16.0, 14.0), Qt::AlignCenter, "N");
    painter.drawText(QRectF(east.x() - 18.0, east.y() - 7.0, 16.0, 14.0), Qt::AlignCenter, "E");
}

void DrawScaleBar(QPainter& painter, const QRectF& area, double span, double scale,
                  const QColor& ink) {
    const ui::ScaleBar bar = ui::ScaleBarFor(span);
    const double pixels = bar.length * scale;
    const double y = area.bottom() - 12.0;
    const double x = area.left() + 12.0;
    painter.setPen(QPen(ink, 1.5));
    painter.drawLine(QPointF(x, y), QPointF(x + pixels, y));
    painter.drawLine(QPointF(x, y - 4.0), QPointF(x, y + 4.0));
    painter.drawLine(QPointF(x + pixels, y - 4.0), QPointF(x + pixels, y + 4.0));
    painter.drawText(QRectF(x, y - 20.0, std::max(pixels, 80.0), 14.0),
                     Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(bar.text));
}

}  // namespace

void PaintDrawing(QPainter& painter, const QRectF& area, const ui::Drawing& drawing,
                  const PlotColours& colours) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(area, colours.background);
    painter.setPen(QPen(colours.faint, 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area.adjusted(0.5, 0.5, -0.5, -0.5));
    const QFont font = CalculatorFont(kLabelPixels);
    painter.setFont(font);
    if (!drawing.message.empty()) {
        painter.setPen(colours.ink);
        painter.drawText(area.adjusted(16.0, 16.0, -16.0, -16.0),
                         Qt::AlignCenter | Qt::TextWordWrap,
                         QString::fromStdString(drawing.message));
        painter.restore();
        return;
    }
    const ui::SkyBounds bounds = ui::BoundsOf(drawing);
    const SkyToPixels toPixels(bounds, area);
    LabelPlaces labels(QFontMetricsF(font), area.adjusted(2.0, 2.0, -2.0, -2.0));
    const QPen ink(colours.ink, 1.2);

    // The compass and the bar first, so that no label is put over them.
    DrawCompass(painter, area, colours.ink);
    labels.Take(QRectF(area.right() - 60.0, area.top(), 60.0, 44.0));
    DrawScaleBar(painter, area, std::max(bounds.Width(), bounds.Height()), toPixels.Scale(),
                 colours.ink);
    labels.Take(QRectF(area.left(), area.bottom() - 34.0, 120.0, 34.0));

    painter.setBrush(Qt::NoBrush);
    painter.setPen(ink);
    for (const ui::Polyline& line : drawing.polylines) {
        QPolygonF points;
        points.reserve(static_cast<qsizetype>(line.points.size()));
        for (const ui::SkyPoint& p : line.points) points << toPixels(p);
        painter.setPen(QPen(colours.ink, 1.2,
                            line.stroke == ui::Stroke::Dashed ? Qt::DashLine : Qt::SolidLine));
        if (line.closed) {
            painter.drawPolygon(points);
        } else {
            painter.drawPolyline(points);
        }
    }
    for (const ui::Line& line : drawing.lines) {
        painter.setPen(QPen(colours.ink, 1.0,
                            line.stroke == ui::Stroke::Dashed ? Qt::DashLine : Qt::SolidLine));
        const QPointF to = toPixels(line.to);
        painter.drawLine(toPixels(line.from), to);
        if (!line.label.empty()) {
            const QRectF where(to.x() + 3.0, to.y() - 16.0, 14.0, 14.0);
            painter.drawText(where, Qt::AlignCenter, QString::fromStdString(line.label));
            labels.Take(where);
        }
    }
    painter.setPen(QPen(colours.ink, 1.5));
    painter.setBrush(colours.ink);
    for (const ui::Arrow& arrow : drawing.arrows) {
        const QPointF from = toPixels(arrow.from);
        const QPointF to = toPixels(arrow.to);
        painter.drawLine(from, to);
        DrawArrowHead(painter, from, to, 9.0);
    }
    for (const ui::Mark& mark : drawing.marks) {
        const QPointF at = toPixels(mark.at);
        painter.setPen(QPen(colours.ink, 1.2));
        if (mark.kind == ui::MarkKind::Primary) {
            // A star: a disc with four rays.
            painter.setBrush(colours.ink);
            painter.drawEllipse(at, 3.5, 3.5);
            for (const QPointF ray : {QPointF(7, 0), QPointF(-7, 0), QPointF(0, 7), QPointF(0, -7)})
                painter.drawLine(at, at + ray);
        } else {
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRectF(at.x() - 3.5, at.y() - 3.5, 7.0, 7.0));
        }
        if (!mark.label.empty()) {
            const QRectF where(at.x() + 5.0, at.y() + 2.0, 14.0, 14.0);
            painter.drawText(where, Qt::AlignCenter, QString::fromStdString(mark.label));
            labels.Take(where);
        }
    }
    for (const ui::Text& text : drawing.texts) {
        const QPointF at = toPixels(text.at);
        painter.drawText(at, QString::fromStdString(text.text));
    }

    // The measures: a line to the place the orbit predicts, a ring at the
    // measured place.
    for (const ui::Measure& measure : drawing.measures) {
        const QPointF at = toPixels(measure.measured);
        painter.setPen(QPen(colours.accent, 1.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawLine(at, toPixels(measure.predicted));
        painter.drawEllipse(at, 3.0, 3.0);
    }

    // Every dot: a filled disc each. On an image or a screen the disc is
    // drawn once and copied to each place, which takes ten thousand dates
    // well within a frame; in an SVG each is a circle of its own.
    std::vector<QPointF> dots;
    dots.reserve(drawing.dots.size());
    for (const ui::Dot& dot : drawing.dots) dots.push_back(toPixels(dot.at));
    const QPaintEngine* engine = painter.paintEngine();
    if (engine && engine->type() == QPaintEngine::Raster && dots.size() > 16) {
        const qreal ratio = painter.device()->devicePixelRatioF();
        const int side = static_cast<int>(std::ceil((2.0 * kDotRadius + 2.0) * ratio));
        QImage disc(side, side, QImage::Format_ARGB32_Premultiplied);
        disc.fill(Qt::transparent);
        disc.setDevicePixelRatio(ratio);
        {
            QPainter stamp(&disc);
            stamp.setRenderHint(QPainter::Antialiasing);
            stamp.setPen(Qt::NoPen);
            stamp.setBrush(colours.accent);
            const qreal middle = side / ratio / 2.0;
            stamp.drawEllipse(QPointF(middle, middle), kDotRadius, kDotRadius);
        }
        const QPointF toCorner(side / ratio / 2.0, side / ratio / 2.0);
        for (const QPointF& at : dots) painter.drawImage(at - toCorner, disc);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colours.accent);
        for (const QPointF& at : dots) painter.drawEllipse(at, kDotRadius, kDotRadius);
    }

    // Their labels, and those of the measures, where they have room.
    painter.setPen(colours.ink);
    for (std::size_t i = 0; i < drawing.dots.size(); ++i) {
        if (drawing.dots[i].label.empty()) continue;
        const QString text = QString::fromStdString(drawing.dots[i].label);
        const QRectF where = labels.Place(dots[i], text);
        if (!where.isEmpty()) painter.drawText(where, Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    for (const ui::Measure& measure : drawing.measures) {
        if (measure.label.empty()) continue;
        const QString text = QString::fromStdString(measure.label);
        const QRectF where = labels.Place(toPixels(measure.measured), text);
        if (!where.isEmpty()) painter.drawText(where, Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    painter.restore();
}

ui::ImageBytes QtRenderer::Render(const ui::Drawing& drawing, const std::string& title,
                                  const std::string& description, int width, int height,
                                  ui::ImageFormat format) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const QRectF area(0, 0, width, height);
    if (format == ui::ImageFormat::Svg) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(QSize(width, height));
        svg.setViewBox(QRect(0, 0, width, height));
        svg.setResolution(96);
        // Qt 6.4 writes both into the file as they stand: a star named
        // "A & B" would make the file unreadable XML.
        svg.setTitle(ToQ(title).toHtmlEscaped());
        svg.setDescription(ToQ(description).toHtmlEscaped());
        QPainter painter;
        if (!painter.begin(&svg)) return {"", "The SVG image could not be made"};
        PaintDrawing(painter, area, drawing, PlotColours::Print());
        painter.end();
    } else {
        // Twice the pixels of the size asked for, everything drawn twice as
        // large: sharp in print and on a screen of high density.
        QImage image(2 * width, 2 * height, QImage::Format_RGB32);
        if (image.isNull()) return {"", "The PNG image could not be made"};
        image.setDevicePixelRatio(2.0);
        QPainter painter(&image);
        PaintDrawing(painter, area, drawing, PlotColours::Print());
        painter.end();
        image.setText("Title", ToQ(title));
        image.setText("Description", ToQ(description));
        if (!image.save(&buffer, "PNG")) return {"", "The PNG image could not be made"};
    }
    return {buffer.data().toStdString(), ""};
}

namespace {

// A plot on screen: the form's drawing painted in the widget's palette.
class PlotWidget : public QWidget {
public:
    PlotWidget(const ui::Plot& plot, QWidget* parent) : QWidget(parent), plot_(plot) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        PaintDrawing(painter, rect(), plot_.GetDrawing(), PlotColours::Of(palette()));
        if (hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = rect().adjusted(2, 2, -2, -2);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
    }

private:
    const ui::Plot& plot_;
};

// A screen reader meets a plot as a picture, named and described.
QAccessibleInterface* PlotAccessible(const QString&, QObject* object) {
    if (auto* plot = dynamic_cast<PlotWidget*>(object))
        return new QAccessibleWidget(plot, QAccessible::Graphic);
    return nullptr;
}

}  // namespace

QWidget* FormWindow::CreatePlot(ui::Plot& plot, QWidget* parent) {
    static const bool accessible = [] {
        QAccessible::installFactory(PlotAccessible);
        return true;
    }();
    (void)accessible;
    auto* widget = new PlotWidget(plot, parent);
    widget->setFocusPolicy(Qt::StrongFocus);
    const auto describe = [widget, &plot] {
        widget->setAccessibleName(ToQ(ui::NameOf(plot)));
        widget->setAccessibleDescription(ToQ(plot.Description()));
    };
    describe();
    plot.Observe([widget, describe] {
        describe();
        widget->update();
    });
    return widget;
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
    // A window whose controls grow with it may be made larger, never smaller.
    if (form_.Resizable()) setMinimumSize(client);
    if (size() == client) return;
    resize(client);
    if (QScreen* where = screen()) {
        move(where->availableGeometry().center() -
             QRect(QPoint(), frameGeometry().size()).center());
    }
}

namespace {

QWidget* DialogOwner() {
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

class PromptDialog : public CentredDialog {
public:
    PromptDialog(const QString& caption, const QString& prompt, QWidget* owner)
        : CentredDialog(owner) {
        setWindowTitle(caption);
        auto* layout = new QVBoxLayout(this);
        auto* label = new QLabel(prompt, this);
        label->setTextFormat(Qt::PlainText);
        edit_ = new Field(this);
        edit_->setMaxLength(255);
        label->setBuddy(edit_);
        QDialogButtonBox* buttons = OkCancelButtons();
        layout->addWidget(label);
        layout->addWidget(edit_);
        layout->addWidget(buttons);
        setMinimumWidth(std::max(280, QFontMetrics(font()).horizontalAdvance(prompt) + 40));
    }
    QString Answer() const { return edit_->text(); }

private:
    QLineEdit* edit_;
};

void ShowBox(QMessageBox::Icon icon, const std::string& text, const std::string& caption) {
    QMessageBox box(icon, ToQ(caption), ToQ(text), QMessageBox::Ok, DialogOwner());
    if (nightVision && icon != QMessageBox::NoIcon) box.setIconPixmap(Reddened(box.iconPixmap()));
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Ok)->setText("OK");
    box.exec();
}

}  // namespace

void QtDialogs::MessageBox(const std::string& text, const std::string& caption) {
    ShowBox(QMessageBox::NoIcon, text, caption);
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

std::optional<std::string> QtDialogs::InputBox(const std::string& caption,
                                               const std::string& prompt) {
    PromptDialog dialog(ToQ(caption), ToQ(prompt), DialogOwner());
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Answer().toStdString();
}

namespace {

// Several lines of free text in a fields box; Tab goes on to the next field
// rather than into the text.
class NotesField : public QPlainTextEdit {
public:
    explicit NotesField(QWidget* parent) : QPlainTextEdit(parent) {
        setTabChangesFocus(true);
        setCursorWidth(nightVision ? 0 : 1);  // at night the field draws its own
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
            if (request.multiline) {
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

namespace {

// Qt's own command-line options, which QApplication takes out of argv; those
// in the first list take the next argument (or "=value") as their value.
constexpr std::string_view kQtOptionsWithValue[] = {"platform",
                                                    "platformpluginpath",
                                                    "platformtheme",
                                                    "plugin",
                                                    "qwindowgeometry",
                                                    "geometry",
                                                    "qwindowicon",
                                                    "icon",
                                                    "qwindowtitle",
                                                    "title",
                                                    "session",
                                                    "style",
                                                    "stylesheet",
                                                    "display",
                                                    "name",
                                                    "qmljsdebugger"};
constexpr std::string_view kQtFlags[] = {"reverse", "widgetcount", "testability",
                                         "nograb",  "dograb",      "sync"};

bool Among(std::string_view name, const auto& list) {
    return std::find(std::begin(list), std::end(list), name) != std::end(list);
}

void PrintUsage(std::ostream& out, const ui::ProgramHelp& help) {
    out << "Usage: " << help.program << " [OPTION]\n"
        << help.summary << ".\n\n"
        << "Opens the calculator's window. Press F1 in it for the help, or see the\n"
        << "manual page: man " << help.program << "\n\n"
        << "Options:\n"
        << "  -h, --help     print this help and exit\n"
        << "      --version  print the version and exit\n"
        << "Qt's own options, such as -platform NAME or -style NAME, are passed on.\n";
}

}  // namespace

std::optional<int> HandleCommandLine(int argc, const char* const* argv, const ui::ProgramHelp& help,
                                     std::ostream& out, std::ostream& err) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            PrintUsage(out, help);
            return 0;
        }
        if (arg == "--version") {
            out << help.program << " (dscalc) " << help.version << "\n";
            return 0;
        }
        // Qt reads "-style" and "--style" alike, and "-style=fusion".
        std::string_view name = arg;
        if (name.starts_with("--"))
            name.remove_prefix(2);
        else if (name.starts_with('-'))
            name.remove_prefix(1);
        const bool option = arg.size() > 1 && arg.starts_with('-');
        const auto equals = name.find('=');
        if (option && equals != std::string_view::npos &&
            Among(name.substr(0, equals), kQtOptionsWithValue)) {
            continue;
        }
        if (option && Among(name, kQtOptionsWithValue) && i + 1 < argc) {
            ++i;
            continue;
        }
        if (option && Among(name, kQtFlags)) continue;
        // The process serial number older macOS Finders pass to a bundle.
        if (name.starts_with("psn_")) continue;
        if (option) {
            err << help.program << ": unknown option '" << arg << "'\n";
        } else {
            err << help.program << ": unexpected argument '" << arg << "'\n";
        }
        PrintUsage(err, help);
        return 2;
    }
    return std::nullopt;
}

int RunForm(QApplication& app, ui::Form& form, const ui::ProgramHelp* help) {
    // The icon and desktop entry installed with the program share its id.
    const QString id = QString(DSCALC_ID_PREFIX ".") + ToQ(form.ProgramTitle());
    QGuiApplication::setDesktopFileName(id);
    app.setWindowIcon(QIcon::fromTheme(id));
    form.SetProgramName(
        QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString());
    QtDialogs dialogs;
    ui::DialogsInstaller installed(dialogs);
    QtRenderer renderer;
    ui::RendererInstaller drawings(renderer);
    FormWindow window(form);
    if (help) window.SetProgramHelp(*help);
    window.ShowCentred();
    return app.exec();
}

int RunApplication(int argc, char** argv, const ui::ProgramHelp& help,
                   const std::function<std::unique_ptr<ui::Form>()>& make) {
    // Before QApplication, which needs a display: --help and --version work
    // without one.
    if (const auto done = HandleCommandLine(argc, argv, help, std::cout, std::cerr)) return *done;
    QApplication app(argc, argv);
    InstallLook(app);
    // A form may show a box while it is made (a data file it opens on that
    // does not read), before its window exists.
    QtDialogs dialogs;
    ui::DialogsInstaller installed(dialogs);
    const std::unique_ptr<ui::Form> form = make();
    return RunForm(app, *form, &help);
}

}  // namespace dscalc::qt
