// Test support for the data file writes: each step of a write made to fail
// as the C call it stands for fails, and a second process that reads the
// data file over and over while this one rewrites it.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/datafiles.h"

namespace dscalc::testing {

struct StepFailure {
    const char* step;      // create, write, flush, sync, close or rename
    int error;             // the errno it fails with
    const char* errorBox;  // the default error box's text for it
};

// The six steps, each with an error of its own kind.
const std::vector<StepFailure>& EveryStepFailure();

// The real steps with the named one failing: a write gets a few bytes out
// first, a close releases the stream before it fails, as both really do.
WriteSteps WithFailingStep(const StepFailure& failure);

// The names in a folder, sorted.
std::vector<std::string> FolderEntries(const std::filesystem::path& folder);

struct ReaderReport {
    long reads = 0;
    long partial = 0;          // reads that matched none of the versions
    std::string firstPartial;  // the first such file, as read
    std::vector<long> seen;    // reads of each version
    bool finished = false;     // the reader ended on its own and reported
};

// Reads the file (which must already hold one of the versions) in a forked
// process, at least `reads` times and until it has read two different
// versions, while this process calls `rewrite(n)` for n = 0, 1, 2, ... Not on
// Windows, where the report is empty.
ReaderReport ReadWhileRewriting(const std::filesystem::path& file,
                                const std::vector<std::string>& versions, long reads,
                                const std::function<void(long)>& rewrite);

}  // namespace dscalc::testing
