#include "common/frames/ser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "common/frames/fits.h"
#include "common/frames/measure.h"

namespace dscalc::frames {
namespace {

namespace fs = std::filesystem;

fs::path Scratch(const std::string& name) {
    const fs::path folder = fs::temp_directory_path() / "dscalc_ser_test";
    fs::create_directories(folder);
    return folder / name;
}

// A frame whose pixel (x, y) is 10 y + x + offset: every pixel tells where it is.
Frame Numbered(int width, int height, int offset) {
    Frame frame;
    frame.width = width;
    frame.height = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            frame.pixels.push_back(static_cast<float>(10 * y + x + offset));
    }
    return frame;
}

TEST(Ser, MonoVideosReadBackFrameByFrameWithTheirStamps) {
    struct Case {
        int depth;
        int flag;
        bool bigEndianData;
    };
    // 16-bit data in either order under either flag: the order is the one
    // in which the image is smooth, whatever the flag says.
    const Case cases[] = {
        {8, 0, false}, {12, 0, false}, {16, 1, false}, {16, 0, true}, {16, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.depth) + " bits, flag " + std::to_string(c.flag));
        const fs::path path = Scratch("mono.ser");
        SerWriter writer(path, 7, 5, c.depth, c.flag, 0, c.bigEndianData);
        const std::vector<double> stamps = {2461391.5, 2461391.5 + 0.01 / 86400,
                                            2461391.5 + 0.02 / 86400};
        for (int k = 0; k < 3; ++k) writer.Append(Numbered(7, 5, 10 * k));
        writer.Close(stamps);

        SerFile file(path);
        EXPECT_EQ(file.Info().width, 7);
        EXPECT_EQ(file.Info().height, 5);
        EXPECT_EQ(file.Info().frames, 3);
        EXPECT_DOUBLE_EQ(*file.Info().saturation, (1 << c.depth) - 1);
        EXPECT_EQ(file.LittleEndian(), c.depth <= 8 || !c.bigEndianData);
        Frame frame;
        for (int k = 2; k >= 0; --k) {
            file.Read(k, frame);
            EXPECT_EQ(frame.pixels, Numbered(7, 5, 10 * k).pixels) << "frame " << k;
        }
        ASSERT_EQ(file.TimeStamps().size(), 3u);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(file.TimeStamps()[k], stamps[k], 1e-9);

        // Through the frames' own reader and series, each frame with its stamp.
        FrameFile asFrames(path);
        EXPECT_EQ(asFrames.Info().frames, 3);
        std::vector<double> times;
        ForEachFrame({{path}, std::nullopt, std::nullopt},
                     [&](const Frame& each, FrameMeasure& meta, std::optional<double>) {
                         EXPECT_EQ(each.pixels, Numbered(7, 5, 10 * meta.index).pixels);
                         times.push_back(*meta.julianDate);
                         return true;
                     });
        ASSERT_EQ(times.size(), 3u);
        // A Julian date in a double keeps about 40 microseconds.
        EXPECT_NEAR((times[2] - times[0]) * 86400, 0.02, 1e-4);
    }
}

TEST(Ser, TheUpperRowOfTheFileIsTheTopOfTheFrame) {
    const fs::path path = Scratch("rows.ser");
    std::vector<unsigned char> bytes(kSerHeaderBytes + 2 * 2, 0);
    std::memcpy(bytes.data(), "LUCAM-RECORDER", 14);
    bytes[26] = 2;                   // width
    bytes[30] = 2;                   // height
    bytes[34] = 8;                   // depth
    bytes[38] = 1;                   // frames
    bytes[kSerHeaderBytes + 0] = 1;  // upper left
    bytes[kSerHeaderBytes + 1] = 2;
    bytes[kSerHeaderBytes + 2] = 3;  // lower left
    bytes[kSerHeaderBytes + 3] = 4;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    SerFile file(path);
    Frame frame;
    file.Read(0, frame);
    // y up: row 0 is the bottom of the image.
    EXPECT_EQ(frame.At(0, 0), 3);
    EXPECT_EQ(frame.At(1, 0), 4);
    EXPECT_EQ(frame.At(0, 1), 1);
    EXPECT_EQ(frame.At(1, 1), 2);
    EXPECT_TRUE(file.TimeStamps().empty());
    EXPECT_FALSE(file.Info().midJulianDate);
}

TEST(Ser, ColourVideosAreReadAsLuminance) {
    // RGB and BGR: a flat grey is its own luminance; a Bayer mosaic of a
    // flat field is flat.
    for (int colour : {100, 101, 8, 19}) {
        SCOPED_TRACE(colour);
        const fs::path path = Scratch("colour.ser");
        SerWriter writer(path, 4, 4, 8, 0, colour);
        Frame flat;
        flat.width = flat.height = 4;
        flat.pixels.assign(16, 200.0f);
        writer.Append(flat);
        writer.Close();
        SerFile file(path);
        Frame frame;
        file.Read(0, frame);
        for (float value : frame.pixels) EXPECT_NEAR(value, 200.0f, 1e-3);
    }
    // A Bayer pixel is the mean of its 2 x 2 cell.
    const fs::path path = Scratch("bayer.ser");
    SerWriter writer(path, 3, 2, 8, 0, 8);
    writer.Append(Numbered(3, 2, 0));  // upper row 10 11 12, lower 0 1 2
    writer.Close();
    SerFile file(path);
    Frame frame;
    file.Read(0, frame);
    EXPECT_FLOAT_EQ(frame.At(0, 1), (10 + 11 + 0 + 1) / 4.0f);
    EXPECT_FLOAT_EQ(frame.At(2, 1), (11 + 12 + 1 + 2) / 4.0f);
}

// A header with the fields given, and `data` bytes after it.
std::vector<unsigned char> Header(int colour, int width, int height, int depth, int frames) {
    std::vector<unsigned char> bytes(kSerHeaderBytes, 0);
    std::memcpy(bytes.data(), "LUCAM-RECORDER", 14);
    const auto put = [&](std::size_t at, int value) {
        for (int k = 0; k < 4; ++k)
            bytes[at + k] = static_cast<unsigned char>(static_cast<unsigned>(value) >> (8 * k));
    };
    put(18, colour);
    put(26, width);
    put(30, height);
    put(34, depth);
    put(38, frames);
    return bytes;
}

TEST(Ser, DamagedOrHostileHeadersAreRefusedWithTheirReason) {
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        std::size_t data;  // bytes after the header
        const char* reason;
    };
    std::vector<unsigned char> shortHeader = Header(0, 4, 4, 8, 1);
    shortHeader.resize(100);
    std::vector<unsigned char> notSer = Header(0, 4, 4, 8, 1);
    notSer[0] = 'X';
    const Case cases[] = {
        {"short", shortHeader, 0, "is too short for a SER header (100 of 178 bytes)"},
        {"not SER", notSer, 16, "is not a SER video"},
        {"more frames than held", Header(0, 4, 4, 8, 3), 40,
         "is truncated: its header claims 3 frames of 4 x 4, the file holds 2 whole frames"},
        {"16 bits, one byte short", Header(0, 4, 4, 16, 1), 31, "the file holds 0 whole frames"},
        {"0 x 0", Header(0, 0, 0, 8, 1), 0, "has frames of 0 x 0 pixels: an empty image"},
        {"65536 side", Header(0, 65536, 1, 8, 1), 0, "more than 32768 on a side"},
        {"negative side", Header(0, 4, -4, 8, 1), 0, "an empty image"},
        {"unknown colour", Header(7, 4, 4, 8, 1), 16, "has an unknown colour id 7"},
        {"depth 0", Header(0, 4, 4, 0, 1), 16, "has 0 bits a pixel"},
        {"depth 17", Header(0, 4, 4, 17, 1), 64, "has 17 bits a pixel"},
        {"no frames", Header(0, 4, 4, 8, 0), 0, "holds no frame"},
        {"a billion frames", Header(0, 1, 1, 8, 1000000000), 0, "more than 1000000"},
        {"huge frames", Header(0, 32768, 32768, 16, 1000000), 0, "is truncated"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = Scratch("damaged.ser");
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(c.bytes.data()),
                      static_cast<std::streamsize>(c.bytes.size()));
            const std::vector<char> data(c.data, 0);
            out.write(data.data(), static_cast<std::streamsize>(data.size()));
        }
        try {
            SerFile file(path);
            ADD_FAILURE() << "accepted";
        } catch (const FrameFileError& error) {
            const std::string text = error.what();
            EXPECT_NE(text.find(c.reason), std::string::npos) << text;
            EXPECT_EQ(text.rfind("'" + path.string() + "' ", 0), 0u) << text;
        }
    }
    // Through the frames' reader a damaged SER is refused the same way, not
    // taken for a damaged FITS file.
    const fs::path path = Scratch("claims.ser");
    std::vector<unsigned char> bytes = Header(0, 4, 4, 8, 5);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    EXPECT_THROW(
        {
            try {
                FrameFile file(path);
            } catch (const FrameFileError& error) {
                EXPECT_NE(std::string(error.what()).find("claims 5 frames"), std::string::npos);
                throw;
            }
        },
        FrameFileError);
}

TEST(Ser, StampsThatCannotBeTrustedGiveNoTimes) {
    const double start = 2461391.5;
    const std::vector<std::vector<double>> untrusted = {
        {start, start - 1e-6},  // backwards
        {start, 2600000.0},     // beyond 2200
    };
    for (const auto& stamps : untrusted) {
        const fs::path path = Scratch("stamps.ser");
        SerWriter writer(path, 2, 2, 8);
        for (std::size_t k = 0; k < stamps.size(); ++k) writer.Append(Numbered(2, 2, 0));
        writer.Close(stamps);
        SerFile file(path);
        EXPECT_TRUE(file.TimeStamps().empty());
        // The header's UTC date (the first stamp, as the writer keeps it) stands.
        ASSERT_TRUE(file.Info().midJulianDate);
        EXPECT_NEAR(*file.Info().midJulianDate, start, 1e-9);
    }
    EXPECT_NEAR(JulianDateOfSerTicks(0), 1721425.5, 0);
    EXPECT_NEAR(JulianDateOfSerTicks(SerTicksOfJulianDate(2451545.0)), 2451545.0, 1e-9);
}

}  // namespace
}  // namespace dscalc::frames
