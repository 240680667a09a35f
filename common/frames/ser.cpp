#include "ser.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <system_error>

namespace dscalc::frames {

namespace {

std::string Quoted(const std::string& name) { return "'" + name + "'"; }

std::uint32_t Le32(const unsigned char* at) {
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

std::int32_t LeInt(const unsigned char* at) { return static_cast<std::int32_t>(Le32(at)); }

std::int64_t Le64(const unsigned char* at) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(Le32(at)) |
                                     static_cast<std::uint64_t>(Le32(at + 4)) << 32);
}

void PutLe32(unsigned char* at, std::uint32_t value) {
    for (int k = 0; k < 4; ++k) at[k] = static_cast<unsigned char>(value >> (8 * k));
}

void PutLe64(unsigned char* at, std::int64_t value) {
    const auto bits = static_cast<std::uint64_t>(value);
    PutLe32(at, static_cast<std::uint32_t>(bits));
    PutLe32(at + 4, static_cast<std::uint32_t>(bits >> 32));
}

// A text field: printable ASCII up to the first NUL, blanks at the end removed.
std::string TextField(const unsigned char* at, std::size_t size) {
    std::string text;
    for (std::size_t k = 0; k < size && at[k] != 0; ++k) {
        text += at[k] >= 0x20 && at[k] < 0x7F ? static_cast<char>(at[k]) : '?';
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// 100 ns ticks a day.
constexpr double kTicksPerDay = 864e9;
// The Julian date of 0001-01-01 00:00 in the proleptic Gregorian calendar.
constexpr double kJulianDateOfYearOne = 1721425.5;
// 1900-01-01 and 2200-01-01: the stamps a camera of our time can write.
constexpr double kEarliestStamp = 2415020.5;
constexpr double kLatestStamp = 2524593.5;

}  // namespace

double JulianDateOfSerTicks(std::int64_t ticks) {
    // Whole days and the rest apart, so that a date of our time keeps its
    // 100 ns to within a double's precision of the day fraction.
    const std::int64_t perDay = 864000000000;
    const std::int64_t days = ticks / perDay;
    const std::int64_t rest = ticks % perDay;
    return kJulianDateOfYearOne + static_cast<double>(days) +
           static_cast<double>(rest) / kTicksPerDay;
}

std::int64_t SerTicksOfJulianDate(double julianDate) {
    return static_cast<std::int64_t>(
        std::llround((julianDate - kJulianDateOfYearOne) * kTicksPerDay));
}

SerHeader ParseSerHeader(const unsigned char* bytes, std::size_t count, std::uint64_t fileSize,
                         const std::string& name) {
    const auto refuse = [&](const std::string& why) {
        throw FrameFileError(Quoted(name) + " " + why + ".");
    };
    if (count < 14 || std::memcmp(bytes, "LUCAM-RECORDER", 14) != 0) {
        refuse("is not a SER video (no \"LUCAM-RECORDER\" at its start)");
    }
    if (count < kSerHeaderBytes || fileSize < kSerHeaderBytes) {
        refuse("is too short for a SER header (" +
               std::to_string(std::min<std::uint64_t>(count, fileSize)) + " of 178 bytes)");
    }
    SerHeader header;
    header.colourId = LeInt(bytes + 18);
    header.littleEndianFlag = LeInt(bytes + 22);
    const std::int32_t width = LeInt(bytes + 26);
    const std::int32_t height = LeInt(bytes + 30);
    header.depth = LeInt(bytes + 34);
    const std::int32_t frames = LeInt(bytes + 38);
    switch (header.colourId) {
    case 0:
        header.colour = SerColour::Mono;
        break;
    case 8:
    case 9:
    case 10:
    case 11:
    case 16:
    case 17:
    case 18:
    case 19:
        header.colour = SerColour::Bayer;
        break;
    case 100:
        header.colour = SerColour::Rgb;
        break;
    case 101:
        header.colour = SerColour::Bgr;
        break;
    default:
        refuse("has an unknown colour id " + std::to_string(header.colourId) +
               " (0 mono, 8 to 11 and 16 to 19 Bayer, 100 RGB and 101 BGR are read)");
    }
    if (width < 1 || height < 1) {
        refuse("has frames of " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels: an empty image");
    }
    if (width > kMaxFrameSide || height > kMaxFrameSide) {
        refuse("claims frames of " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels, more than " + std::to_string(kMaxFrameSide) + " on a side");
    }
    if (header.depth < 1 || header.depth > 16) {
        refuse("has " + std::to_string(header.depth) + " bits a pixel (1 to 16 are read)");
    }
    if (frames < 1) refuse("holds no frame (its frame count is " + std::to_string(frames) + ")");
    if (frames > kMaxFramesPerFile) {
        refuse("claims " + std::to_string(frames) + " frames, more than " +
               std::to_string(kMaxFramesPerFile));
    }
    header.width = width;
    header.height = height;
    header.frames = frames;
    header.planes = header.colour == SerColour::Rgb || header.colour == SerColour::Bgr ? 3 : 1;
    header.bytesPerSample = header.depth > 8 ? 2 : 1;
    // At most 32768^2 * 6 bytes a frame and 10^6 frames: 6.4e15, well within 64 bits.
    const std::uint64_t claimed = header.FrameBytes() * static_cast<std::uint64_t>(frames);
    if (fileSize - kSerHeaderBytes < claimed) {
        const std::uint64_t whole = (fileSize - kSerHeaderBytes) / header.FrameBytes();
        refuse("is truncated: its header claims " + std::to_string(frames) + " frames of " +
               std::to_string(width) + " x " + std::to_string(height) + ", the file holds " +
               std::to_string(whole) + (whole == 1 ? " whole frame" : " whole frames"));
    }
    header.observer = TextField(bytes + 42, 40);
    header.instrument = TextField(bytes + 82, 40);
    header.telescope = TextField(bytes + 122, 40);
    header.dateTicks = Le64(bytes + 162);
    header.dateUtcTicks = Le64(bytes + 170);
    return header;
}

std::vector<double> SerTimeStamps(const unsigned char* trailer, long frames) {
    std::vector<double> stamps;
    stamps.reserve(static_cast<std::size_t>(frames));
    for (long k = 0; k < frames; ++k) {
        const std::int64_t ticks = Le64(trailer + 8 * k);
        if (ticks <= 0) return {};
        const double date = JulianDateOfSerTicks(ticks);
        if (date < kEarliestStamp || date > kLatestStamp) return {};
        if (!stamps.empty() && date < stamps.back()) return {};
        stamps.push_back(date);
    }
    return stamps;
}

SerFile::SerFile(const std::filesystem::path& path) : path_(path) {
    const std::string name = path.string();
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status)) {
        throw FrameFileError(Quoted(name) + " cannot be opened: file not found.");
    }
    if (!std::filesystem::is_regular_file(status))
        throw FrameFileError(Quoted(name) + " is not a file.");
    const std::uint64_t size = std::filesystem::file_size(path, error);
    if (error) throw FrameFileError(Quoted(name) + " cannot be read.");
    in_.open(path, std::ios::binary);
    if (!in_) throw FrameFileError(Quoted(name) + " cannot be opened.");
    unsigned char bytes[kSerHeaderBytes] = {};
    in_.read(reinterpret_cast<char*>(bytes), kSerHeaderBytes);
    const auto got = static_cast<std::size_t>(in_.gcount());
    in_.clear();
    header_ = ParseSerHeader(bytes, got, size, name);

    const std::uint64_t dataEnd =
        kSerHeaderBytes + header_.FrameBytes() * static_cast<std::uint64_t>(header_.frames);
    if (size - dataEnd >= 8 * static_cast<std::uint64_t>(header_.frames)) {
        std::vector<unsigned char> trailer(8 * static_cast<std::size_t>(header_.frames));
        in_.seekg(static_cast<std::streamoff>(dataEnd));
        if (in_.read(reinterpret_cast<char*>(trailer.data()),
                     static_cast<std::streamsize>(trailer.size()))) {
            stamps_ = SerTimeStamps(trailer.data(), header_.frames);
        }
        in_.clear();
    }

    info_.path = path;
    info_.width = header_.width;
    info_.height = header_.height;
    info_.frames = header_.frames;
    info_.bitpix = header_.bytesPerSample * 8;
    info_.saturation = std::ldexp(1.0, header_.depth) - 1;
    if (!stamps_.empty()) {
        info_.midJulianDate = stamps_.front();
        info_.frameJulianDates = stamps_;
    } else if (header_.dateUtcTicks > 0) {
        const double date = JulianDateOfSerTicks(header_.dateUtcTicks);
        if (date >= kEarliestStamp && date <= kLatestStamp) info_.midJulianDate = date;
    }
    if (info_.midJulianDate) info_.dateText = "SER time stamps";

    // The byte order of 16-bit samples, from the first frame (see ser.h).
    littleEndian_ = header_.littleEndianFlag == 0;
    if (header_.bytesPerSample == 2) {
        ReadRaw(0);
        double asLittle = 0, asBig = 0;
        const std::size_t step = static_cast<std::size_t>(header_.planes) * 2;
        for (std::size_t at = 0; at + step + 1 < raw_.size(); at += step) {
            const auto little = [&](std::size_t k) { return raw_[k] | raw_[k + 1] << 8; };
            const auto big = [&](std::size_t k) { return raw_[k] << 8 | raw_[k + 1]; };
            asLittle += std::abs(little(at + step) - little(at));
            asBig += std::abs(big(at + step) - big(at));
        }
        if (asLittle < 0.5 * asBig) littleEndian_ = true;
        if (asBig < 0.5 * asLittle) littleEndian_ = false;
    }
    // Some cameras keep fewer bits than two bytes at the top of the sample
    // (12 bits as multiples of 16): where the first frame has samples above
    // the depth's range, the camera saturates at the sample's full range.
    if (header_.depth < 8 * header_.bytesPerSample) {
        if (header_.bytesPerSample == 1) ReadRaw(0);
        const double top = *info_.saturation;
        const std::size_t samples = raw_.size() / static_cast<std::size_t>(header_.bytesPerSample);
        for (std::size_t at = 0; at < samples; ++at) {
            if (Sample(at) > top) {
                info_.saturation = std::ldexp(1.0, 8 * header_.bytesPerSample) - 1;
                break;
            }
        }
    }
}

void SerFile::ReadRaw(long index) {
    const std::uint64_t bytes = header_.FrameBytes();
    raw_.resize(static_cast<std::size_t>(bytes));
    in_.seekg(
        static_cast<std::streamoff>(kSerHeaderBytes + bytes * static_cast<std::uint64_t>(index)));
    if (!in_.read(reinterpret_cast<char*>(raw_.data()), static_cast<std::streamsize>(bytes))) {
        in_.clear();
        throw FrameFileError(Quoted(path_.string()) + " cannot be read (frame " +
                             std::to_string(index + 1) + ").");
    }
}

double SerFile::Sample(std::size_t at) const {
    if (header_.bytesPerSample == 1) return raw_[at];
    at *= 2;
    return littleEndian_ ? (raw_[at] | raw_[at + 1] << 8) : (raw_[at] << 8 | raw_[at + 1]);
}

void SerFile::Read(long index, Frame& frame) {
    if (index < 0 || index >= header_.frames) {
        throw FrameFileError(Quoted(path_.string()) + " has no frame " + std::to_string(index + 1) +
                             ".");
    }
    ReadRaw(index);
    const int width = header_.width, height = header_.height;
    frame.width = width;
    frame.height = height;
    frame.pixels.resize(static_cast<std::size_t>(width) * height);
    const auto flipped = [&](int row) {
        return frame.pixels.data() + static_cast<std::size_t>(height - 1 - row) * width;
    };
    if (header_.colour == SerColour::Mono && header_.bytesPerSample == 1) {
        for (int row = 0; row < height; ++row) {
            const unsigned char* in = raw_.data() + static_cast<std::size_t>(row) * width;
            std::copy(in, in + width, flipped(row));
        }
        return;
    }
    if (header_.colour == SerColour::Mono && header_.bytesPerSample == 2) {
        // The common case of speckle videos, without a call a sample.
        const int low = littleEndian_ ? 0 : 1, high = 1 - low;
        for (int row = 0; row < height; ++row) {
            const unsigned char* in = raw_.data() + static_cast<std::size_t>(row) * width * 2;
            float* out = flipped(row);
            for (int x = 0; x < width; ++x)
                out[x] = static_cast<float>(in[2 * x + low] | in[2 * x + high] << 8);
        }
        return;
    }
    if (header_.colour == SerColour::Mono || header_.colour == SerColour::Bayer) {
        for (int row = 0; row < height; ++row) {
            float* out = flipped(row);
            const std::size_t base = static_cast<std::size_t>(row) * width;
            for (int x = 0; x < width; ++x) out[x] = static_cast<float>(Sample(base + x));
        }
        if (header_.colour == SerColour::Mono || width < 2 || height < 2) return;
        // The 2 x 2 cell at each pixel, in the file's row order: rows r and
        // r + 1 are frame rows h-1-r and h-2-r.
        mosaic_ = frame.pixels;
        for (int row = 0; row < height; ++row) {
            const int r = std::min(row, height - 2);
            float* out = flipped(row);
            const float* a = mosaic_.data() + static_cast<std::size_t>(height - 1 - r) * width;
            const float* b = mosaic_.data() + static_cast<std::size_t>(height - 2 - r) * width;
            for (int x = 0; x < width; ++x) {
                const int c = std::min(x, width - 2);
                out[x] = 0.25f * (a[c] + a[c + 1] + b[c] + b[c + 1]);
            }
        }
        return;
    }
    const bool rgb = header_.colour == SerColour::Rgb;
    for (int row = 0; row < height; ++row) {
        float* out = flipped(row);
        const std::size_t base = static_cast<std::size_t>(row) * width * 3;
        for (int x = 0; x < width; ++x) {
            const double first = Sample(base + 3 * x), green = Sample(base + 3 * x + 1),
                         last = Sample(base + 3 * x + 2);
            const double red = rgb ? first : last, blue = rgb ? last : first;
            out[x] = static_cast<float>(0.2126 * red + 0.7152 * green + 0.0722 * blue);
        }
    }
}

SerWriter::SerWriter(const std::filesystem::path& path, int width, int height, int depth,
                     int littleEndianFlag, int colourId, bool bigEndianData)
    : path_(path),
      out_(path, std::ios::binary | std::ios::trunc),
      width_(width),
      height_(height),
      depth_(depth),
      flag_(littleEndianFlag),
      colour_(colourId),
      bigEndian_(bigEndianData) {
    if (!out_) throw FrameFileError(Quoted(path.string()) + " cannot be written.");
    const std::vector<unsigned char> blank(kSerHeaderBytes, 0);
    out_.write(reinterpret_cast<const char*>(blank.data()), kSerHeaderBytes);
}

void SerWriter::Append(const Frame& frame) {
    const int planes = colour_ == 100 || colour_ == 101 ? 3 : 1;
    const int bytes = depth_ > 8 ? 2 : 1;
    const double top = std::ldexp(1.0, depth_) - 1;
    buffer_.resize(static_cast<std::size_t>(width_) * height_ * planes * bytes);
    std::size_t at = 0;
    // The upper row first: the frame's last row.
    for (int row = 0; row < height_; ++row) {
        for (int x = 0; x < width_; ++x) {
            const double value = std::clamp(
                std::round(static_cast<double>(frame.At(x, height_ - 1 - row))), 0.0, top);
            const auto sample = static_cast<unsigned>(value);
            for (int plane = 0; plane < planes; ++plane) {
                if (bytes == 1) {
                    buffer_[at++] = static_cast<unsigned char>(sample);
                } else if (bigEndian_) {
                    buffer_[at++] = static_cast<unsigned char>(sample >> 8);
                    buffer_[at++] = static_cast<unsigned char>(sample);
                } else {
                    buffer_[at++] = static_cast<unsigned char>(sample);
                    buffer_[at++] = static_cast<unsigned char>(sample >> 8);
                }
            }
        }
    }
    out_.write(reinterpret_cast<const char*>(buffer_.data()),
               static_cast<std::streamsize>(buffer_.size()));
    ++frames_;
}

void SerWriter::Close(const std::vector<double>& stamps, long claimed) {
    for (double stamp : stamps) {
        unsigned char ticks[8];
        PutLe64(ticks, SerTicksOfJulianDate(stamp));
        out_.write(reinterpret_cast<const char*>(ticks), 8);
    }
    unsigned char header[kSerHeaderBytes] = {};
    std::memcpy(header, "LUCAM-RECORDER", 14);
    PutLe32(header + 18, static_cast<std::uint32_t>(colour_));
    PutLe32(header + 22, static_cast<std::uint32_t>(flag_));
    PutLe32(header + 26, static_cast<std::uint32_t>(width_));
    PutLe32(header + 30, static_cast<std::uint32_t>(height_));
    PutLe32(header + 34, static_cast<std::uint32_t>(depth_));
    PutLe32(header + 38, static_cast<std::uint32_t>(claimed >= 0 ? claimed : frames_));
    std::memcpy(header + 42, "dscalc", 6);
    if (!stamps.empty()) {
        PutLe64(header + 162, SerTicksOfJulianDate(stamps.front()));
        PutLe64(header + 170, SerTicksOfJulianDate(stamps.front()));
    }
    out_.seekp(0);
    out_.write(reinterpret_cast<const char*>(header), kSerHeaderBytes);
    out_.close();
    if (!out_) throw FrameFileError(Quoted(path_.string()) + " cannot be written.");
}

}  // namespace dscalc::frames
