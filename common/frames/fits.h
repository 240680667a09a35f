// Camera frames from FITS files, read through CFITSIO: the pixels of each
// frame as floats (BZERO and BSCALE applied, undefined pixels as NaN) and the
// instant of the middle of its exposure.
//
// The format is the one the FITS Standard 4.0 (IAU FITS Working Group,
// 2016) fixes: 2880-byte blocks, the primary header starting with
// "SIMPLE  =" in byte 1 (section 4.4.1.1), BITPIX 8, 16, 32, -32 or -64,
// NAXIS1 the fastest axis, physical value = BZERO + BSCALE * stored value
// (section 5.3), DATE-OBS as "yyyy-mm-ddThh:mm:ss[.s...]" or the old
// "dd/mm/yy" (section 4.4.2.2 and 9.1.1). A file that is not such a file,
// claims more data than it holds, or has a header CFITSIO cannot read is
// refused with a FrameFileError naming it, before any pixel is kept.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace dscalc::frames {

// The largest frame side and the most frames in one file a reading accepts:
// 32768 px on a side covers any camera sensor, and the bound keeps a damaged
// header from asking for gigabytes.
inline constexpr long kMaxFrameSide = 32768;
inline constexpr long kMaxFramesPerFile = 1000000;

// A file that cannot be taken as frames. The text names the file and says
// why, as a box shows it.
class FrameFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A date and time of UTC.
struct UtcInstant {
    int year = 0;
    int month = 0;
    int day = 0;
    double hours = 0;  // of the day, may run past 24 when seconds are added
};

// Reads "yyyy-mm-dd", "yyyy-mm-ddThh:mm:ss[.s...]" or "dd/mm/yy" (19yy), as
// FITS keywords hold them; nothing for anything else or an impossible date.
std::optional<UtcInstant> ParseFitsDate(const std::string& text);

// The Julian date (UTC) of an instant.
double JulianDateOf(const UtcInstant& instant);

// One image.
struct Frame {
    int width = 0;   // NAXIS1
    int height = 0;  // NAXIS2
    // Row by row from the first row of the file (FITS pixel (1, 1) first):
    // pixel (x, y), both from 0, at [y * width + x].
    std::vector<float> pixels;
    float At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// What the header of a file says.
struct FrameFileInfo {
    std::filesystem::path path;
    int width = 0;
    int height = 0;
    long frames = 0;  // NAXIS3, or 1
    int bitpix = 0;
    // The physical value at which the camera saturates: SATURATE or DATAMAX
    // where the header gives one, else the largest value an integer BITPIX
    // can hold (after BZERO and BSCALE); none for float pixels.
    std::optional<double> saturation;
    // The middle of the first frame's exposure, a Julian date of UTC:
    // DATE-OBS (with TIME-OBS where DATE-OBS has no time) plus EXPTIME / 2.
    std::optional<double> midJulianDate;
    double exposure = 0;   // EXPTIME (or EXPOSURE), seconds; 0 when not given
    std::string dateText;  // DATE-OBS as written, for the per-frame table
    // The time of every frame where the file keeps one per frame (a SER
    // video's trailer), UTC Julian dates; else none.
    std::vector<double> frameJulianDates;
};

class SerFile;

// An open FITS file: its first image with data (the primary HDU, or the
// first IMAGE extension where the primary holds none). A SER video (a file
// starting "LUCAM-RECORDER") is read as a cube of its frames (ser.h).
class FrameFile {
public:
    // Throws FrameFileError for a file that cannot be opened or read, is not
    // FITS, has no image, an unsupported BITPIX, axes beyond the bounds or
    // fewer bytes than its axes claim. The name is taken as it is: no
    // CFITSIO extended file-name syntax (no "[1]", "!", "mem://", pipes).
    explicit FrameFile(const std::filesystem::path& path);
    ~FrameFile();
    FrameFile(const FrameFile&) = delete;
    FrameFile& operator=(const FrameFile&) = delete;

    const FrameFileInfo& Info() const { return info_; }
    // Frame `index` (from 0) into `frame`, reusing its buffer. Throws
    // FrameFileError when the data cannot be read.
    void Read(long index, Frame& frame);
    // Only the rectangle [x0, x1) x [y0, y1) of frame `index`, clipped by
    // nothing: the caller keeps it within the frame. Pixels outside the
    // rectangle are left as they were.
    void ReadRegion(long index, int x0, int y0, int x1, int y1, Frame& frame);

private:
    [[noreturn]] void Fail(int status, const std::string& what) const;
    FrameFileInfo info_;
    void* fits_ = nullptr;  // fitsfile*
    std::vector<float> row_;
    std::unique_ptr<SerFile> ser_;
};

// Writes a FITS file of frames (a cube when there are several), for tests
// and benchmarks: BITPIX as asked, BZERO 32768 for unsigned 16-bit pixels,
// DATE-OBS and EXPTIME where given. Values are rounded and clipped to the
// BITPIX's range. Throws FrameFileError when it cannot be written.
struct FrameFileHeader {
    int bitpix = 16;
    bool unsignedShort = true;  // with bitpix 16: BZERO 32768
    std::string dateObs;        // empty: none
    double exposure = -1;       // below 0: none
    double bscale = 1;          // written when not 1 (integer BITPIX only)
    double bzero = 0;           // added to the unsigned offset
};
void WriteFrameFile(const std::filesystem::path& path, const std::vector<Frame>& frames,
                    const FrameFileHeader& header);

// The same, a frame at a time, for cubes too large to hold at once.
class FrameFileWriter {
public:
    FrameFileWriter(const std::filesystem::path& path, int width, int height, long frames,
                    const FrameFileHeader& header);
    ~FrameFileWriter();
    FrameFileWriter(const FrameFileWriter&) = delete;
    FrameFileWriter& operator=(const FrameFileWriter&) = delete;
    void Append(const Frame& frame);
    // Closes the file; throws FrameFileError when that fails.
    void Close();

private:
    std::filesystem::path path_;
    void* fits_ = nullptr;
    long written_ = 0;
    long frames_;
    FrameFileHeader header_;
    std::vector<double> buffer_;
};

}  // namespace dscalc::frames
