// Videos of planetary cameras in the SER format, read a frame at a time.
//
// The layout followed is the one of "SER format description version 3"
// (H. Wilkens, G. Hahn, 2014 Feb 06): a 178-byte header, then the frames one
// after another, each row by row from the upper left pixel, then an optional
// trailer of one 64-bit UTC time stamp per frame. Every integer of the header
// is little-endian:
//
//   offset  size  field
//        0    14  "LUCAM-RECORDER"
//       14     4  LuID (unused)
//       18     4  ColorID: 0 mono, 8..11 Bayer RGGB GRBG GBRG BGGR,
//                 16..19 Bayer CYYM YCMY YMCY MYYC, 100 RGB, 101 BGR
//       22     4  LittleEndian: the byte order of 16-bit pixels
//       26     4  ImageWidth
//       30     4  ImageHeight
//       34     4  PixelDepthPerPlane: 1..8 one byte a sample, 9..16 two
//       38     4  FrameCount
//       42    40  Observer, 82 40 Instrument, 122 40 Telescope (ASCII)
//      162     8  DateTime (local), 170 8 DateTime_UTC
//
// Dates are 64-bit counts of 100 ns since 0001-01-01 00:00 (the proleptic
// Gregorian calendar). A header that disagrees with the file's size is
// refused with its reason before any pixel is read.
//
// The byte order of 16-bit pixels: the description says LittleEndian = 1 for
// little-endian data, but most capture programs write little-endian data with
// the flag 0, so the flag cannot be trusted either way. The order is decided
// on the first frame: the one in which neighbouring pixels differ less (in a
// real image the high byte changes slowly and the low byte fast; swapped,
// the fast byte becomes the high one). Where the first frame cannot tell (a
// flat or empty frame), the capture programs' practice wins: 0 is taken as
// little-endian.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fits.h"

namespace dscalc::frames {

inline constexpr std::size_t kSerHeaderBytes = 178;

enum class SerColour { Mono, Bayer, Rgb, Bgr };

struct SerHeader {
    int colourId = 0;
    SerColour colour = SerColour::Mono;
    int littleEndianFlag = 0;  // as written
    int width = 0;
    int height = 0;
    int depth = 0;  // significant bits a sample
    long frames = 0;
    std::string observer, instrument, telescope;  // blanks and NULs at the end removed
    std::int64_t dateTicks = 0;                   // local time, 100 ns since year 1
    std::int64_t dateUtcTicks = 0;                // UTC
    int planes = 1;                               // 3 for RGB and BGR
    int bytesPerSample = 1;                       // 2 for depths above 8
    std::uint64_t FrameBytes() const {
        return static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) *
               static_cast<std::uint64_t>(planes * bytesPerSample);
    }
};

// Reads the header from its first kSerHeaderBytes bytes (fewer is a short
// file) and checks it against the size of the whole file: the magic, a
// known colour id, sides of 1 to kMaxFrameSide pixels, a depth of 1 to 16,
// 1 to kMaxFramesPerFile frames, and every frame the count claims within the
// file. Throws FrameFileError with `name` quoted at its start and the reason.
SerHeader ParseSerHeader(const unsigned char* bytes, std::size_t count, std::uint64_t fileSize,
                         const std::string& name);

// The UTC Julian date of a SER date: 100 ns ticks from 0001-01-01 00:00.
double JulianDateOfSerTicks(std::int64_t ticks);
// The ticks of a UTC Julian date (for the writer).
std::int64_t SerTicksOfJulianDate(double julianDate);

// The time stamps of a trailer of `frames` stamps, as UTC Julian dates; none
// when a stamp is 0 or outside the years 1900 to 2200, or when they run
// backwards (a trailer that cannot be trusted gives no times at all).
std::vector<double> SerTimeStamps(const unsigned char* trailer, long frames);

// An open SER file.
class SerFile {
public:
    // Throws FrameFileError for a file that cannot be opened or read, or
    // whose header is refused (ParseSerHeader).
    explicit SerFile(const std::filesystem::path& path);
    const SerHeader& Header() const { return header_; }
    // Width, height, frames, the saturation (2^depth - 1, or the sample's
    // full range where the first frame holds more than the depth) and the middle of
    // the first frame: its time stamp, or the header's UTC date where there
    // is no trailer; bitpix 8 or 16.
    const FrameFileInfo& Info() const { return info_; }
    // The stamp of every frame (UTC Julian dates), or none.
    const std::vector<double>& TimeStamps() const { return stamps_; }
    bool LittleEndian() const { return littleEndian_; }
    // Frame `index` (from 0) as luminance, the image's first row (the upper
    // one) at the top: SER row r is row height - 1 - r here, so that with
    // y up, as FITS frames are shown, the image stands as the camera saw it.
    // Bayer mosaics: each pixel the mean of the 2 x 2 cell whose upper left
    // it is (the last row and column repeat their neighbours), a red, two
    // greens and a blue, at full resolution. RGB and BGR: 0.2126 R + 0.7152 G
    // + 0.0722 B (ITU-R BT.709).
    void Read(long index, Frame& frame);

private:
    void ReadRaw(long index);
    double Sample(std::size_t at) const;
    std::filesystem::path path_;
    std::ifstream in_;
    SerHeader header_;
    FrameFileInfo info_;
    std::vector<double> stamps_;
    std::vector<unsigned char> raw_;
    std::vector<float> mosaic_;
    bool littleEndian_ = true;
};

// A SER writer for the tests and benchmarks: mono, 8 or 16 bits (16-bit data
// little-endian with the flag as asked), values rounded and clipped; frame
// stamps as a trailer when given.
class SerWriter {
public:
    SerWriter(const std::filesystem::path& path, int width, int height, int depth,
              int littleEndianFlag = 0, int colourId = 0, bool bigEndianData = false);
    void Append(const Frame& frame);
    // Writes the header with the count of frames appended (or `claimed`
    // where given, for damaged files), the UTC date, and the trailer.
    void Close(const std::vector<double>& stamps = {}, long claimed = -1);

private:
    std::filesystem::path path_;
    std::ofstream out_;
    int width_, height_, depth_, flag_, colour_;
    bool bigEndian_;
    long frames_ = 0;
    std::vector<unsigned char> buffer_;
};

}  // namespace dscalc::frames
