// What the files of the binding share among themselves and nothing outside
// qt/ needs: the text conversion, the night caret and colours, the one-line
// field every window and box types into, and a memo column's widget.
#pragma once

#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <string>

#include "common/ui/form.h"

namespace dscalc::qt {

inline QString ToQ(const std::string& text) { return QString::fromStdString(text); }

// --- The look (qt/look.cpp) ------------------------------------------------

// The text cursor at night: a red line where Qt would have drawn its own.
void NightCaret(QWidget* field, QRect cursor);

// A form's text colour in the current look.
QColor ColorOf(ui::TextColor color);

// The stop icon of the error box in shades of red for night vision.
QPixmap Reddened(const QPixmap& pixmap);

// A one-line field: a window's shortcuts pass through it, and at night it
// draws the red caret.
class Field : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool WindowHasShortcut(const QKeySequence& typed) const;
};

// --- What a screen reader hears (qt/accessibility.cpp) ------------------------

// A label read as text by a screen reader: a result, or a status line (in
// the role of a status bar) that a handler writes news into.
void MakeLive(QLabel* label, bool statusLine);
// A field that only shows a result, read as text and not editable.
void MakeReadOnlyText(QLineEdit* field);
// Tells a screen reader that a live label's text changed from `before`.
void AnnounceText(QLabel* label, const QString& before);
// A widget that only draws over others: no screen reader reads it.
void HideFromScreenReaders(QWidget* widget);
// A calculator's window, which a screen reader meets as a frame.
void MarkMainWindow(QWidget* window);

// --- Building a window (qt/controls.cpp, qt/columns.cpp) --------------------

Qt::Alignment AlignmentOf(const ui::Control& control);

// A memo column's widget (qt/columns.cpp).
QWidget* CreateMemo(ui::Memo& memo, QWidget* parent);
// A result label's widget dimmed, and named as out of date, while its
// form's results are (ui::Form::ResultsOutOfDate); nothing for the others.
void ShowResultsState(QWidget* widget, const ui::Control& control);

// Where the window's resizing put a result label (qt/resizing.cpp), read
// back when its text changes.
inline constexpr const char* kPlacedRect = "dscalcPlacedRect";

}  // namespace dscalc::qt
