// The data file readers over any bytes. The input is a size byte (how many
// times the content is repeated, to reach the line and file limits), eight
// operation bytes and the file's content; the bytes are written to a file in
// a private temporary folder and read by DataFileReader, and every result is
// compared with a model that splits the file into lines first:
//   - a file over 64 KiB or with a line over 4 KiB (after a UTF-8 byte-order
//     mark) is damaged, fault 106, and nothing else is;
//   - TakeLine gives the next line without blanks or tabs at either end, and
//     empty text past the end;
//   - LineValue reads such a line whole as a number (0 for empty text; text
//     that is not a number is fault 106);
//   - ReadSite gives the first four lines' values in order, and the first
//     fault among them.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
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
        // ReadSite reads the location file of the data folder.
        SetDataDirectoryForTesting(folder);
        return LocationFilePath();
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
    std::string TakeLine() {
        if (next_ >= lines_.size()) return {};
        return TrimBlanksAndTabs(lines_[next_++]);
    }

private:
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
    bool damaged_ = false;
};

bool IsFileFault(const Fault& fault, int code) {
    return fault.Kind() == FaultKind::File && fault.FileCode() == code;
}

// What LineValue makes of a line: its value, or nothing with the overflow
// fault for a number beyond the double range and fault 106 for the rest.
struct LineOutcome {
    std::optional<double> value;
    bool overflow = false;
};
LineOutcome ExpectedLineValue(const std::string& line) {
    try {
        return {ParseNumber(line), false};
    } catch (const Fault&) {
        return {std::nullopt, true};
    }
}

bool IsExpectedFault(const LineOutcome& expected, const Fault& fault) {
    return expected.overflow ? fault.Kind() == FaultKind::Overflow : IsFileFault(fault, 106);
}

// One line read as a number; false when it raised its fault, as it should.
bool CheckLineValue(const std::string& where, const std::string& line,
                    const std::function<double()>& read) {
    const LineOutcome expected = ExpectedLineValue(line);
    try {
        const double got = read();
        FUZZ_CHECK(expected.value && got == *expected.value,
                   where + " line " + Printable(line) + " read as " + std::to_string(got));
        return true;
    } catch (const Fault& fault) {
        FUZZ_CHECK(!expected.value && IsExpectedFault(expected, fault),
                   where + " line " + Printable(line) + ": " + fault.Message());
        return false;
    }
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
        switch (op % 3) {
        case 0: {
            const std::string expected = model.TakeLine();
            const std::string got = reader->TakeLine();
            FUZZ_CHECK(got == expected, where + " TakeLine gave " + Printable(got) + ", expected " +
                                            Printable(expected));
            break;
        }
        case 1:
            model.SkipLine();
            reader->SkipLine();
            break;
        case 2: {
            const std::string line = model.TakeLine();
            if (!CheckLineValue(where, line, [&] { return LineValue(reader->TakeLine()); })) {
                return;
            }
            break;
        }
        }
    }
}

// The site: the first four lines read whole, in order, the first line that
// does not read being the fault.
void ReadSiteOnce(const std::string& bytes) {
    Model model(bytes);
    std::optional<Site> site;
    std::optional<Fault> fault;
    try {
        site = ReadSite();
    } catch (const Fault& raised) {
        fault = raised;
    }
    const std::string where = Printable(bytes) + " site";
    if (model.Damaged()) {
        FUZZ_CHECK(fault && IsFileFault(*fault, kDamagedFileFault),
                   where + " read although damaged");
        return;
    }
    double expectedValues[4] = {};
    for (int i = 0; i < 4; ++i) {
        const std::string line = model.TakeLine();
        const LineOutcome expected = ExpectedLineValue(line);
        if (!expected.value) {
            FUZZ_CHECK(fault && IsExpectedFault(expected, *fault),
                       where + " line " + std::to_string(i) + " " + Printable(line) + " accepted");
            return;
        }
        expectedValues[i] = *expected.value;
    }
    FUZZ_CHECK(site.has_value(), where + " refused: " + fault->Message());
    FUZZ_CHECK(site->latitude == expectedValues[0] && site->longitude == expectedValues[1] &&
                   site->timeZone == expectedValues[2] && site->daylightSaving == expectedValues[3],
               where + " read other values");
}

// Every line in turn (the first thousand of a long file), and empty text
// past the end.
void ReadAllLines(const std::string& bytes) {
    Model model(bytes);
    std::optional<DataFileReader> reader = Open(model, bytes);
    if (!reader) return;
    const std::size_t lines = model.LineCount() > 1000 ? 1000 : model.LineCount() + 2;
    for (std::size_t i = 0; i < lines; ++i) {
        const std::string expected = model.TakeLine();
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
    dscalc::fuzz::ReadSiteOnce(bytes);
    return 0;
}
