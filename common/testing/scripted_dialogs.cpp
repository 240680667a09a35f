#include "scripted_dialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include "common/datafiles.h"

namespace dscalc::testing {

namespace {

const char* KindName(int kind) {
    static const char* const names[] = {"message box", "prompt",   "error box",    "save-file box",
                                        "fields box",  "pick box", "open-file box"};
    return names[kind];
}

// The texts a fields box shows, as one line for comparing and for messages.
std::string Shown(const std::vector<std::string>& texts) {
    std::string line;
    for (const std::string& text : texts) line += "[" + text + "]";
    return line;
}

}  // namespace

ScriptedDialogs::ScriptedDialogs() = default;

ScriptedDialogs::~ScriptedDialogs() { ExpectDone(); }

ScriptedDialogs& ScriptedDialogs::Message(std::string text, std::string caption) {
    script_.push_back({Kind::Message, std::move(text), std::move(caption), std::nullopt});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::Guidance(std::string text, std::string caption,
                                           bool dontShowAgain) {
    script_.push_back({Kind::Message, std::move(text), std::move(caption),
                       dontShowAgain ? std::optional<std::string>("ticked") : std::nullopt});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::Prompt(std::string caption, std::string prompt,
                                         std::string answer) {
    script_.push_back({Kind::Prompt, std::move(caption), std::move(prompt), std::move(answer)});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::Cancel(std::string caption, std::string prompt) {
    script_.push_back({Kind::Prompt, std::move(caption), std::move(prompt), std::nullopt});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::Error(std::string text, std::string caption) {
    script_.push_back({Kind::Error, std::move(text), std::move(caption), std::nullopt});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::SaveFile(std::string caption, std::string suggested,
                                           std::optional<std::string> path) {
    script_.push_back({Kind::SaveFile, std::move(caption), std::move(suggested), std::move(path)});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::OpenFile(std::string caption, std::optional<std::string> path) {
    script_.push_back({Kind::OpenFile, std::move(caption), "", std::move(path)});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::OpenFolder(std::string caption, std::optional<std::string> path) {
    script_.push_back({Kind::OpenFile, std::move(caption), "folder", std::move(path)});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::Fields(std::string caption, std::vector<std::string> shown,
                                         std::vector<std::string> typed) {
    script_.push_back(
        {Kind::Fields, std::move(caption), Shown(shown), std::nullopt, std::move(typed)});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::CancelFields(std::string caption,
                                               std::vector<std::string> shown) {
    script_.push_back({Kind::Fields, std::move(caption), Shown(shown), std::nullopt});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::Pick(std::string caption, std::string search,
                                       std::string chosen) {
    script_.push_back({Kind::Pick, std::move(caption), std::move(search), std::move(chosen)});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::CancelPick(std::string caption, std::string search) {
    script_.push_back({Kind::Pick, std::move(caption), std::move(search), std::nullopt});
    return *this;
}

void ScriptedDialogs::ExpectDone() {
    while (!script_.empty()) {
        const Step& step = script_.front();
        ADD_FAILURE() << "expected " << KindName(static_cast<int>(step.kind)) << " \"" << step.first
                      << "\" / \"" << step.second << "\" never came";
        script_.pop_front();
    }
}

void ScriptedDialogs::Expect(Kind kind, const std::string& first, const std::string& second,
                             Step& step) {
    if (derailed_) {
        ADD_FAILURE() << "after the script went wrong: " << KindName(static_cast<int>(kind))
                      << " \"" << first << "\" / \"" << second << "\"";
        step = {kind, first, second, std::nullopt};
        return;
    }
    if (script_.empty()) {
        ADD_FAILURE() << "unexpected " << KindName(static_cast<int>(kind)) << " \"" << first
                      << "\" / \"" << second << "\"";
        derailed_ = true;
        step = {kind, first, second, std::nullopt};
        return;
    }
    step = script_.front();
    script_.pop_front();
    if (step.kind != kind || step.first != first || step.second != second) {
        ADD_FAILURE() << "expected " << KindName(static_cast<int>(step.kind)) << " \"" << step.first
                      << "\" / \"" << step.second << "\"\n     got "
                      << KindName(static_cast<int>(kind)) << " \"" << first << "\" / \"" << second
                      << "\"";
        derailed_ = true;
        step.answer.reset();
        step.typed.reset();
    }
}

void ScriptedDialogs::MessageBox(const std::string& text, const std::string& caption) {
    Step step;
    Expect(Kind::Message, text, caption, step);
}

std::optional<std::string> ScriptedDialogs::InputBox(const std::string& caption,
                                                     const std::string& prompt) {
    Step step;
    Expect(Kind::Prompt, caption, prompt, step);
    return step.answer;
}

bool ScriptedDialogs::GuidanceBox(const std::string& text, const std::string& caption,
                                  const std::string&) {
    Step step;
    Expect(Kind::Message, text, caption, step);
    return step.answer.has_value();
}

void ScriptedDialogs::ErrorBox(const std::string& text, const std::string& caption) {
    Step step;
    Expect(Kind::Error, text, caption, step);
}

std::optional<std::string> ScriptedDialogs::SaveFileBox(const std::string& caption,
                                                        const std::string& suggested,
                                                        const std::vector<std::string>&) {
    Step step;
    Expect(Kind::SaveFile, caption, suggested, step);
    return step.answer;
}

std::optional<std::string> ScriptedDialogs::OpenFileBox(const std::string& caption,
                                                        const std::string&,
                                                        const std::vector<std::string>&) {
    Step step;
    Expect(Kind::OpenFile, caption, "", step);
    return step.answer;
}

std::optional<std::string> ScriptedDialogs::OpenFolderBox(const std::string& caption,
                                                          const std::string&) {
    Step step;
    Expect(Kind::OpenFile, caption, "folder", step);
    return step.answer;
}

std::optional<std::vector<std::string>> ScriptedDialogs::FieldsBox(
    const std::string& caption, const std::vector<ui::FieldRequest>& fields) {
    std::vector<std::string> shown;
    for (const ui::FieldRequest& field : fields) shown.push_back(field.text);
    Step step;
    Expect(Kind::Fields, caption, Shown(shown), step);
    return step.typed;
}

std::optional<ui::PickAnswer> ScriptedDialogs::PickBox(const std::string& caption,
                                                       const std::string&,
                                                       const ui::PickSearch& search,
                                                       const std::string& initialSearch) {
    search(initialSearch);  // what the box lists as it opens
    const std::string typed = script_.empty() ? std::string() : script_.front().second;
    Step step;
    Expect(Kind::Pick, caption, typed, step);
    if (step.kind != Kind::Pick || derailed_) return std::nullopt;
    lastPick_ = search(typed);
    if (!step.answer) return std::nullopt;
    const auto& items = lastPick_.items;
    const auto found = std::find(items.begin(), items.end(), *step.answer);
    if (found == items.end()) {
        std::string listed;
        for (const std::string& item : items) listed += "\n  " + item;
        ADD_FAILURE() << "pick box \"" << caption << "\" lists no \"" << *step.answer
                      << "\" for the search \"" << typed << "\"; it lists:" << listed;
        derailed_ = true;
        return std::nullopt;
    }
    return ui::PickAnswer{typed, static_cast<std::size_t>(found - items.begin())};
}

namespace {

std::optional<std::string> GetEnv(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void SetEnv(const char* name, const std::string& value) {
#ifdef _WIN32
    _putenv_s(name, value.c_str());
#else
    setenv(name, value.c_str(), 1);
#endif
}

void RestoreEnv(const char* name, const std::optional<std::string>& value) {
#ifdef _WIN32
    _putenv_s(name, value ? value->c_str() : "");
#else
    if (value) {
        setenv(name, value->c_str(), 1);
    } else {
        unsetenv(name);
    }
#endif
}

}  // namespace

TemporaryDataHome::TemporaryDataHome()
    : oldXdg_(GetEnv("XDG_DATA_HOME")), oldHome_(GetEnv("HOME")) {
    std::random_device entropy;
    root_ = std::filesystem::temp_directory_path() /
            ("dscalc-test-" + std::to_string(entropy()) + std::to_string(entropy()));
    std::filesystem::create_directories(root_ / "home");
    SetEnv("XDG_DATA_HOME", (root_ / "data").string());
    SetEnv("HOME", (root_ / "home").string());
    // The same folder the environment now names, set directly as well: on
    // Windows the data folder does not follow the environment.
    SetDataDirectoryForTesting(root_ / "data" / "dscalc");
    // The settings folder too (the environment's is left to the Qt tests,
    // which point it at a folder of their own).
    SetConfigDirectoryForTesting(root_ / "config" / "dscalc");
}

TemporaryDataHome::~TemporaryDataHome() {
    SetDataDirectoryForTesting({});
    SetConfigDirectoryForTesting({});
    RestoreEnv("XDG_DATA_HOME", oldXdg_);
    RestoreEnv("HOME", oldHome_);
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

ForeignLocale::ForeignLocale() {
    if (const char* old = std::setlocale(LC_ALL, nullptr)) old_ = old;
    active_ = std::setlocale(LC_ALL, "ps_AF.UTF-8") != nullptr;
    if (!active_) {
        const char* path = std::getenv("LOCPATH");
        ADD_FAILURE() << "the locale ps_AF.UTF-8 is not there (LOCPATH="
                      << (path ? path : "not set") << "); build it with localedef";
        return;
    }
    const char* mark = std::localeconv()->decimal_point;
    EXPECT_GT(std::strlen(mark), 1u) << "not a locale with a multi-byte decimal mark";
}

ForeignLocale::~ForeignLocale() { std::setlocale(LC_ALL, old_.empty() ? "C" : old_.c_str()); }

std::string ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace dscalc::testing
