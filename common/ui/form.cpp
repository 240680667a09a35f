#include "form.h"

#include <algorithm>
#include <cctype>
#include <exception>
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
      style_(style) {
    form_.Add(*this);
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
        return style_.tabStop;
    default:
        return false;
    }
}

void Control::SetTextAndNotify(std::string text) {
    text_ = std::move(text);
    Notify();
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

void Button::Click() { ControlForm().RunClick(handler_); }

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

Form::Form(std::string programName, std::string caption, int width, int height, int baseFontPixels)
    : programName_(std::move(programName)),
      caption_(std::move(caption)),
      width_(width),
      height_(height),
      baseFontPixels_(baseFontPixels) {}

std::string Form::ProgramTitle() const { return ProgramTitleOf(programName_); }

std::vector<Control*> Form::TabOrder() const {
    std::vector<Control*> order = tabOrder_.empty() ? controls_ : tabOrder_;
    std::erase_if(order, [](const Control* c) { return !c->TakesFocus(); });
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
}

Command::Command(Form& form, std::string caption, std::string shortcut,
                 std::function<void()> handler, bool enabled)
    : form_(form),
      caption_(std::move(caption)),
      shortcut_(std::move(shortcut)),
      handler_(std::move(handler)),
      enabled_(enabled) {
    form_.commands_.push_back(this);
}

Command::~Command() { std::erase(form_.commands_, this); }

void Command::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (onChange_) onChange_();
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
