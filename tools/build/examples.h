// Worked examples, played on a window's form for the pictures in the README:
// the fields typed, the prompts answered, the button clicked.
#pragma once

#include <deque>
#include <initializer_list>
#include <string>

#include "common/ui/dialogs.h"
#include "common/ui/form.h"

namespace dscalc::tools {

// Answers each prompt with the next answer of its list and passes every box
// with OK; with no answer left, a prompt is cancelled.
class Answers final : public ui::Dialogs {
public:
    Answers(std::initializer_list<const char*> answers);
    void MessageBox(const std::string&, const std::string&) override {}
    std::optional<std::string> InputBox(const std::string&, const std::string&) override;
    void ErrorBox(const std::string&, const std::string&) override {}

private:
    std::deque<std::string> answers_;
    ui::DialogsInstaller installed_{*this};
};

// Types each text into its field, in order.
struct Typed {
    ui::Edit& field;
    const char* text;
};
void Type(std::initializer_list<Typed> fields);

}  // namespace dscalc::tools
