// Replays a fuzz target's corpus as a plain program, so that any compiler
// builds the targets and the test run checks every kept input:
//   fuzz_replay <target> <file or folder of files>...
// A failed check aborts the program.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

// Every target's entry point, renamed from LLVMFuzzerTestOneInput.
#define DSCALC_REPLAY_TARGET(target) \
    extern "C" int ReplayOne_##target(const std::uint8_t* data, std::size_t size);
#include "targets.inc"
#undef DSCALC_REPLAY_TARGET

namespace {

namespace fs = std::filesystem;

using EntryPoint = int (*)(const std::uint8_t* data, std::size_t size);

struct Target {
    std::string_view name;
    EntryPoint run;
};

constexpr Target kTargets[] = {
#define DSCALC_REPLAY_TARGET(target) {#target, ReplayOne_##target},
#include "targets.inc"
#undef DSCALC_REPLAY_TARGET
};

}  // namespace

int main(int argc, char** argv) {
    EntryPoint run = nullptr;
    if (argc >= 2) {
        for (const Target& target : kTargets) {
            if (target.name == argv[1]) run = target.run;
        }
    }
    if (run == nullptr) {
        std::fprintf(stderr, "usage: fuzz_replay <target> <file or folder>...; the targets:");
        for (const Target& target : kTargets) {
            std::fprintf(stderr, " %.*s", static_cast<int>(target.name.size()), target.name.data());
        }
        std::fprintf(stderr, "\n");
        return 2;
    }
    std::vector<fs::path> inputs;
    for (int i = 2; i < argc; ++i) {
        const fs::path argument(argv[i]);
        if (fs::is_directory(argument)) {
            for (const auto& entry : fs::directory_iterator(argument)) {
                if (entry.is_regular_file()) inputs.push_back(entry.path());
            }
        } else {
            inputs.push_back(argument);
        }
    }
    std::sort(inputs.begin(), inputs.end());
    if (inputs.empty()) {
        std::fprintf(stderr, "replay: no inputs\n");
        return 2;
    }
    for (const fs::path& input : inputs) {
        std::ifstream in(input, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "replay: cannot read %s\n", input.string().c_str());
            return 2;
        }
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        std::fprintf(stderr, "replay: %s\n", input.filename().string().c_str());
        run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    std::printf("replay: %zu inputs passed\n", inputs.size());
    return 0;
}
