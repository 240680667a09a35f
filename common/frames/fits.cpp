#include "fits.h"
#include "ser.h"

#include <dlfcn.h>
#include <fitsio.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <system_error>

#include "common/calendar.h"
#include "common/timescales.h"

namespace dscalc::frames {

namespace {

// CFITSIO is loaded when the first frame file is opened or written, not when
// the program starts: Debian's links libcurl, GnuTLS, LDAP and Kerberos,
// twenty-seven libraries whose loading and relocation were a fifth of
// framemeasure's start and of every dscalc command's. The library is the one
// the build compiled against, by its SONAME; no path or name comes from
// outside.
// The CFITSIO functions this file calls, by the names fitsio.h's fits_*
// macros stand for.
#define DSCALC_CFITSIO_FUNCTIONS(X)                                                     \
    X(ffgerr) X(ffgky) X(ffdkopn) X(ffclos) X(ffthdu) X(ffmahd) X(ffgipr) X(ffghadll) \
    X(ffgpxv) X(ffgsv) X(ffdkinit) X(ffcrim) X(ffuky) X(ffpscl) X(ffpky) X(ffppx)

struct Cfitsio {
#define DSCALC_CFITSIO_POINTER(name) decltype(&::name) name = nullptr;
    DSCALC_CFITSIO_FUNCTIONS(DSCALC_CFITSIO_POINTER)
#undef DSCALC_CFITSIO_POINTER
};

template <typename Pointer>
void Resolve(void* library, Pointer& pointer, const char* name) {
    pointer = reinterpret_cast<Pointer>(dlsym(library, name));
    if (pointer == nullptr) {
        throw FrameFileError(std::string("CFITSIO (" DSCALC_CFITSIO_SONAME ") has no ") + name +
                             ".");
    }
}

Cfitsio LoadCfitsio() {
    void* library = dlopen(DSCALC_CFITSIO_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* why = dlerror();
        throw FrameFileError(std::string("CFITSIO (" DSCALC_CFITSIO_SONAME
                                         ") cannot be loaded: ") +
                             (why ? why : "not found") + ".");
    }
    Cfitsio api;
#define DSCALC_CFITSIO_RESOLVE(name) Resolve(library, api.name, #name);
    DSCALC_CFITSIO_FUNCTIONS(DSCALC_CFITSIO_RESOLVE)
#undef DSCALC_CFITSIO_RESOLVE
    return api;
}

// Loaded once, by whichever thread asks first; a load that failed is tried
// again at the next file.
const Cfitsio& Library() {
    static const Cfitsio api = LoadCfitsio();
    return api;
}

// Each name, found here before the library's own declaration, calls through
// the loaded library.
#define DSCALC_CFITSIO_CALL(name)                           \
    struct name##_call {                                    \
        template <typename... Args>                         \
        auto operator()(Args... args) const {               \
            return Library().name(args...);                 \
        }                                                   \
    };                                                      \
    constexpr name##_call name{};
DSCALC_CFITSIO_FUNCTIONS(DSCALC_CFITSIO_CALL)
#undef DSCALC_CFITSIO_CALL
#undef DSCALC_CFITSIO_FUNCTIONS

std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

std::string CfitsioText(int status) {
    std::array<char, FLEN_STATUS> text{};
    fits_get_errstatus(status, text.data());
    return text.data();
}

// Digits at text[at, at + count) as a number; -1 when they are not all digits.
int Digits(const std::string& text, std::size_t at, std::size_t count) {
    if (at + count > text.size()) return -1;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// "hh:mm:ss[.s...]" as hours; nothing for anything else.
std::optional<double> ParseTime(const std::string& text) {
    const int h = Digits(text, 0, 2);
    const int m = Digits(text, 3, 2);
    const int s = Digits(text, 6, 2);
    if (h < 0 || m < 0 || s < 0 || text.size() < 8 || text[2] != ':' || text[5] != ':') {
        return std::nullopt;
    }
    double fraction = 0;
    if (text.size() > 8) {
        if (text[8] != '.' || text.size() == 9 || text.size() > 8 + 1 + 12) return std::nullopt;
        double scale = 0.1;
        for (std::size_t i = 9; i < text.size(); ++i) {
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
            fraction += (text[i] - '0') * scale;
            scale /= 10;
        }
    }
    // A leap second's 60 is allowed; 24:00:00 is not a time of a day.
    if (h > 23 || m > 59 || s > 60) return std::nullopt;
    return h + m / 60.0 + (s + fraction) / 3600.0;
}

// The value of a string keyword; nothing when the header has none.
std::optional<std::string> StringKey(fitsfile* fits, const char* key) {
    std::array<char, FLEN_VALUE> value{};
    int status = 0;
    if (fits_read_key(fits, TSTRING, key, value.data(), nullptr, &status) != 0) {
        return std::nullopt;
    }
    std::string text = value.data();
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::optional<double> NumberKey(fitsfile* fits, const char* key) {
    double value = 0;
    int status = 0;
    if (fits_read_key(fits, TDOUBLE, key, &value, nullptr, &status) != 0) return std::nullopt;
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

std::optional<UtcInstant> ParseFitsDate(const std::string& text) {
    UtcInstant instant;
    if (text.size() == 8 && text[2] == '/' && text[5] == '/') {
        // The form before 1999: dd/mm/yy of the twentieth century.
        instant.day = Digits(text, 0, 2);
        instant.month = Digits(text, 3, 2);
        instant.year = Digits(text, 6, 2);
        if (instant.day < 0 || instant.month < 0 || instant.year < 0) return std::nullopt;
        instant.year += 1900;
    } else {
        if (text.size() < 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
        instant.year = Digits(text, 0, 4);
        instant.month = Digits(text, 5, 2);
        instant.day = Digits(text, 8, 2);
        if (instant.year < 0 || instant.month < 0 || instant.day < 0) return std::nullopt;
        if (text.size() > 10) {
            if (text[10] != 'T') return std::nullopt;
            const auto hours = ParseTime(text.substr(11));
            if (!hours) return std::nullopt;
            instant.hours = *hours;
        }
    }
    if (instant.month < 1 || instant.month > 12 || instant.day < 1 ||
        instant.day > DaysInMonth(instant.year, instant.month)) {
        return std::nullopt;
    }
    return instant;
}

double JulianDateOf(const UtcInstant& instant) {
    return JulianDate(instant.year, instant.month, instant.day, instant.hours).Value();
}

FrameFile::FrameFile(const std::filesystem::path& path) {
    info_.path = path;
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status)) {
        throw FrameFileError(Quoted(path) + " cannot be opened: file not found.");
    }
    if (!std::filesystem::is_regular_file(status)) {
        throw FrameFileError(Quoted(path) + " is not a file.");
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) throw FrameFileError(Quoted(path) + " cannot be read.");
    {
        std::ifstream in(path, std::ios::binary);
        std::array<char, 14> magic{};
        if (in.read(magic.data(), magic.size()) &&
            std::string(magic.data(), magic.size()) == "LUCAM-RECORDER") {
            ser_ = std::make_unique<SerFile>(path);
            info_ = ser_->Info();
            return;
        }
    }
    // Every FITS file starts with the card SIMPLE = T (a logical T in column
    // 30) and holds whole 2880-byte header blocks before any data.
    {
        errno = 0;
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            // Not the file's fault: out of descriptors, no permission.
            const int why = errno;
            throw FrameFileError(Quoted(path) + " cannot be opened: " +
                                 (why ? std::generic_category().message(why)
                                      : std::string("the system refused it")) +
                                 ".");
        }
        std::array<char, 80> card{};
        if (!in.read(card.data(), card.size())) {
            throw FrameFileError(Quoted(path) + " is not a FITS file.");
        }
        if (std::string(card.data(), 9) != "SIMPLE  =" || card[29] != 'T') {
            throw FrameFileError(Quoted(path) + " is not a FITS file.");
        }
    }
    if (size < 2880) throw FrameFileError(Quoted(path) + " is truncated: no whole header.");

    int status_ = 0;
    fitsfile* fits = nullptr;
    // The disk-file call: the name is a name, never CFITSIO's extended syntax.
    if (fits_open_diskfile(&fits, path.c_str(), READONLY, &status_) != 0) {
        // The file was open a moment ago: a failure to open it again (out of
        // descriptors, CFITSIO's own cap on open files) is no damage of it.
        if (status_ == FILE_NOT_OPENED || status_ == TOO_MANY_FILES) {
            throw FrameFileError(Quoted(path) + " cannot be opened: " + CfitsioText(status_) + ".");
        }
        throw FrameFileError(Quoted(path) + " is damaged: " + CfitsioText(status_) + ".");
    }
    fits_ = fits;
    // A refusal below leaves the constructor, and the destructor never runs
    // for an object not made: the file is closed here, or every damaged file
    // opened would keep its descriptor and CFITSIO's buffers.
    struct CloseOnRefusal {
        void*& file;
        bool kept = false;
        ~CloseOnRefusal() {
            if (kept || !file) return;
            int closing = 0;
            fits_close_file(static_cast<fitsfile*>(file), &closing);
            file = nullptr;
        }
    } closeOnRefusal{fits_};
    // The first HDU with an image of two or more axes.
    int hdus = 0;
    fits_get_num_hdus(fits, &hdus, &status_);
    int naxis = 0;
    std::array<long, 9> naxes{};
    int bitpix = 0;
    bool found = false;
    for (int hdu = 1; hdu <= std::min(hdus, 64) && status_ == 0 && !found; ++hdu) {
        int type = 0;
        if (fits_movabs_hdu(fits, hdu, &type, &status_) != 0) break;
        if (type != IMAGE_HDU) continue;
        if (fits_get_img_param(fits, static_cast<int>(naxes.size()), &bitpix, &naxis, naxes.data(),
                               &status_) != 0) {
            break;
        }
        found = naxis >= 2;
    }
    if (status_ != 0) Fail(status_, "is damaged");
    if (!found) throw FrameFileError(Quoted(path) + " holds no image.");
    if (naxis > static_cast<int>(naxes.size())) Fail(0, "has more axes than an image");
    for (int axis = 3; axis < naxis; ++axis) {
        if (naxes[axis] != 1) Fail(0, "has more than three axes");
    }
    const long frames = naxis >= 3 ? naxes[2] : 1;
    if (naxes[0] < 1 || naxes[1] < 1 || frames < 1) Fail(0, "has an empty image");
    if (naxes[0] > kMaxFrameSide || naxes[1] > kMaxFrameSide) {
        Fail(0, "claims frames of " + std::to_string(naxes[0]) + " x " + std::to_string(naxes[1]) +
                    " pixels, more than " + std::to_string(kMaxFrameSide) + " on a side");
    }
    if (frames > kMaxFramesPerFile) {
        Fail(0, "claims " + std::to_string(frames) + " frames, more than " +
                    std::to_string(kMaxFramesPerFile));
    }
    if (bitpix != BYTE_IMG && bitpix != SHORT_IMG && bitpix != LONG_IMG && bitpix != FLOAT_IMG &&
        bitpix != DOUBLE_IMG) {
        Fail(0, "has pixels of BITPIX " + std::to_string(bitpix) +
                    " (8, 16, 32, -32 and -64 are read)");
    }
    // The data the axes claim must be in the file: a truncated file or a
    // header claiming gigabytes is refused here, not half-way through.
    LONGLONG headStart = 0, dataStart = 0, dataEnd = 0;
    fits_get_hduaddrll(fits, &headStart, &dataStart, &dataEnd, &status_);
    if (status_ != 0) Fail(status_, "is damaged");
    const double claimed = static_cast<double>(naxes[0]) * static_cast<double>(naxes[1]) *
                           static_cast<double>(frames) * (std::abs(bitpix) / 8);
    if (static_cast<double>(dataStart) + claimed > static_cast<double>(size)) {
        Fail(0, "is truncated: its header claims " +
                    std::to_string(static_cast<unsigned long long>(claimed)) +
                    " bytes of pixels, the file holds " +
                    std::to_string(size > static_cast<std::uintmax_t>(dataStart)
                                       ? size - static_cast<std::uintmax_t>(dataStart)
                                       : 0));
    }
    info_.width = static_cast<int>(naxes[0]);
    info_.height = static_cast<int>(naxes[1]);
    info_.frames = frames;
    info_.bitpix = bitpix;

    const double bscale = NumberKey(fits, "BSCALE").value_or(1.0);
    const double bzero = NumberKey(fits, "BZERO").value_or(0.0);
    if (bscale == 0) Fail(0, "has BSCALE 0");
    if (auto saturate = NumberKey(fits, "SATURATE")) {
        info_.saturation = *saturate;
    } else if (auto dataMax = NumberKey(fits, "DATAMAX")) {
        info_.saturation = *dataMax;
    } else if (bitpix > 0) {
        const double rawMax = bitpix == BYTE_IMG    ? 255.0
                              : bitpix == SHORT_IMG ? 32767.0
                                                    : 2147483647.0;
        const double rawMin = bitpix == BYTE_IMG    ? 0.0
                              : bitpix == SHORT_IMG ? -32768.0
                                                    : -2147483648.0;
        info_.saturation = bzero + bscale * (bscale > 0 ? rawMax : rawMin);
    }
    info_.exposure = NumberKey(fits, "EXPTIME").value_or(NumberKey(fits, "EXPOSURE").value_or(0));
    if (info_.exposure < 0 || info_.exposure > 1e6) info_.exposure = 0;
    if (const auto date = StringKey(fits, "DATE-OBS")) {
        info_.dateText = *date;
        auto instant = ParseFitsDate(*date);
        if (!instant) Fail(0, "has a DATE-OBS that is not a date ('" + *date + "')");
        if (date->size() <= 10) {
            // The time apart, in the old headers' TIME-OBS or UT.
            auto time = StringKey(fits, "TIME-OBS");
            if (!time) time = StringKey(fits, "UT");
            if (time) {
                const auto hours = ParseTime(*time);
                if (!hours) Fail(0, "has a TIME-OBS that is not a time ('" + *time + "')");
                instant->hours = *hours;
                info_.dateText += "T" + *time;
            }
        }
        info_.midJulianDate = JulianDateOf(*instant) + info_.exposure / 2 / 86400.0;
    }
    closeOnRefusal.kept = true;
}

FrameFile::~FrameFile() {
    int status = 0;
    if (fits_ != nullptr) fits_close_file(static_cast<fitsfile*>(fits_), &status);
}

void FrameFile::Fail(int status, const std::string& what) const {
    std::string text = Quoted(info_.path) + " " + what;
    if (status != 0) text += ": " + CfitsioText(status);
    throw FrameFileError(text + ".");
}

void FrameFile::Read(long index, Frame& frame) {
    if (ser_) return ser_->Read(index, frame);
    frame.width = info_.width;
    frame.height = info_.height;
    const std::size_t count = static_cast<std::size_t>(info_.width) * info_.height;
    frame.pixels.resize(count);
    std::array<long, 3> first = {1, 1, index + 1};
    float undefined = std::numeric_limits<float>::quiet_NaN();
    int anyUndefined = 0;
    int status = 0;
    fits_read_pix(static_cast<fitsfile*>(fits_), TFLOAT, first.data(), static_cast<LONGLONG>(count),
                  &undefined, frame.pixels.data(), &anyUndefined, &status);
    if (status != 0) Fail(status, "cannot be read (frame " + std::to_string(index + 1) + ")");
}

void FrameFile::ReadRegion(long index, int x0, int y0, int x1, int y1, Frame& frame) {
    // A SER frame is one block of the file: read whole, it costs no more.
    if (ser_) return ser_->Read(index, frame);
    if (frame.width != info_.width || frame.height != info_.height) {
        frame.width = info_.width;
        frame.height = info_.height;
        frame.pixels.assign(static_cast<std::size_t>(info_.width) * info_.height, 0.0f);
    }
    if (x1 <= x0 || y1 <= y0) return;
    const auto width = static_cast<std::size_t>(x1 - x0);
    row_.resize(width * static_cast<std::size_t>(y1 - y0));
    std::array<long, 3> first = {x0 + 1, y0 + 1, index + 1};
    std::array<long, 3> last = {x1, y1, index + 1};
    std::array<long, 3> step = {1, 1, 1};
    float undefined = std::numeric_limits<float>::quiet_NaN();
    int anyUndefined = 0;
    int status = 0;
    fits_read_subset(static_cast<fitsfile*>(fits_), TFLOAT, first.data(), last.data(), step.data(),
                     &undefined, row_.data(), &anyUndefined, &status);
    if (status != 0) Fail(status, "cannot be read (frame " + std::to_string(index + 1) + ")");
    for (int y = y0; y < y1; ++y) {
        std::copy_n(row_.begin() + static_cast<std::ptrdiff_t>((y - y0) * width), width,
                    frame.pixels.begin() + static_cast<std::ptrdiff_t>(
                                               static_cast<std::size_t>(y) * info_.width + x0));
    }
}

FrameFileWriter::FrameFileWriter(const std::filesystem::path& path, int width, int height,
                                 long frames, const FrameFileHeader& header)
    : path_(path), frames_(frames), header_(header) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    int status = 0;
    fitsfile* fits = nullptr;
    if (fits_create_diskfile(&fits, path.c_str(), &status) != 0) {
        throw FrameFileError(Quoted(path) + " cannot be written: " + CfitsioText(status) + ".");
    }
    fits_ = fits;
    const int imageType = header.bitpix == 16 && header.unsignedShort ? USHORT_IMG : header.bitpix;
    std::array<long, 3> axes = {width, height, frames};
    fits_create_img(fits, imageType, frames > 1 ? 3 : 2, axes.data(), &status);
    if (header.bitpix > 0 && (header.bscale != 1 || header.bzero != 0)) {
        const double offset = imageType == USHORT_IMG ? 32768.0 : 0.0;
        double bscale = header.bscale, bzero = header.bzero + offset;
        fits_update_key(fits, TDOUBLE, "BSCALE", &bscale, nullptr, &status);
        fits_update_key(fits, TDOUBLE, "BZERO", &bzero, nullptr, &status);
        fits_set_bscale(fits, bscale, bzero, &status);
    }
    if (!header.dateObs.empty()) {
        std::string date = header.dateObs;
        fits_write_key(fits, TSTRING, "DATE-OBS", date.data(), "UTC, start of the exposure",
                       &status);
    }
    if (header.exposure >= 0) {
        double exposure = header.exposure;
        fits_write_key(fits, TDOUBLE, "EXPTIME", &exposure, "seconds", &status);
    }
    if (status != 0) {
        throw FrameFileError(Quoted(path) + " cannot be written: " + CfitsioText(status) + ".");
    }
}

FrameFileWriter::~FrameFileWriter() {
    int status = 0;
    if (fits_ != nullptr) fits_close_file(static_cast<fitsfile*>(fits_), &status);
}

void FrameFileWriter::Append(const Frame& frame) {
    // The physical range the BITPIX holds, after BZERO and BSCALE.
    double rawMin = -std::numeric_limits<double>::max(), rawMax = -rawMin;
    const bool unsignedShort = header_.bitpix == 16 && header_.unsignedShort;
    if (header_.bitpix == 8) rawMin = 0, rawMax = 255;
    if (header_.bitpix == 16) rawMin = unsignedShort ? 0 : -32768, rawMax = rawMin + 65535;
    if (header_.bitpix == 32) rawMin = -2147483648.0, rawMax = 2147483647.0;
    const double scale = header_.bitpix > 0 ? header_.bscale : 1;
    const double zero = header_.bitpix > 0 ? header_.bzero : 0;
    buffer_.resize(frame.pixels.size());
    for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
        double value = frame.pixels[i];
        if (header_.bitpix > 0 && std::isfinite(value)) {
            double raw = std::round((value - zero) / scale);
            raw = std::clamp(raw, rawMin, rawMax);
            value = zero + raw * scale;
        }
        buffer_[i] = value;
    }
    int status = 0;
    std::array<long, 3> first = {1, 1, written_ + 1};
    auto* fits = static_cast<fitsfile*>(fits_);
    // A NaN goes into float pixels as the IEEE NaN that marks an undefined
    // pixel in FITS.
    fits_write_pix(fits, TDOUBLE, first.data(), static_cast<LONGLONG>(buffer_.size()),
                   buffer_.data(), &status);
    if (status != 0) {
        throw FrameFileError(Quoted(path_) + " cannot be written: " + CfitsioText(status) + ".");
    }
    ++written_;
}

void FrameFileWriter::Close() {
    int status = 0;
    auto* fits = static_cast<fitsfile*>(fits_);
    fits_ = nullptr;
    if (fits != nullptr && fits_close_file(fits, &status) != 0) {
        throw FrameFileError(Quoted(path_) + " cannot be written: " + CfitsioText(status) + ".");
    }
}

void WriteFrameFile(const std::filesystem::path& path, const std::vector<Frame>& frames,
                    const FrameFileHeader& header) {
    if (frames.empty()) throw FrameFileError(Quoted(path) + ": no frames to write.");
    FrameFileWriter writer(path, frames[0].width, frames[0].height,
                           static_cast<long>(frames.size()), header);
    for (const Frame& frame : frames) writer.Append(frame);
    writer.Close();
}

}  // namespace dscalc::frames
