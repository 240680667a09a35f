#include "dialogs.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "../faults.h"
#include "../numbers.h"

namespace dscalc::ui {

namespace {

// A box with no backend to show it is a programming error: it would be
// swallowed, and the observer would never learn why nothing happened.
[[noreturn]] void NoBackend(const std::string& what, const std::string& text) {
    std::fprintf(stderr, "dscalc: %s \"%s\" with no dialogs backend installed\n", what.c_str(),
                 text.c_str());
    std::abort();
}

class NoDialogs final : public Dialogs {
public:
    void MessageBox(const std::string& text, const std::string&) override {
        NoBackend("message box", text);
    }
    std::optional<std::string> InputBox(const std::string&, const std::string& prompt) override {
        NoBackend("prompt", prompt);
    }
    void ErrorBox(const std::string& text, const std::string&) override {
        NoBackend("error box", text);
    }
    std::optional<std::string> SaveFileBox(const std::string& caption, const std::string&,
                                           const std::vector<std::string>&) override {
        NoBackend("save-file box", caption);
    }

    std::optional<std::string> OpenFileBox(const std::string& caption, const std::string&,
                                           const std::vector<std::string>&) override {
        NoBackend("open-file box", caption);
    }

    std::optional<std::string> OpenFolderBox(const std::string& caption,
                                             const std::string&) override {
        NoBackend("open-folder box", caption);
    }

    std::optional<std::vector<std::string>> FieldsBox(const std::string& caption,
                                                      const std::vector<FieldRequest>&) override {
        NoBackend("fields box", caption);
    }

    std::optional<PickAnswer> PickBox(const std::string& caption, const std::string&,
                                      const PickSearch&, const std::string&) override {
        NoBackend("pick box", caption);
    }
};

NoDialogs noDialogs;
Dialogs* current = &noDialogs;
std::vector<PromptAnswer>* recording = nullptr;

void RecordAnswer(const std::string& caption, const std::string& prompt, const std::string& text) {
    if (!recording) return;
    for (PromptAnswer& kept : *recording) {
        if (kept.caption == caption && kept.prompt == prompt) {
            kept.text = text;
            return;
        }
    }
    recording->push_back({caption, prompt, text});
}

}  // namespace

std::optional<std::string> Dialogs::SaveFileBox(const std::string&, const std::string&,
                                                const std::vector<std::string>&) {
    return std::nullopt;
}

std::optional<std::string> Dialogs::OpenFileBox(const std::string&, const std::string&,
                                                const std::vector<std::string>&) {
    return std::nullopt;
}

std::optional<std::string> Dialogs::OpenFolderBox(const std::string&, const std::string&) {
    return std::nullopt;
}

std::optional<std::vector<std::string>> Dialogs::FieldsBox(const std::string&,
                                                           const std::vector<FieldRequest>&) {
    return std::nullopt;
}

std::optional<PickAnswer> Dialogs::PickBox(const std::string&, const std::string&,
                                           const PickSearch&, const std::string&) {
    return std::nullopt;
}

std::string MoreMatchedLine(std::size_t more) {
    return "… and " + std::to_string(more) + " more matched: type more to narrow the list";
}

DialogsInstaller::DialogsInstaller(Dialogs& dialogs) : previous_(current) { current = &dialogs; }

AnswerRecorder::AnswerRecorder(std::vector<PromptAnswer>& answers) : previous_(recording) {
    recording = &answers;
}

AnswerRecorder::~AnswerRecorder() { recording = previous_; }

DialogsInstaller::~DialogsInstaller() { current = previous_; }

Dialogs& CurrentDialogs() { return *current; }

}  // namespace dscalc::ui

namespace dscalc {

bool ui::Dialogs::GuidanceBox(const std::string& text, const std::string& caption,
                              const std::string&) {
    MessageBox(text, caption);
    return false;
}

void ShowMessageBox(const std::string& text, const std::string& caption) {
    ui::CurrentDialogs().MessageBox(text, caption);
}

std::string PromptForValue(const std::string& caption, const std::string& prompt) {
    auto answer = ui::CurrentDialogs().InputBox(caption, prompt);
    if (!answer) throw ClickCancelled();
    ui::RecordAnswer(caption, prompt, *answer);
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

double PromptForReading(const std::string& caption, const std::string& prompt) {
    for (;;) {
        const std::string answer = PromptForValue(caption, prompt);
        if (TrimBlanks(answer).empty()) {
            ShowMessageBox(kEmptyReading, "Input Error");
            continue;
        }
        try {
            return ReadNumber(answer);
        } catch (const InputRefused& refused) {
            ShowMessageBox(refused.Text(), refused.Caption());
        }
    }
}

std::vector<std::string> PromptForFields(
    const std::string& caption, std::vector<ui::FieldRequest> fields,
    const std::function<void(const std::vector<std::string>&)>& check) {
    for (;;) {
        auto answers = ui::CurrentDialogs().FieldsBox(caption, fields);
        if (!answers) throw ClickCancelled();
        // A backend answers every field; one that does not is taken as
        // having left the missing ones empty.
        answers->resize(fields.size());
        try {
            check(*answers);
            return *answers;
        } catch (const InputRefused& refused) {
            ShowMessageBox(refused.Text(), refused.Caption());
        }
        for (std::size_t i = 0; i < fields.size(); ++i) fields[i].text = (*answers)[i];
    }
}

std::optional<ui::PickAnswer> PickFromList(const std::string& caption, const std::string& prompt,
                                           const ui::PickSearch& search,
                                           const std::string& initialSearch) {
    auto answer = ui::CurrentDialogs().PickBox(caption, prompt, search, initialSearch);
    if (!answer || answer->index >= search(answer->search).items.size()) return std::nullopt;
    return answer;
}

}  // namespace dscalc

namespace dscalc {

void WithFaultBoxes(std::initializer_list<FaultBox> boxes, const std::function<void()>& body) {
    try {
        body();
    } catch (const Fault& fault) {
        for (const FaultBox& box : boxes) {
            if (box.kind == fault.Kind()) {
                ShowMessageBox(box.more ? box.text + box.more(fault) : box.text, box.caption);
                return;
            }
        }
        throw;
    }
}

void WarnIf(bool doubtful, const std::string& text, const std::string& caption) {
    if (doubtful) ShowMessageBox(text, caption);
}

}  // namespace dscalc
