#include "form.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <exception>
#include <numeric>
#include <optional>

#include "../faults.h"
#include "dialogs.h"

namespace dscalc::ui {

Control::Control(Container& parent, ControlKind kind, std::string text, Rect rect, Style style)
    : form_(parent.OwnerForm()),
      kind_(kind),
      text_(std::move(text)),
      rect_(rect),
      parent_(parent.AsGroupBox()),
      style_(style),
      designedEmpty_(text_.empty()) {
    form_.Add(*this);
}

namespace {

// Against a container's growing lines at `lines` (rows' y or columns' x),
// a control from `start` to `start + length`: it stretches when it spans
// one, else moves when it lies below (or right of) one.
Grow AgainstGrowingLine(const std::vector<int>& lines, int start, int length) {
    Grow grow = Grow::Fixed;
    for (const int line : lines) {
        if (start < line && start + length > line) return Grow::Stretch;
        if (start >= line) grow = Grow::Move;
    }
    return grow;
}

// The lines share the growth equally, the pixels left over by the division
// going to the later ones; a control moves by the shares of the lines above
// its start and grows by those of the lines it spans.
Following Follow(Grow own, const std::vector<int>& lines, int start, int length, int growth) {
    if (own == Grow::Move) return {growth, 0};
    if (own == Grow::Stretch) return {0, growth};
    Following following;
    const int count = static_cast<int>(lines.size());
    for (int i = 0; i < count; ++i) {
        const int share = growth * (i + 1) / count - growth * i / count;
        if (start >= lines[static_cast<std::size_t>(i)]) {
            following.move += share;
        } else if (start + length > lines[static_cast<std::size_t>(i)]) {
            following.stretch += share;
        }
    }
    return following;
}

}  // namespace

const Container& Control::Holder() const {
    return parent_ ? static_cast<const Container&>(*parent_) : form_;
}

Grow Control::GrowX() const {
    if (style_.growX != Grow::Fixed) return style_.growX;
    return AgainstGrowingLine(Holder().GrowingColumns(), rect_.left, rect_.width);
}

Grow Control::GrowY() const {
    if (style_.growY != Grow::Fixed) return style_.growY;
    return AgainstGrowingLine(Holder().GrowingRows(), rect_.top, rect_.height);
}

Following Control::FollowX(int growth) const {
    return Follow(style_.growX, Holder().GrowingColumns(), rect_.left, rect_.width, growth);
}

Following Control::FollowY(int growth) const {
    return Follow(style_.growY, Holder().GrowingRows(), rect_.top, rect_.height, growth);
}

int Control::FontPixels() const {
    if (style_.fontPixels > 0) return style_.fontPixels;
    switch (kind_) {
    // Captions are drawn in the 13-pixel font whatever the window's base
    // font; fields, columns and buttons take the base font.
    case ControlKind::GroupBox:
    case ControlKind::Label:
    case ControlKind::ResultLabel:
        return 13;
    default:
        return form_.BaseFontPixels();
    }
}

Align Control::Alignment() const {
    if (kind_ == ControlKind::ResultLabel) return Align::Right;
    if (style_.align != Align::Auto) return style_.align;
    return kind_ == ControlKind::Memo ? Align::Right : Align::Left;
}

bool Control::TakesFocus() const {
    switch (kind_) {
    case ControlKind::Edit:
    case ControlKind::ReadOnlyEdit:
    case ControlKind::Memo:
    case ControlKind::Button:
    case ControlKind::RadioButton:
    case ControlKind::CheckBox:
    case ControlKind::Table:
    case ControlKind::Plot:
    case ControlKind::Image:
        return style_.tabStop;
    case ControlKind::Label:
    case ControlKind::ResultLabel:
        // A result is a stop for Tab, so that it is read without the mouse.
        return Bold() && style_.tabStop;
    default:
        return false;
    }
}

bool Control::IsStatusLine() const {
    // A unit or a meridian beside a figure is designed empty too, but is a
    // word or two wide.
    constexpr int kLineWidth = 200;
    return kind_ == ControlKind::Label && !Bold() &&
           (statusLine_ || (designedEmpty_ && rect_.width >= kLineWidth));
}

void Control::SetTextAndNotify(std::string text) {
    text_ = std::move(text);
    Notify();
}

ProgressBar::ProgressBar(Container& parent, Rect rect, Style style)
    : Control(parent, ControlKind::ProgressBar, "", rect, style) {}

void ProgressBar::SetProgress(long done, long total) {
    total_ = std::max(total, 0L);
    done_ = std::clamp(done, 0L, total_);
    SetTextAndNotify(total_ > 0 ? std::to_string(done_ * 100 / total_) + " %" : std::string());
}

GroupBox::GroupBox(Container& parent, std::string caption, Rect rect, Style style)
    : Control(parent, ControlKind::GroupBox, std::move(caption), rect, style) {}

Label::Label(Container& parent, std::string caption, Rect rect, Style style)
    : Control(parent, ControlKind::Label, std::move(caption), rect, style) {}

ResultLabel::ResultLabel(Container& parent, Rect rect, Style style)
    : Control(parent, ControlKind::ResultLabel, "", rect, style) {}

Edit::Edit(Container& parent, Rect rect, Style style)
    : Control(parent, ControlKind::Edit, "", rect, style) {}

Edit::Edit(Container& parent, ControlKind kind, Rect rect, Style style)
    : Control(parent, kind, "", rect, style) {}

void Edit::SetText(std::string text) {
    const bool changed = text != Text();
    SetTextAndNotify(std::move(text));
    if (!changed) return;
    for (const auto& hook : onTextChanged_) hook();
}

void Edit::Type(std::string text) {
    // The binding echoes a handler's SetText back as typing: not a change.
    if (text == Text()) return;
    SetTextQuietly(std::move(text));
    for (const auto& hook : onTextChanged_) hook();
}

ReadOnlyEdit::ReadOnlyEdit(Container& parent, Rect rect, Style style)
    : Edit(parent, ControlKind::ReadOnlyEdit, rect, style) {}

Memo::Memo(Container& parent, Rect rect, std::vector<std::string> initialLines, Style style)
    : Control(parent, ControlKind::Memo, "", rect, style), lines_(std::move(initialLines)) {}

void Memo::Append(std::string line) {
    lines_.push_back(std::move(line));
    Notify();
}

void Memo::Append(std::vector<std::string> lines) {
    for (std::string& line : lines) lines_.push_back(std::move(line));
    Notify();
}

void Memo::Type(const std::string& text) {
    lines_.clear();
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        lines_.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // An empty column holds no line at all, not one empty line.
    if (lines_.size() == 1 && lines_[0].empty()) lines_.clear();
}

Button::Button(Container& parent, std::string caption, Rect rect, std::function<void()> handler,
               Style style)
    : Control(parent, ControlKind::Button, std::move(caption), rect, style),
      handler_(std::move(handler)) {}

Button::Button(Container& parent, std::string caption, Rect rect, Command& command, Style style)
    : Control(parent, ControlKind::Button, std::move(caption), rect, style), command_(&command) {
    command.buttons_.push_back(this);
}

void Button::Click() {
    if (command_) {
        command_->Run();
    } else {
        ControlForm().RunClick(handler_);
    }
}

bool Button::Enabled() const { return !command_ || command_->Enabled(); }

CheckBox::CheckBox(Container& parent, std::string caption, Rect rect, bool checked, Style style)
    : Control(parent, ControlKind::CheckBox, std::move(caption), rect, style), checked_(checked) {}

void CheckBox::SetChecked(bool checked) {
    if (checked_ == checked) return;
    checked_ = checked;
    Notify();
}

void CheckBox::Toggle(bool checked) {
    changed_ = true;
    SetChecked(checked);
}

RadioButton::RadioButton(Container& parent, std::string caption, Rect rect, bool checked,
                         Style style)
    : Control(parent, ControlKind::RadioButton, std::move(caption), rect, style),
      checked_(checked) {}

void RadioButton::SetChecked(bool checked) {
    if (checked_ == checked) return;
    checked_ = checked;
    if (checked) {
        for (Control* other : ControlForm().Controls()) {
            if (other != this && other->Kind() == ControlKind::RadioButton &&
                other->Parent() == Parent()) {
                static_cast<RadioButton*>(other)->SetChecked(false);
            }
        }
    }
    Notify();
}

Table::Table(Container& parent, Rect rect, std::vector<std::string> headings, Style style)
    : Control(parent, ControlKind::Table, "", rect, style), headings_(std::move(headings)) {}

void Table::SetRows(std::vector<Cells> rows) {
    source_ = nullptr;
    sourceRows_ = 0;
    rows_ = std::move(rows);
    for (Cells& row : rows_) row.resize(headings_.size());
    const bool hadSelection = !selection_.empty();
    selection_.clear();
    Resort();
    Notify();
    if (hadSelection && onSelection_) onSelection_();
}

void Table::SetSource(std::size_t rows, CellSource source) {
    rows_.clear();
    source_ = std::move(source);
    sourceRows_ = source_ ? rows : 0;
    const bool hadSelection = !selection_.empty();
    selection_.clear();
    Resort();
    Notify();
    if (hadSelection && onSelection_) onSelection_();
}

std::string Table::Cell(std::size_t row, std::size_t column) const {
    if (row >= RowCount() || column >= headings_.size()) return {};
    return source_ ? source_(row, column) : rows_[row][column];
}

Table::Cells Table::RowCells(std::size_t row) const {
    Cells cells;
    for (std::size_t column = 0; column < headings_.size(); ++column)
        cells.push_back(Cell(row, column));
    return cells;
}

void Table::SortBy(int column, bool descending) {
    sortColumn_ = column >= 0 && static_cast<std::size_t>(column) < headings_.size() ? column : -1;
    descending_ = sortColumn_ >= 0 && descending;
    Resort();
    Notify();
}

namespace {

// How a cell sorts: empty first, then plain numbers by value, then any
// other text by its bytes (UTF-8 sorts by code point that way).
struct SortKey {
    int rank = 0;  // 0 empty, 1 number, 2 text
    double number = 0;
    const std::string* text = nullptr;
};

// A table with a source keeps the texts of a text column while it sorts.
SortKey KeyOf(const std::string& cell, std::vector<std::string>* kept = nullptr) {
    SortKey key{2, 0, &cell};
    if (cell.empty()) {
        key.rank = 0;
        return key;
    }
    const char* first = cell.data();
    const char* last = first + cell.size();
    while (first < last && *first == ' ') ++first;
    if (first < last && *first == '+') ++first;
    const auto [end, ec] = std::from_chars(first, last, key.number);
    if (ec == std::errc() && end == last && first < last) {
        key.rank = 1;
    } else if (kept) {
        key.text = nullptr;  // set once every text is kept
        kept->push_back(cell);
    }
    return key;
}

bool KeyLess(const SortKey& a, const SortKey& b) {
    if (a.rank != b.rank) return a.rank < b.rank;
    if (a.rank == 1) return a.number < b.number;
    return *a.text < *b.text;
}

}  // namespace

void Table::Resort() {
    order_.resize(RowCount());
    std::iota(order_.begin(), order_.end(), std::size_t{0});
    if (sortColumn_ < 0) return;
    std::vector<SortKey> keys;
    keys.reserve(RowCount());
    std::vector<std::string> texts;
    if (source_) {
        const auto column = static_cast<std::size_t>(sortColumn_);
        for (std::size_t row = 0; row < sourceRows_; ++row) {
            const std::string cell = source_(row, column);
            keys.push_back(KeyOf(cell, &texts));
        }
        static const std::string kEmpty;
        std::size_t next = 0;
        for (SortKey& key : keys) key.text = key.rank == 2 ? &texts[next++] : &kEmpty;
    } else {
        for (const Cells& row : rows_)
            keys.push_back(KeyOf(row[static_cast<std::size_t>(sortColumn_)]));
    }
    std::stable_sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
        return descending_ ? KeyLess(keys[b], keys[a]) : KeyLess(keys[a], keys[b]);
    });
}

bool Table::TypeCell(std::size_t row, std::size_t column, const std::string& typed) {
    bool kept = false;
    bool changed = false;
    if (row < RowCount() && column < headings_.size()) {
        ControlForm().RunClick([&] {
            std::string text = check_ ? check_(row, column, typed) : typed;
            // The check may have replaced the rows (a log read again); a
            // source holds what the check kept.
            if (!source_ && row < rows_.size()) {
                changed = rows_[row][column] != text;
                rows_[row][column] = std::move(text);
            }
            kept = true;
        });
    }
    // Refused: the binding shows the old text again.
    if (kept && static_cast<int>(column) == sortColumn_) Resort();
    Notify();
    if (changed && onCellChanged_) onCellChanged_();
    return kept;
}

void Table::SetCell(std::size_t row, std::size_t column, std::string text) {
    if (row >= RowCount() || column >= headings_.size()) return;
    // A source holds its cells: the change is only shown.
    if (!source_) rows_[row][column] = std::move(text);
    if (static_cast<int>(column) == sortColumn_) Resort();
    Notify();
}

void Table::Select(std::vector<std::size_t> rows) {
    std::erase_if(rows, [this](std::size_t r) { return r >= RowCount(); });
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows == selection_) return;
    selection_ = std::move(rows);
    Notify();
    if (onSelection_) onSelection_();
}

Plot::Plot(Container& parent, Rect rect, Style style)
    : Control(parent, ControlKind::Plot, "", rect, style) {}

void Plot::SetDrawing(Drawing drawing, std::string description) {
    drawing_ = std::move(drawing);
    description_ = std::move(description);
    Notify();
}

Form::Form(std::string programName, std::string caption, int width, int height, int baseFontPixels)
    : programName_(std::move(programName)),
      caption_(std::move(caption)),
      width_(width),
      height_(height),
      baseFontPixels_(baseFontPixels) {}

std::string Form::ProgramTitle() const { return ProgramTitleOf(programName_); }

namespace {

// A control's place in the window: its design rectangle moved by those of
// the group boxes it stands in.
Rect InWindow(const Control& control) {
    Rect r = control.Geometry();
    for (const GroupBox* box = control.Parent(); box; box = box->Parent()) {
        r.left += box->Geometry().left;
        r.top += box->Geometry().top;
    }
    return r;
}

// Whether `a` comes before `b` as the eye reads the window: rows top to
// bottom, a row left to right. Controls whose rows overlap stand in one row.
bool ReadBefore(const Control& a, const Control& b) {
    const Rect ra = InWindow(a), rb = InWindow(b);
    const bool oneRow = ra.top < rb.top + rb.height / 2 + 1 && rb.top < ra.top + ra.height / 2 + 1;
    if (oneRow) return ra.left < rb.left;
    return ra.top < rb.top;
}

}  // namespace

std::vector<Control*> Form::TabOrder() const {
    std::vector<Control*> order = tabOrder_.empty() ? controls_ : tabOrder_;
    std::erase_if(order, [](const Control* c) { return !c->TakesFocus(); });
    // A control the order leaves out (a result, most often) follows the
    // control it is read after: a result below its button, after the button;
    // results above it, before.
    for (Control* control : controls_) {
        if (!control->TakesFocus() || std::find(order.begin(), order.end(), control) != order.end())
            continue;
        auto at = order.begin();
        for (auto it = order.begin(); it != order.end(); ++it) {
            if (ReadBefore(**it, *control)) at = std::next(it);
        }
        order.insert(at, control);
    }
    return order;
}

void Form::Terminate() {
    terminated_ = true;
    if (onTerminate_) onTerminate_();
}

void Form::RunClick(const std::function<void()>& handler) {
    std::vector<PromptAnswer> answers;
    std::optional<AnswerRecorder> recorder;
    if (keepsAnswers_) recorder.emplace(answers);
    try {
        handler();
        // The results shown now rest on these answers; a click that asked
        // nothing (a field refused first) leaves the earlier ones.
        if (!answers.empty()) answers_ = std::move(answers);
    } catch (const ClickCancelled&) {
        // The observer cancelled an input box: the click ends here, quietly.
    } catch (const InputRefused& refused) {
        ShowMessageBox(refused.Text(), refused.Caption());
    } catch (const Fault& fault) {
        CurrentDialogs().ErrorBox(WithFinalStop(fault.Message()), ProgramTitle());
    } catch (const std::exception& other) {
        // Not expected from any calculation (out of memory, say); still a
        // box rather than the end of the program.
        CurrentDialogs().ErrorBox(WithFinalStop(other.what()), ProgramTitle());
    }
    CurrentDialogs().ClickEnded();
}

bool Form::Resizable() const {
    for (const Control* control : controls_) {
        if (control->GrowX() != Grow::Fixed || control->GrowY() != Grow::Fixed) return true;
    }
    return false;
}

Command::Command(Form& form, std::string caption, std::string shortcut,
                 std::function<void()> handler, bool enabled, Menu menu)
    : form_(form),
      caption_(std::move(caption)),
      shortcut_(std::move(shortcut)),
      handler_(std::move(handler)),
      enabled_(enabled),
      menu_(menu) {
    form_.commands_.push_back(this);
}

Command::~Command() { std::erase(form_.commands_, this); }

void Form::SetResultsOutOfDate(bool outOfDate) {
    if (resultsOutOfDate_ == outOfDate) return;
    resultsOutOfDate_ = outOfDate;
    if (onResults_) onResults_();
}

void Command::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (onChange_) onChange_();
    for (const Button* button : buttons_) button->NotifyEnabled();
}

void Command::Run() {
    if (enabled_) form_.RunClick(handler_);
}

std::string ProgramTitleOf(const std::string& programName) {
    std::string title = programName;
    for (std::size_t i = 1; i < title.size(); ++i) {
        title[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(title[i])));
    }
    return title;
}

}  // namespace dscalc::ui
