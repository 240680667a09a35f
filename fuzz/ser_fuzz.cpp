// The SER reader over any bytes, taken as a whole file: written to a file in
// a private temporary folder and opened as a SER video. Whatever the bytes:
//   - the file is refused (FrameFileError, with a reason) or opened, never
//     read past its end;
//   - the header parsed from the bytes alone says the same;
//   - an opened file holds every frame its header claims, each frame reads
//     whole with every pixel within the range of its samples, and its stamps
//     are one a frame or none.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/frames/fits.h"
#include "common/frames/ser.h"
#include "fuzz/support.h"

namespace dscalc::fuzz {
namespace {

namespace fs = std::filesystem;

const fs::path& VideoFile() {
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
        return folder / "video.ser";
    }();
    return file;
}

}  // namespace
}  // namespace dscalc::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace dscalc::frames;
    using dscalc::fuzz::Printable;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto& path = dscalc::fuzz::VideoFile();
    {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
            std::perror("writing the fuzz video");
            std::abort();
        }
    }
    std::string parsedRefusal;
    SerHeader parsed;
    try {
        parsed = ParseSerHeader(data, size, size, "video");
    } catch (const FrameFileError& error) {
        parsedRefusal = error.what();
    }
    try {
        SerFile video(path);
        FUZZ_CHECK(parsedRefusal.empty(),
                   "opened, but the header alone is refused: " + parsedRefusal);
        const SerHeader& header = video.Header();
        FUZZ_CHECK(header.width == parsed.width && header.height == parsed.height &&
                       header.frames == parsed.frames,
                   Printable(bytes));
        FUZZ_CHECK(
            kSerHeaderBytes + header.FrameBytes() * static_cast<std::uint64_t>(header.frames) <=
                size,
            "frames beyond the end: " + Printable(bytes));
        FUZZ_CHECK(video.TimeStamps().empty() ||
                       static_cast<long>(video.TimeStamps().size()) == header.frames,
                   Printable(bytes));
        Frame frame;
        const double saturation = *video.Info().saturation;
        const double top = header.bytesPerSample == 1 ? 255 : 65535;
        FUZZ_CHECK(saturation <= top, Printable(bytes));
        for (long k : {0L, header.frames - 1}) {
            video.Read(k, frame);
            FUZZ_CHECK(
                frame.pixels.size() == static_cast<std::size_t>(header.width) * header.height,
                Printable(bytes));
            for (float value : frame.pixels) {
                FUZZ_CHECK(std::isfinite(value) && value >= 0 && value <= top,
                           "pixel " + std::to_string(value) + " in " + Printable(bytes));
            }
        }
    } catch (const FrameFileError& error) {
        const std::string text = error.what();
        FUZZ_CHECK(text.size() > 2 && text.back() == '.', "a refusal without its reason: " + text);
    }
    return 0;
}
