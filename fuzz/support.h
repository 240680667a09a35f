// What every fuzz target shares: the entry point libFuzzer calls, a check
// that stops the run with the offending input described, and texts made
// printable for that description.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace dscalc::fuzz {

// Control bytes, quotes and bytes above 0x7E as \xNN, and only the first 200
// characters of a long text.
inline std::string Printable(std::string_view text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size() && i < 200; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c > 0x7E || c == '"' || c == '\\') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    out += text.size() > 200 ? "\"... (" + std::to_string(text.size()) + " bytes)" : "\"";
    return out;
}

[[noreturn]] inline void Fail(const char* file, int line, const char* condition,
                              const std::string& detail) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n  %s\n", file, line, condition, detail.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace dscalc::fuzz

// Stops the run (libFuzzer keeps the input as a crash) when the condition
// does not hold; `detail` is only built then.
#define FUZZ_CHECK(condition, detail)                                       \
    do {                                                                    \
        if (!(condition)) {                                                 \
            ::dscalc::fuzz::Fail(__FILE__, __LINE__, #condition, (detail)); \
        }                                                                   \
    } while (0)
