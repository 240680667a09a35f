// A table control on screen: the model over the form's table (which holds
// every cell), the view with its keys, and the view's selection and sorting
// kept in step with the form's.
#include <QAbstractTableModel>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "binding.h"
#include "common/faults.h"
#include "common/numbers.h"
#include "internal.h"

namespace dscalc::qt {

namespace {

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

// Tab and Shift+Tab, with or without Ctrl: the keys that move the focus on
// from a table to the window's next (or previous) control.
bool IsTabKey(const QKeyEvent* event) {
    return event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
}
bool IsBackTab(const QKeyEvent* event) {
    return event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
}

// A cell's one-line editor: Tab never becomes text in it. Tab and Shift+Tab
// keep what was typed and move on out of the table, as from any field.
class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor &&
            (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (IsTabKey(key)) {
                if (event->type() == QEvent::ShortcutOverride) {
                    event->accept();
                    return true;
                }
                const bool back = IsBackTab(key);
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                if (auto* view = qobject_cast<QAbstractItemView*>(parent())) {
                    view->setFocus(Qt::OtherFocusReason);
                    LeaveTable(view, back);
                }
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

public:
    // Moves the focus to the control after (or before) the table in the
    // window's Tab order.
    static void LeaveTable(QWidget* view, bool back) {
        QWidget* next = view;
        do {
            next = back ? next->previousInFocusChain() : next->nextInFocusChain();
        } while (next != view && !(next->isVisibleTo(view->window()) && next->isEnabled() &&
                                   (next->focusPolicy() & Qt::TabFocus) &&
                                   next->window() == view->window() && !next->focusProxy()));
        if (next != view) next->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    }
};

// The view of a table: Delete, Ctrl+Z and Enter press the buttons the form
// names for them. Keys typed into a cell's editor go to the editor instead.
// The settings key of a table's column widths: its window's program and its
// name (or its first heading).
QString ColumnWidthsKey(const ui::Form& form, const ui::Table& table) {
    const std::string name = !table.GivenName().empty() ? table.GivenName()
                             : table.Headings().empty() ? std::string("table")
                                                        : table.Headings().front();
    return "columns/" + ToQ(form.ProgramName()) + "/" + ToQ(name);
}

// The widths the observer last dragged a table's columns to, where there
// are as many as it has columns.
QList<int> SavedColumnWidths(const QString& key, int columns) {
    if (!QFileInfo::exists(SettingsFilePath())) return {};
    const QSettings settings(SettingsFilePath(), QSettings::IniFormat);
    QList<int> widths;
    for (const QVariant& width : settings.value(key).toList()) {
        bool ok = false;
        const int pixels = width.toInt(&ok);
        if (!ok || pixels < 8 || pixels > 4000) return {};
        widths.push_back(pixels);
    }
    return widths.size() == columns ? widths : QList<int>{};
}

void SaveColumnWidths(const QString& key, const QHeaderView& header) {
    QVariantList widths;
    for (int column = 0; column < header.count(); ++column)
        widths.push_back(header.sectionSize(column));
    QSettings settings(SettingsFilePath(), QSettings::IniFormat);
    settings.setValue(key, widths);
}

// Widens each column to its widest cell. A long log is looked at in at most
// some 20 000 rows spread over it, and a cell is measured only when it is
// about as long in characters as the longest yet, so that a log of a hundred
// thousand rows opens without a wait; the figures of a column have one
// width a character in the fonts used.
void WidenToWidestCells(QTableView& view, const ui::Table& table) {
    const std::size_t rows = table.RowCount();
    const std::size_t columns = table.Headings().size();
    if (rows == 0) return;
    const std::size_t step = std::max<std::size_t>(1, rows / 20000);
    const QFontMetrics metrics(view.font());
    // The item delegate's own margin about a cell's text, and a pixel or two
    // for the grid line.
    const int margin =
        2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1) + 2;
    for (std::size_t column = 0; column < columns; ++column) {
        std::size_t longest = 0;
        int widest = 0;
        const auto look = [&](std::size_t row) {
            const std::string cell = table.Cell(row, column);
            if (cell.size() + 2 < longest) return;
            longest = std::max(longest, cell.size());
            widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(cell)));
        };
        for (std::size_t row = 0; row < rows; row += step) look(row);
        look(rows - 1);
        const int section = static_cast<int>(column);
        if (widest + margin > view.columnWidth(section))
            view.setColumnWidth(section, widest + margin);
    }
}

// The arrows move within the table; Tab, Shift+Tab (Ctrl+Tab and
// Ctrl+Shift+Tab too, as a text column takes them) and Escape move on out of
// it, as in any desktop table.
class TableView : public QTableView {
public:
    using QTableView::QTableView;
    std::function<void()> onDelete;
    std::function<void()> onUndo;
    std::function<void()> onEnter;  // empty where the form names no button

protected:
    bool event(QEvent* event) override {
        // Ctrl+Tab reaches a widget as a shortcut first; the table takes it.
        if (event->type() == QEvent::ShortcutOverride && IsTabKey(static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
        return QTableView::event(event);
    }

    void keyPressEvent(QKeyEvent* event) override {
        if (IsTabKey(event)) {
            CellDelegate::LeaveTable(this, IsBackTab(event));
            return;
        }
        if (state() != EditingState) {
            if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
                CellDelegate::LeaveTable(this, false);
                return;
            }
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

}  // namespace

QWidget* FormWindow::CreateTable(ui::Table& table, QWidget* parent) {
    auto* view = new TableView(parent);
    view->setTabKeyNavigation(false);
    view->setItemDelegate(new CellDelegate(view));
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
    // Columns as wide as their headings and their first rows need, then as
    // their widest figures need; the widths the observer dragged them to
    // come back the next time the window opens.
    view->horizontalHeader()->setResizeContentsPrecision(200);
    const QString widthsKey = ColumnWidthsKey(form_, table);
    auto fitting = std::make_shared<bool>(false);
    const auto fitColumns = [view, &table, widthsKey, fitting] {
        *fitting = true;
        view->resizeColumnsToContents();
        WidenToWidestCells(*view, table);
        const QList<int> saved =
            SavedColumnWidths(widthsKey, static_cast<int>(table.Headings().size()));
        for (int column = 0; column < saved.size(); ++column)
            view->setColumnWidth(column, saved[column]);
        *fitting = false;
    };
    fitColumns();
    // Kept once a drag has ended, not at each of its steps.
    auto* keep = new QTimer(view);
    keep->setSingleShot(true);
    keep->setInterval(400);
    QObject::connect(keep, &QTimer::timeout, view,
                     [view, widthsKey] { SaveColumnWidths(widthsKey, *view->horizontalHeader()); });
    QObject::connect(view->horizontalHeader(), &QHeaderView::sectionResized, keep, [keep, fitting] {
        if (!*fitting) keep->start();
    });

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
    table.Observe([view, model, &table, showSelection, syncing, fitColumns] {
        // A model reset empties the view's selection: not the form's.
        *syncing = true;
        if (model->Refresh()) fitColumns();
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

}  // namespace dscalc::qt
