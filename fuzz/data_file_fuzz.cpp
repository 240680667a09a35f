// The data file readers over any bytes. The input is a size byte (how many
// times the content is repeated, to reach the line and file limits), eight
// operation bytes and the file's content; the bytes are written to a file in
// a private temporary folder and read by DataFileReader, and every result is
// compared with a model that splits the file into lines first:
//   - a file over 64 KiB or with a line over 4 KiB (after a UTF-8 byte-order
//     mark) is damaged, fault 106, and nothing else is;
//   - TakeLine gives the next line's first characters without blanks or tabs
//     at either end, and empty text past the end;
//   - ReadNumberToken passes over bytes up to the blank (line ends included),
//     reads the next run of bytes above the blank whole as a number (0 at
//     the end of the file; a run that is not a number is fault 106), and
//     passes over the rest of its line.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/datafiles.h"
#include "common/faults.h"
#include "common/numbers.h"
#include "fuzz/support.h"

namespace dscalc::fuzz {
namespace {

namespace fs = std::filesystem;

// One folder per process, made private by mkdtemp and removed at exit.
const fs::path& DataFile() {
    static const fs::path file = [] {
        std::string pattern = (fs::temp_directory_path() / "dscalc-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        static const fs::path folder = pattern;
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(folder, ec);
        });
        return folder / "data.txt";
    }();
    return file;
}

void WriteBytes(const std::string& bytes) {
    std::FILE* file = std::fopen(DataFile().c_str(), "wb");
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
        std::fclose(file) != 0) {
        std::perror("writing the fuzz data file");
        std::abort();
    }
}

std::string TrimBlanksAndTabs(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return std::string(text);
}

// The file as lines, and the readers' answers worked out from them.
class Model {
public:
    explicit Model(std::string_view bytes) {
        if (bytes.size() > kMaxDataFileBytes) damaged_ = true;
        if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
        std::size_t start = 0;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] != '\r' && bytes[i] != '\n') continue;
            lines_.emplace_back(bytes.substr(start, i - start));
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            start = i + 1;
        }
        if (start < bytes.size()) lines_.emplace_back(bytes.substr(start));
        for (const std::string& line : lines_) {
            if (line.size() > kMaxDataLineChars) damaged_ = true;
        }
    }

    bool Damaged() const { return damaged_; }
    std::size_t LineCount() const { return lines_.size(); }

    void SkipLine() {
        if (next_ < lines_.size()) ++next_;
    }
    std::string TakeLine(std::size_t maxChars) {
        if (next_ >= lines_.size()) return {};
        return TrimBlanksAndTabs(std::string_view(lines_[next_++]).substr(0, maxChars));
    }
    // The token, or nothing at the end of the file.
    std::optional<std::string> Token() {
        for (; next_ < lines_.size(); ++next_) {
            const std::string& line = lines_[next_];
            std::size_t first = 0;
            while (first < line.size() && static_cast<unsigned char>(line[first]) <= ' ') ++first;
            if (first == line.size()) continue;
            std::size_t last = first;
            while (last < line.size() && static_cast<unsigned char>(line[last]) > ' ') ++last;
            ++next_;
            return line.substr(first, last - first);
        }
        return std::nullopt;
    }

private:
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
    bool damaged_ = false;
};

bool IsFileFault(const Fault& fault, int code) {
    return fault.Kind() == FaultKind::File && fault.FileCode() == code;
}

// Opens the reader; false when the file is damaged, as the model says it is.
std::optional<DataFileReader> Open(const Model& model, const std::string& bytes) {
    try {
        DataFileReader reader(DataFile());
        FUZZ_CHECK(!model.Damaged(), Printable(bytes) + " read although damaged");
        return reader;
    } catch (const Fault& fault) {
        FUZZ_CHECK(model.Damaged() && IsFileFault(fault, kDamagedFileFault),
                   Printable(bytes) + " refused: " + fault.Message());
        return std::nullopt;
    }
}

// The operations the bytes ask for, each compared with the model. Stops at
// the first fault, as a reading program does.
void Run(const std::string& bytes, std::string_view operations) {
    Model model(bytes);
    std::optional<DataFileReader> reader = Open(model, bytes);
    if (!reader) return;
    for (std::size_t step = 0; step < operations.size(); ++step) {
        const auto op = static_cast<unsigned char>(operations[step]);
        const std::string where = Printable(bytes) + " step " + std::to_string(step);
        switch (op % 4) {
        case 0:
        case 1: {
            const std::size_t maxChars = op % 4 == 0 ? DataFileReader::kWholeLine : op / 4 % 16;
            const std::string expected = model.TakeLine(maxChars);
            const std::string got = reader->TakeLine(maxChars);
            FUZZ_CHECK(got == expected, where + " TakeLine(" + std::to_string(maxChars) +
                                            ") gave " + Printable(got) + ", expected " +
                                            Printable(expected));
            break;
        }
        case 2:
            model.SkipLine();
            reader->SkipLine();
            break;
        case 3: {
            const std::optional<std::string> token = model.Token();
            std::optional<double> expected = 0.0;
            bool overflow = false;
            try {
                if (token) expected = ParseNumber(*token);
            } catch (const Fault&) {
                overflow = true;
            }
            try {
                const double got = reader->ReadNumberToken();
                FUZZ_CHECK(!overflow && expected && got == *expected,
                           where + " token " + Printable(token.value_or("(end)")) + " read as " +
                               std::to_string(got));
            } catch (const Fault& fault) {
                // A number beyond the double range is the overflow fault.
                FUZZ_CHECK(overflow ? fault.Kind() == FaultKind::Overflow
                                    : !expected && IsFileFault(fault, 106),
                           where + " token " + Printable(token.value_or("(end)")) + ": " +
                               fault.Message());
                return;
            }
            break;
        }
        }
    }
}

// Every line in turn (the first thousand of a long file), and empty text
// past the end.
void ReadAllLines(const std::string& bytes) {
    Model model(bytes);
    std::optional<DataFileReader> reader = Open(model, bytes);
    if (!reader) return;
    const std::size_t lines = model.LineCount() > 1000 ? 1000 : model.LineCount() + 2;
    for (std::size_t i = 0; i < lines; ++i) {
        const std::string expected = model.TakeLine(DataFileReader::kWholeLine);
        const std::string got = reader->TakeLine();
        FUZZ_CHECK(got == expected, Printable(bytes) + " line " + std::to_string(i) + " " +
                                        Printable(got) + ", expected " + Printable(expected));
    }
}

}  // namespace
}  // namespace dscalc::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Most inputs are read once; the last sixteen size bytes repeat the
    // content up to and past the line and file limits.
    static constexpr std::size_t kRepeats[16] = {
        2, 3, 16, 64, 255, 1000, 2048, 4095, 4096, 4097, 8192, 16384, 32768, 65535, 65536, 65537};
    constexpr std::size_t kMaxBytes = 70000;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (input.empty()) return 0;
    const std::size_t repeats = data[0] < 240 ? 1 : kRepeats[data[0] - 240];
    const std::string_view operations = input.substr(1, 8);
    const std::string_view content = input.substr(operations.size() + 1);
    std::string bytes;
    for (std::size_t i = 0; i < repeats && bytes.size() < kMaxBytes && !content.empty(); ++i) {
        bytes += content;
    }
    if (bytes.size() > kMaxBytes) bytes.resize(kMaxBytes);
    dscalc::fuzz::WriteBytes(bytes);
    dscalc::fuzz::Run(bytes, operations);
    dscalc::fuzz::ReadAllLines(bytes);
    return 0;
}
