// Every field of every window has a name of its own, drawn from what the
// window shows beside it: a screen reader and a test driver find each by it.
#include "common/ui/names.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tools/windows.h"

namespace dscalc {
namespace {

TEST(Names, EveryFieldOfEveryWindowIsNamedAndNoTwoAlike) {
    for (const auto& entry : tools::AllWindows()) {
        SCOPED_TRACE(entry.program);
        const auto form = entry.make();
        std::map<std::string, int> seen;
        std::string all;
        for (const ui::Control* c : form->Controls()) {
            if (!ui::HoldsValue(*c)) continue;
            const std::string name = ui::NameOf(*c);
            all += "  " + name + "\n";
            EXPECT_FALSE(name.empty()) << "a field at " << c->Geometry().left << ","
                                       << c->Geometry().top << " has no name";
            ++seen[name];
        }
        for (const auto& [name, count] : seen) {
            EXPECT_EQ(count, 1) << "\"" << name << "\" names " << count << " fields:\n" << all;
        }
        if (getenv("DSCALC_SHOW_NAMES")) std::printf("%s\n%s", entry.program.c_str(), all.c_str());
    }
}

}  // namespace
}  // namespace dscalc
