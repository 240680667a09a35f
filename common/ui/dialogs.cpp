#include "dialogs.h"

#include "../faults.h"
#include "../numbers.h"

namespace dscalc::ui {

namespace {

// Without a window system every box is a programming error: the backend
// must be installed before a handler runs.
class NoDialogs final : public Dialogs {
public:
    void MessageBox(const std::string&, const std::string&) override {}
    std::optional<std::string> InputBox(const std::string&, const std::string&) override {
        return std::nullopt;
    }
    void ErrorBox(const std::string&, const std::string&) override {}
};

NoDialogs noDialogs;
Dialogs* current = &noDialogs;

}  // namespace

DialogsInstaller::DialogsInstaller(Dialogs& dialogs) : previous_(current) { current = &dialogs; }
DialogsInstaller::~DialogsInstaller() { current = previous_; }

Dialogs& CurrentDialogs() { return *current; }

}  // namespace dscalc::ui

namespace dscalc {

void ShowMessageBox(const std::string& text, const std::string& caption) {
    ui::CurrentDialogs().MessageBox(text, caption);
}

std::string PromptForValue(const std::string& caption, const std::string& prompt) {
    auto answer = ui::CurrentDialogs().InputBox(caption, prompt);
    if (!answer) throw ClickCancelled();
    return *answer;
}

double PromptForNumber(const std::string& caption, const std::string& prompt) {
    for (;;) {
        const std::string answer = PromptForValue(caption, prompt);
        try {
            return ReadNumber(answer);
        } catch (const InputRefused& refused) {
            ShowMessageBox(refused.Text(), refused.Caption());
        }
    }
}

}  // namespace dscalc
