// The toolkit-free calculator window: a form whose controls are plain value
// objects with their design geometry and texts. Handlers read and write the
// texts; a binding (the Qt one in the programs) shows them on screen and
// feeds typed text and clicks back. Nothing here needs a display.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dialogs.h"
#include "drawing.h"

namespace dscalc::ui {

// Design geometry in pixels at 96 dpi, relative to the parent's client area.
struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int Right() const { return left + width; }
    int Bottom() const { return top + height; }
};

enum class ControlKind {
    GroupBox,
    Label,
    ResultLabel,
    Edit,
    ReadOnlyEdit,
    Memo,
    Button,
    RadioButton,
    Table,
    Plot,
    CheckBox,
    Image,  // a picture clicked on (image_view.h)
    ProgressBar,
};

enum class TextColor { WindowText, Blue, MenuText, Magenta };

// Auto is the kind's own: right for result labels and memo columns (of
// figures), left for everything else.
enum class Align { Auto, Left, Right, Center };

// How a control follows its parent (the window, or its group box) when the
// observer makes the window larger than its design size: it stays where it
// was designed (Fixed), keeps its distance to the parent's right or bottom
// edge (Move), or grows with the parent (Stretch). A container says it once
// for all its controls with a growing row and column (Container::GrowRowAt,
// GrowColumnAt); a control's own Style may say it for itself. A window with
// a control that is not Fixed is resizable, never smaller than its design
// size.
enum class Grow { Fixed, Move, Stretch };

// What a control may set for itself; everything else comes from its kind.
struct Style {
    int fontPixels = 0;  // 0: the default of the kind (see Control::FontPixels)
    TextColor color = TextColor::WindowText;
    bool tabStop = true;
    Align align = Align::Auto;  // of the text within the control's rectangle
    bool editable = false;      // a memo the observer may type in
    bool bold = false;          // a label drawn bold (result labels always are)
    Grow growX = Grow::Fixed;   // across, as the window grows wider
    Grow growY = Grow::Fixed;   // down, as the window grows taller
};

class Button;
class Command;
class Form;
class GroupBox;
class Control;

// A form or a group box: what a control stands in.
class Container {
public:
    virtual ~Container() = default;
    virtual Form& OwnerForm() = 0;
    virtual GroupBox* AsGroupBox() { return nullptr; }

    // The row and the column that take what the container grows by, when
    // the window is made larger than its design (a form's client area, or a
    // group box that stretches). The row at y (in the container's own
    // coordinates): a control that spans it grows taller, one wholly below
    // it moves down, one above it stays. The column at x: the same across.
    // Without them, nothing in the container follows the growth.
    void GrowRowAt(int y) { growingRows_ = {y}; }
    void GrowColumnAt(int x) { growingColumns_ = {x}; }
    // Rows that share the growth equally, from the top down: two tables one
    // above the other both grow taller, the lower one moving down by what
    // the upper one grows.
    void GrowRowsAt(std::vector<int> ys) { growingRows_ = std::move(ys); }
    const std::vector<int>& GrowingRows() const { return growingRows_; }
    const std::vector<int>& GrowingColumns() const { return growingColumns_; }

private:
    std::vector<int> growingRows_;
    std::vector<int> growingColumns_;
};

// How far a control moves and how much larger it grows, across or down,
// when its container grows by some pixels.
struct Following {
    int move = 0;
    int stretch = 0;
};

class Control {
public:
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control() = default;

    ControlKind Kind() const { return kind_; }
    // The caption of a label, button, radio button or group box, or the
    // text of an edit field.
    const std::string& Text() const { return text_; }
    const Rect& Geometry() const { return rect_; }
    GroupBox* Parent() const { return parent_; }
    const Form& GetForm() const { return form_; }
    const Style& GetStyle() const { return style_; }
    int FontPixels() const;
    bool Bold() const { return kind_ == ControlKind::ResultLabel || style_.bold; }
    // How the control follows its container's growth: its style's, or else
    // where it lies against the container's growing column and row.
    Grow GrowX() const;
    Grow GrowY() const;
    // Its share of its container's growth by `growth` pixels across or down.
    Following FollowX(int growth) const;
    Following FollowY(int growth) const;
    // The alignment the control's text is drawn with (never Auto).
    Align Alignment() const;
    bool TakesFocus() const;
    // A line a handler writes news of what it did into ("Added to the
    // measures log: ..."), which a screen reader announces at each change:
    // a plain label designed without a caption and as wide as a line of
    // text, or one a form marks so.
    bool IsStatusLine() const;
    void MarkStatusLine() { statusLine_ = true; }

    // What a screen reader calls the control, and the caption of its value
    // in copied results, where the layout does not tell it well enough
    // (NameOf in common/ui/names.h works it out otherwise).
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& GivenName() const { return name_; }

    // The tooltip of an input field: its unit and how to type it ("degrees;
    // -0 for less than a degree south").
    void SetTip(std::string tip) { tip_ = std::move(tip); }
    const std::string& Tip() const { return tip_; }

    // The binding's hook: called after every change a handler makes.
    void Observe(std::function<void()> onChange) { onChange_ = std::move(onChange); }

protected:
    Control(Container& parent, ControlKind kind, std::string text, Rect rect, Style style);
    void SetTextAndNotify(std::string text);
    void Notify() const {
        if (onChange_) onChange_();
    }
    Form& ControlForm() const { return form_; }
    // The form or group box the control stands in.
    const Container& Holder() const;
    // Typed text arrives from the binding without a round trip to it.
    void SetTextQuietly(std::string text) { text_ = std::move(text); }

private:
    Form& form_;
    ControlKind kind_;
    std::string text_;
    Rect rect_;
    GroupBox* parent_;
    Style style_;
    bool designedEmpty_;
    bool statusLine_ = false;
    std::string name_;
    std::string tip_;
    std::function<void()> onChange_;
};

class GroupBox : public Control, public Container {
public:
    // Captions are blue unless the style names another colour.
    GroupBox(Container& parent, std::string caption, Rect rect,
             Style style = {.color = TextColor::Blue});
    Form& OwnerForm() override { return ControlForm(); }
    GroupBox* AsGroupBox() override { return this; }
    void SetCaption(std::string caption) { SetTextAndNotify(std::move(caption)); }
};

// A fixed caption.
class Label : public Control {
public:
    Label(Container& parent, std::string caption, Rect rect, Style style = {});
    void SetCaption(std::string caption) { SetTextAndNotify(std::move(caption)); }
    const std::string& Caption() const { return Text(); }
};

// A result: bold, right-aligned, empty at start; its right edge stays where
// it was designed and a longer text grows to the left.
class ResultLabel : public Control {
public:
    ResultLabel(Container& parent, Rect rect, Style style = {});
    void SetCaption(std::string caption) { SetTextAndNotify(std::move(caption)); }
    const std::string& Caption() const { return Text(); }
};

class Edit : public Control {
public:
    Edit(Container& parent, Rect rect, Style style = {});
    void SetText(std::string text);
    // Text typed by the observer (the binding) or by a test.
    void Type(std::string text);

    // Adds a hook called after every change of the text, typed or set by a
    // handler, so that what the window shows of the fields (a figure drawn
    // from them) follows them as they are typed. Every hook added is called,
    // in the order added.
    void OnTextChanged(std::function<void()> hook) { onTextChanged_.push_back(std::move(hook)); }

    // The button Enter in this field presses, where a window has more than
    // one that calculates; otherwise the binding takes the first button in
    // Tab order that is not Quit.
    void PressOnEnter(Button& button) { enterButton_ = &button; }
    Button* EnterButton() const { return enterButton_; }

protected:
    Edit(Container& parent, ControlKind kind, Rect rect, Style style);

private:
    Button* enterButton_ = nullptr;
    std::vector<std::function<void()>> onTextChanged_;
};

// Shows a result; the observer can select and copy but not change it.
class ReadOnlyEdit : public Edit {
public:
    ReadOnlyEdit(Container& parent, Rect rect, Style style = {});
};

// A column of figures, right-aligned unless its style says otherwise (a
// column of names is left-aligned). A handler only ever appends lines; an
// editable column also takes what the observer types, and the next line is
// appended below that.
class Memo : public Control {
public:
    Memo(Container& parent, Rect rect, std::vector<std::string> initialLines = {},
         Style style = {});
    void Append(std::string line);
    // Appends several lines as one change, so columns that stand side by
    // side can be filled row by row without one showing ahead of the others.
    void Append(std::vector<std::string> lines);
    const std::vector<std::string>& Lines() const { return lines_; }
    // The whole text as typed by the observer (the binding) or by a test,
    // lines separated by LF.
    void Type(const std::string& text);

private:
    std::vector<std::string> lines_;
};

class Button : public Control {
public:
    Button(Container& parent, std::string caption, Rect rect, std::function<void()> handler,
           Style style = {});
    // A button that fires a window command (Add to Log beside Reduce): its
    // click runs the command, and it is enabled exactly while the command is.
    Button(Container& parent, std::string caption, Rect rect, Command& command, Style style = {});
    // Runs the handler as a click does: faults and refusals end it with
    // their boxes, and the form goes on working. A disabled button does
    // nothing.
    void Click();
    bool Enabled() const;
    // Whether it fires a window command (and is enabled only with it).
    bool FiresCommand() const { return command_ != nullptr; }

private:
    friend class Command;
    // The binding hears of the command's enabled state as of any change.
    void NotifyEnabled() const { Notify(); }

    std::function<void()> handler_;
    Command* command_ = nullptr;
};

class RadioButton : public Control {
public:
    RadioButton(Container& parent, std::string caption, Rect rect, bool checked, Style style = {});
    bool Checked() const { return checked_; }
    // Checking one button of a group box unchecks its siblings.
    void SetChecked(bool checked);

private:
    bool checked_;
};

// A box the observer ticks or clears (daylight saving in force). A handler
// may set it; Changed() tells whether the observer has, so that a default
// taken from a file can follow the file until the observer says otherwise.
class CheckBox : public Control {
public:
    CheckBox(Container& parent, std::string caption, Rect rect, bool checked, Style style = {});
    bool Checked() const { return checked_; }
    // A handler's change: the box shows it, and it is not the observer's.
    void SetChecked(bool checked);
    // The observer's click (the binding) or a test's.
    void Toggle(bool checked);
    bool Changed() const { return changed_; }

private:
    bool checked_;
    bool changed_ = false;
};

// How far a long piece of work has come: a bar filled `done` of `total`;
// its text ("40 %", or empty when idle) is what a screen reader says.
class ProgressBar : public Control {
public:
    ProgressBar(Container& parent, Rect rect, Style style = {});
    // 0 of 0 empties it.
    void SetProgress(long done, long total);
    long Done() const { return done_; }
    long Total() const { return total_; }

private:
    long done_ = 0;
    long total_ = 0;
};

// A table of rows of text cells under column headings (a log). The rows
// keep the order they were given in (the order of the file they come from);
// sorting by a column changes only the order they are shown in. Rows are
// named by their index in that given order. The observer may edit a cell,
// through the check the handler sets, and select rows.
class Table : public Control {
public:
    using Cells = std::vector<std::string>;
    // A typed cell: returns the text the cell keeps, or ends with a refusal
    // (or a fault) whose box is shown, the cell keeping its old text.
    using CellCheck =
        std::function<std::string(std::size_t row, std::size_t column, const std::string& typed)>;

    Table(Container& parent, Rect rect, std::vector<std::string> headings, Style style = {});

    // A long table's cells kept by its form (the measures log): the table
    // holds none of them and asks for a cell, by its row in the given order,
    // when it shows or sorts it.
    using CellSource = std::function<std::string(std::size_t row, std::size_t column)>;

    const std::vector<std::string>& Headings() const { return headings_; }
    // Every row in the given order (a table without a source).
    const std::vector<Cells>& Rows() const { return rows_; }
    std::size_t RowCount() const { return source_ ? sourceRows_ : rows_.size(); }
    // Replaces every row; the sort column stays and the selection empties.
    void SetRows(std::vector<Cells> rows);
    // Shows `rows` rows of the source instead, as SetRows does.
    void SetSource(std::size_t rows, CellSource source);

    // A cell by its row in the given order, and a whole row so.
    std::string Cell(std::size_t row, std::size_t column) const;
    Cells RowCells(std::size_t row) const;

    // The rows as shown: Order()[place] is the index of the row shown at
    // that place.
    const std::vector<std::size_t>& Order() const { return order_; }
    // A table without a source.
    const Cells& RowAt(std::size_t place) const { return rows_[order_[place]]; }
    // Sorts the shown rows by a column, stably: cells that read whole as
    // plain numbers by their value and before the others, which sort by
    // their bytes; an empty cell first. -1 shows the given order again.
    void SortBy(int column, bool descending = false);
    int SortColumn() const { return sortColumn_; }
    bool SortDescending() const { return descending_; }

    void SetCellCheck(CellCheck check) { check_ = std::move(check); }
    // A cell as typed by the observer (the binding) or by a test: runs the
    // check as a click runs its handler; whether the cell took the text.
    bool TypeCell(std::size_t row, std::size_t column, const std::string& typed);
    // A handler's change of one cell.
    void SetCell(std::size_t row, std::size_t column, std::string text);

    // The selected rows (indices in the given order), ascending.
    const std::vector<std::size_t>& Selection() const { return selection_; }
    void Select(std::vector<std::size_t> rows);
    // Called when the selection changes, by the observer or a handler.
    void OnSelectionChanged(std::function<void()> hook) { onSelection_ = std::move(hook); }
    // Called when a typed cell keeps a text other than the one it held.
    void OnCellChanged(std::function<void()> hook) { onCellChanged_ = std::move(hook); }

    // The buttons the Delete key, Ctrl+Z and Enter press while the table has
    // the focus (and no cell is being edited).
    void PressOnDelete(Button& button) { deleteButton_ = &button; }
    void PressOnUndo(Button& button) { undoButton_ = &button; }
    void PressOnEnter(Button& button) { enterButton_ = &button; }
    Button* DeleteButton() const { return deleteButton_; }
    Button* UndoButton() const { return undoButton_; }
    Button* EnterButton() const { return enterButton_; }

private:
    void Resort();

    std::vector<std::string> headings_;
    std::vector<Cells> rows_;
    CellSource source_;
    std::size_t sourceRows_ = 0;
    std::vector<std::size_t> order_;
    std::vector<std::size_t> selection_;
    int sortColumn_ = -1;
    bool descending_ = false;
    CellCheck check_;
    std::function<void()> onSelection_;
    std::function<void()> onCellChanged_;
    Button* deleteButton_ = nullptr;
    Button* undoButton_ = nullptr;
    Button* enterButton_ = nullptr;
};

// A figure drawn from what the window holds (an orbit with the dates of its
// ephemeris): a drawing in sky co-ordinates that the binding paints, and a
// description of it in words, which a screen reader gives and the copied
// results hold. Its name (SetName) says what it is.
class Plot : public Control {
public:
    Plot(Container& parent, Rect rect, Style style = {});
    const Drawing& GetDrawing() const { return drawing_; }
    const std::string& Description() const { return description_; }
    // Replaces what is drawn and said, as one change.
    void SetDrawing(Drawing drawing, std::string description);

private:
    Drawing drawing_;
    std::string description_;
};

class Form : public Container {
public:
    // `programName` is the program's file name without directory and
    // extension; the binding may replace it with the name it was started as.
    Form(std::string programName, std::string caption, int width, int height, int baseFontPixels);
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    Form& OwnerForm() override { return *this; }

    const std::string& Caption() const { return caption_; }
    int Width() const { return width_; }  // outer size, frame included
    int Height() const { return height_; }
    int BaseFontPixels() const { return baseFontPixels_; }
    const std::vector<Control*>& Controls() const { return controls_; }

    // The caption of the default error box.
    std::string ProgramTitle() const;
    void SetProgramName(std::string name) { programName_ = std::move(name); }

    // The order the Tab key visits controls in; declaration order unless a
    // program sets its own.
    std::vector<Control*> TabOrder() const;
    void SetTabOrder(std::vector<Control*> order) { tabOrder_ = std::move(order); }

    // Ends the program: the binding closes the window; without one the form
    // only remembers that it was asked to.
    void Terminate();
    bool Terminated() const { return terminated_; }
    void OnTerminate(std::function<void()> hook) { onTerminate_ = std::move(hook); }

    // Runs one click handler with the fault and refusal handling every
    // handler shares.
    void RunClick(const std::function<void()>& handler);

    // A window whose results rest on readings it asks for in prompts and
    // does not show (transit timings) keeps the answers for its copied
    // results: those of the last click that asked for any and ran to its
    // end, as typed.
    void KeepPromptAnswers() { keepsAnswers_ = true; }
    const std::vector<PromptAnswer>& KeptAnswers() const { return answers_; }

    // Whether the results shown are out of date: the readings they were
    // worked out from have changed since. The binding shows them dimmed and
    // says so to a screen reader, and copying the results waits until they
    // are worked out again.
    void SetResultsOutOfDate(bool outOfDate);
    bool ResultsOutOfDate() const { return resultsOutOfDate_; }
    // The binding's hook: called after every change of that state.
    void ObserveResults(std::function<void()> onChange) { onResults_ = std::move(onChange); }

    // The program's file name as it stands now (see SetProgramName).
    const std::string& ProgramName() const { return programName_; }
    // The window's commands beyond its buttons, in declaration order.
    const std::vector<Command*>& Commands() const { return commands_; }
    // Whether the observer may make the window larger: one of its controls
    // grows or moves with it (Control::GrowX, GrowY).
    bool Resizable() const;
    // A window with a menu bar (File, Edit, View, Help) above its controls,
    // carrying its commands and those every window has.
    void ShowMenuBar() { menuBar_ = true; }
    bool HasMenuBar() const { return menuBar_; }

private:
    friend class Control;
    friend class Command;
    void Add(Control& control) { controls_.push_back(&control); }

    std::string programName_;
    std::string caption_;
    int width_;
    int height_;
    int baseFontPixels_;
    std::vector<Control*> controls_;
    std::vector<Control*> tabOrder_;
    bool terminated_ = false;
    std::function<void()> onTerminate_;
    bool keepsAnswers_ = false;
    std::vector<PromptAnswer> answers_;
    std::vector<Command*> commands_;
    bool menuBar_ = false;
    bool resultsOutOfDate_ = false;
    std::function<void()> onResults_;
};

// The menu of a window's menu bar a command stands in.
enum class Menu { File, Edit, View, Help };

// A window command beyond its buttons: a context-menu item with a keyboard
// shortcut, which the binding makes an action of the window. It may be
// disabled until the window has something for it to work on (a reduction
// with its results shown, say).
class Command {
public:
    // `caption` marks its access key with & ("Add to &Log…"); `shortcut` is
    // written as a key sequence is ("Ctrl+L"). In a window with a menu bar
    // it stands in `menu`.
    Command(Form& form, std::string caption, std::string shortcut, std::function<void()> handler,
            bool enabled = true, Menu menu = Menu::Edit);
    // Leaves the form's list of commands.
    ~Command();
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    const std::string& Caption() const { return caption_; }
    const std::string& Shortcut() const { return shortcut_; }
    Menu InMenu() const { return menu_; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Runs the handler as a click does, when the command is enabled.
    void Run();

    // The binding's hook: called after every change of the enabled state.
    void Observe(std::function<void()> onChange) { onChange_ = std::move(onChange); }

private:
    Form& form_;
    std::string caption_;
    std::string shortcut_;
    std::function<void()> handler_;
    bool enabled_;
    Menu menu_;
    std::function<void()> onChange_;
    friend class Button;
    std::vector<const Button*> buttons_;  // the buttons that fire it
};

// The program's file name as the title of its error boxes: every letter
// after the first in lower case ("PROBE" -> "Probe", "probe" stays).
std::string ProgramTitleOf(const std::string& programName);

}  // namespace dscalc::ui
