// Test support: a dialogs backend that plays a script of expected boxes and
// prompts (with the answers to type), and a private data folder.
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/faults.h"
#include "common/ui/dialogs.h"

namespace dscalc::testing {

// Every box and prompt a handler shows must be the next one in the script,
// text and caption exactly; anything else fails the test. After a mismatch
// every further prompt is cancelled, so a handler that went wrong cannot
// keep asking for ever.
class ScriptedDialogs final : public ui::Dialogs {
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    ScriptedDialogs& Message(std::string text, std::string caption);
    // A box of guidance, its "Do not show these again" ticked or not.
    ScriptedDialogs& Guidance(std::string text, std::string caption, bool dontShowAgain);
    ScriptedDialogs& Prompt(std::string caption, std::string prompt, std::string answer);
    ScriptedDialogs& Cancel(std::string caption, std::string prompt);
    ScriptedDialogs& Error(std::string text, std::string caption);
    // A save-file box with its caption and suggested name, answered with a
    // path, or cancelled (nullopt).
    ScriptedDialogs& SaveFile(std::string caption, std::string suggested,
                              std::optional<std::string> path);

    // An open-file box with its caption, answered with a path, or cancelled.
    ScriptedDialogs& OpenFile(std::string caption, std::optional<std::string> path);
    // An open-folder box, the same way.
    ScriptedDialogs& OpenFolder(std::string caption, std::optional<std::string> path);

    // A fields box under this caption whose fields hold `shown` when it
    // opens; the texts typed into them, or Cancel.
    ScriptedDialogs& Fields(std::string caption, std::vector<std::string> shown,
                            std::vector<std::string> typed);
    ScriptedDialogs& CancelFields(std::string caption, std::vector<std::string> shown);

    // A pick box under this caption, the search typed into it and the item
    // then chosen, by its text; or the box cancelled after the search.
    ScriptedDialogs& Pick(std::string caption, std::string search, std::string chosen);
    ScriptedDialogs& CancelPick(std::string caption, std::string search);
    // The items the last pick box listed for the search typed, and its
    // more-matched count.
    const ui::PickItems& LastPickList() const { return lastPick_; }

    // Checks that the script has been played to its end.
    void ExpectDone();

    void MessageBox(const std::string& text, const std::string& caption) override;
    std::optional<std::string> InputBox(const std::string& caption,
                                        const std::string& prompt) override;
    void ErrorBox(const std::string& text, const std::string& caption) override;
    // Met by a Message step (left unticked) or a Guidance one.
    bool GuidanceBox(const std::string& text, const std::string& caption,
                     const std::string& choice) override;
    std::optional<std::string> SaveFileBox(const std::string& caption, const std::string& suggested,
                                           const std::vector<std::string>& filters) override;
    std::optional<std::string> OpenFileBox(const std::string& caption, const std::string& folder,
                                           const std::vector<std::string>& filters) override;
    std::optional<std::string> OpenFolderBox(const std::string& caption,
                                             const std::string& folder) override;
    std::optional<std::vector<std::string>> FieldsBox(
        const std::string& caption, const std::vector<ui::FieldRequest>& fields) override;
    std::optional<ui::PickAnswer> PickBox(const std::string& caption, const std::string& prompt,
                                          const ui::PickSearch& search,
                                          const std::string& initialSearch) override;

private:
    enum class Kind { Message, Prompt, Error, SaveFile, Fields, Pick, OpenFile };
    struct Step {
        Kind kind;
        std::string first;   // message text, prompt or fields box caption
        std::string second;  // message caption, prompt text, or the fields' texts shown
        std::optional<std::string> answer;
        std::optional<std::vector<std::string>> typed = std::nullopt;  // into a fields box
    };
    void Expect(Kind kind, const std::string& first, const std::string& second, Step& step);

    std::deque<Step> script_;
    ui::PickItems lastPick_;
    bool derailed_ = false;
    ui::DialogsInstaller installed_{*this};
};

// Points XDG_DATA_HOME, HOME, the data folder (Root()/data/dscalc, on
// every system) and the settings folder (Root()/config/dscalc) at a fresh
// folder for as long as it lives, so that a test
// never touches the observer's own data files.
class TemporaryDataHome {
public:
    TemporaryDataHome();
    ~TemporaryDataHome();
    TemporaryDataHome(const TemporaryDataHome&) = delete;
    TemporaryDataHome& operator=(const TemporaryDataHome&) = delete;

    const std::filesystem::path& Root() const { return root_; }

private:
    std::filesystem::path root_;
    std::optional<std::string> oldXdg_;
    std::optional<std::string> oldHome_;
};

// Sets the process locale to ps_AF.UTF-8, whose decimal mark is the two
// bytes of U+066B, for as long as it lives, as a Qt program does with the
// locale of its environment. The test run builds that locale (LOCPATH); a
// test where it is missing fails rather than passing untested.
class ForeignLocale {
public:
    ForeignLocale();
    ~ForeignLocale();
    ForeignLocale(const ForeignLocale&) = delete;
    ForeignLocale& operator=(const ForeignLocale&) = delete;

    bool Active() const { return active_; }

private:
    std::string old_;
    bool active_ = false;
};

std::string ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);

// The text of the InputRefused that an action throws, or "(not refused)".
inline std::string Refusal(const std::function<void()>& call) {
    try {
        call();
    } catch (const InputRefused& refused) {
        return refused.Text();
    }
    return "(not refused)";
}

}  // namespace dscalc::testing
