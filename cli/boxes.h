// The boxes a form shows, collected as texts instead of shown: the command
// line writes them on standard error.
#pragma once

#include <string>
#include <vector>

#include "common/ui/dialogs.h"

namespace dscalc::cli {

// Installed for as long as it lives. Every prompt and file box is
// cancelled: a case on the command line has nobody to answer them.
class CollectedBoxes final : public ui::Dialogs {
public:
    CollectedBoxes() = default;

    void MessageBox(const std::string& text, const std::string& caption) override;
    std::optional<std::string> InputBox(const std::string& caption,
                                        const std::string& prompt) override;
    void ErrorBox(const std::string& text, const std::string& caption) override;

    // The texts shown so far, each on one line: a line break inside a box
    // becomes a blank, blanks at the ends are dropped.
    const std::vector<std::string>& Texts() const { return texts_; }

private:
    std::vector<std::string> texts_;
    ui::DialogsInstaller installed_{*this};
};

// A box's text on one line (as above).
std::string OneLine(const std::string& text);

// A figure as a window shows it, without the blanks that only align it.
std::string Shown(const std::string& text);
// The same into a string kept for it.
void ShownInto(std::string& to, const std::string& text);

}  // namespace dscalc::cli
