// The modal boxes a handler uses. They go to whichever backend is installed:
// the Qt one in the programs, a scripted one in the tests.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "../faults.h"

namespace dscalc::ui {

// What a pick box lists for one search: the items' texts, one a line, and
// how many more matched than the box is given to show.
struct PickItems {
    std::vector<std::string> items;
    std::size_t more = 0;
};
using PickSearch = std::function<PickItems(const std::string& search)>;

// The item chosen in a pick box: the search it was listed for, and its
// place in that list.
struct PickAnswer {
    std::string search;
    std::size_t index = 0;
};

// The last line of a pick box's list when more matched than it shows.
std::string MoreMatchedLine(std::size_t more);

// One field of a fields box.
struct FieldRequest {
    std::string label;       // marks its access key with & ("&Notes")
    std::string text;        // shown in the field at first
    std::string tip;         // its tooltip: what to type and in what unit
    bool multiline = false;  // several lines of free text (notes)
    bool readOnly = false;   // a line the box says under the fields, whole; not typed in
                             // (multiline too: a long text to scroll through)
    // The choices a drop-down offers for the field (an empty one among
    // them, for none); what is typed is still taken as typed. None: a plain
    // field.
    std::vector<std::string> choices = {};
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A modal box without icon and with one OK button.
    virtual void MessageBox(const std::string& text, const std::string& caption) = 0;
    // A modal one-line input box; nothing when the observer cancels it.
    virtual std::optional<std::string> InputBox(const std::string& caption,
                                                const std::string& prompt) = 0;
    // The default error box for a fault no handler caught: stop icon, one OK.
    virtual void ErrorBox(const std::string& text, const std::string& caption) = 0;

    // A message box of first-time guidance with a check box `choice` ("Do
    // not show these again") under its text: whether the observer ticked it.
    // A backend without the check box shows a message box and answers no.
    virtual bool GuidanceBox(const std::string& text, const std::string& caption,
                             const std::string& choice);

    // A modal box that asks where to save a file: the path chosen, nothing
    // when the observer cancels it. It starts at `suggested` (a file name,
    // or a path); `filters` name the kinds of file offered ("CSV (*.csv)").
    // A backend without files (the random clicks, the worked examples)
    // cancels.
    virtual std::optional<std::string> SaveFileBox(const std::string& caption,
                                                   const std::string& suggested,
                                                   const std::vector<std::string>& filters);

    // A modal box that asks for a file to open (an import): the path chosen,
    // nothing when the observer cancels it. It starts in `folder` (empty:
    // the documents folder). A backend without files cancels.
    virtual std::optional<std::string> OpenFileBox(const std::string& caption,
                                                   const std::string& folder,
                                                   const std::vector<std::string>& filters);
    // The same for a folder (a series of frames). A backend without files
    // cancels.
    virtual std::optional<std::string> OpenFolderBox(const std::string& caption,
                                                     const std::string& folder);

    // A modal box of several fields with OK and Cancel: the texts as typed,
    // one a field in order, or nothing when the observer cancels it. A
    // backend that has no such box cancels it.
    virtual std::optional<std::vector<std::string>> FieldsBox(
        const std::string& caption, const std::vector<FieldRequest>& fields);

    // A modal box with a search field, which starts out holding
    // `initialSearch`, over the list `search` gives for what it holds,
    // listed anew as the observer types; OK, Enter or a double click takes
    // the item chosen. Nothing when the observer cancels it. A backend that
    // has no such box cancels it.
    virtual std::optional<PickAnswer> PickBox(const std::string& caption, const std::string& prompt,
                                              const PickSearch& search,
                                              const std::string& initialSearch);

    // Told when a click has run to its end (Form::RunClick), so that a
    // backend that keeps one prompt box open through a click's prompts
    // closes it there.
    virtual void ClickEnded() {}
};

// Installs a backend for as long as the object lives; the one before it
// comes back afterwards.
class DialogsInstaller {
public:
    explicit DialogsInstaller(Dialogs& dialogs);
    ~DialogsInstaller();
    DialogsInstaller(const DialogsInstaller&) = delete;
    DialogsInstaller& operator=(const DialogsInstaller&) = delete;

private:
    Dialogs* previous_;
};

Dialogs& CurrentDialogs();

// An answer typed into a prompt, as typed.
struct PromptAnswer {
    std::string caption;
    std::string prompt;
    std::string text;
};

// Keeps the answers prompts get while it lives, in the order they were first
// asked: a prompt asked again (a number refused) keeps its place and its
// last answer. The one before it takes the answers again afterwards.
class AnswerRecorder {
public:
    explicit AnswerRecorder(std::vector<PromptAnswer>& answers);
    ~AnswerRecorder();
    AnswerRecorder(const AnswerRecorder&) = delete;
    AnswerRecorder& operator=(const AnswerRecorder&) = delete;

private:
    std::vector<PromptAnswer>* previous_;
};

}  // namespace dscalc::ui

namespace dscalc {

// Shows the text under the caption and returns when the observer presses OK.
void ShowMessageBox(const std::string& text, const std::string& caption);

// Asks for one value. Returns the text typed; Cancel, Escape or closing the
// box ends the click silently (nothing further is prompted or computed).
std::string PromptForValue(const std::string& caption, const std::string& prompt);

// PromptForValue read with ReadNumber. An answer that is not a number gets
// the refusal box and the same prompt again, so nothing typed is lost.
double PromptForNumber(const std::string& caption, const std::string& prompt);

// A reading at the eyepiece asked for: PromptForNumber, except that an empty
// answer is not taken as 0. One stray Enter would otherwise slip a zero
// reading into a night's mean without a word; the refusal box says how to
// type a real zero, and the same prompt comes again.
double PromptForReading(const std::string& caption, const std::string& prompt);
inline constexpr const char* kEmptyReading =
    "A reading can not be empty: type 0 for a zero reading. ";

// Asks for several fields at once. `check` looks at the texts typed and
// ends with an InputRefused when one will not do: its box comes first, then
// the same fields again holding what was typed, so nothing is lost. Cancel
// ends the click silently.
std::vector<std::string> PromptForFields(
    const std::string& caption, std::vector<ui::FieldRequest> fields,
    const std::function<void(const std::vector<std::string>&)>& check);

// Asks the observer to choose one item of a list that `search` makes from
// the text typed above it (the list as it stands when the box opens is
// search(initialSearch)). The item's place in search(answer.search), which
// is checked to be in it; nothing when the observer cancels the box or
// chooses nothing.
std::optional<ui::PickAnswer> PickFromList(const std::string& caption, const std::string& prompt,
                                           const ui::PickSearch& search,
                                           const std::string& initialSearch);

}  // namespace dscalc

namespace dscalc {

// How a click handler answers faults with boxes of its own. Every handler
// that does so has one shape:
//
//     void TfrmReduction::ReduceObservations() {
//         WithFaultBoxes({{FaultKind::File, "location.txt ... missing. ", "File not found."}},
//                        [this] { Reduce(); });
//     }
//
// The body runs; a fault of a listed kind ends it with that box, and every
// other fault, refusal or cancel goes on to the click's default handling
// (Form::RunClick): the default error box, the refusal's box, or silence.
// A box may add lines about the very fault under its fixed text (which file
// was missing, say): `more` gives them, each led by a line feed.
struct FaultBox {
    FaultKind kind;
    const char* text;
    const char* caption;
    std::function<std::string(const Fault&)> more = nullptr;
};
void WithFaultBoxes(std::initializer_list<FaultBox> boxes, const std::function<void()>& body);

// A warning about a figure that may be typed but is most likely a slip (a
// negative separation, say): when `doubtful` holds the box is shown, and once
// the observer presses OK the click goes on with the value as typed. A
// refusal, by contrast, ends the click (or makes the reading refused) after
// its box, and a fault box ends the body it guards.
void WarnIf(bool doubtful, const std::string& text, const std::string& caption);

}  // namespace dscalc
