#include "picture.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace dscalc::speckle {

std::vector<std::uint8_t> StretchedGrey(const std::vector<float>& values, int width, int height,
                                        Stretch stretch, double black, double white) {
    std::vector<std::uint8_t> grey(static_cast<std::size_t>(width) * height, 0);
    std::vector<float> sorted;
    for (float value : values) {
        if (std::isfinite(value)) sorted.push_back(value);
    }
    if (sorted.empty() || values.size() != grey.size()) return grey;
    std::sort(sorted.begin(), sorted.end());
    const auto at = [&](double percent) {
        const double index =
            std::clamp(percent, 0.0, 100.0) / 100 * static_cast<double>(sorted.size() - 1);
        return static_cast<double>(sorted[static_cast<std::size_t>(std::lround(index))]);
    };
    const double low = at(black), high = at(white);
    const double span = high > low ? high - low : 1;
    // asinh with its knee at a twentieth of the span: the faint end is
    // stretched about twentyfold against the bright.
    const double knee = 0.05;
    const double top = std::asinh(1 / knee);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float value = values[static_cast<std::size_t>(y) * width + x];
            double level = std::isfinite(value) ? std::clamp((value - low) / span, 0.0, 1.0) : 0.0;
            if (stretch == Stretch::Asinh) level = std::asinh(level / knee) / top;
            grey[static_cast<std::size_t>(height - 1 - y) * width + x] =
                static_cast<std::uint8_t>(std::lround(level * 255));
        }
    }
    return grey;
}

namespace {

std::uint32_t Crc(const std::string& bytes, std::size_t from) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = from; i < bytes.size(); ++i) {
        c = table[(c ^ static_cast<unsigned char>(bytes[i])) & 0xFF] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}

void Put32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void Chunk(std::string& out, const char* type, const std::string& data) {
    Put32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t from = out.size();
    out += type;
    out += data;
    Put32(out, Crc(out, from));
}

}  // namespace

std::string GreyPng(const std::vector<std::uint8_t>& grey, int width, int height) {
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    Put32(header, static_cast<std::uint32_t>(width));
    Put32(header, static_cast<std::uint32_t>(height));
    header +=
        std::string("\x08\x00\x00\x00\x00", 5);  // depth 8, grey, deflate, filter 0, no interlace
    Chunk(png, "IHDR", header);
    std::string raw;
    for (int y = 0; y < height; ++y) {
        raw += '\0';
        raw.append(reinterpret_cast<const char*>(grey.data()) + static_cast<std::size_t>(y) * width,
                   static_cast<std::size_t>(width));
    }
    std::string zlib = "\x78\x01";
    for (std::size_t at = 0; at < raw.size() || at == 0; at += 65535) {
        const std::size_t length = std::min<std::size_t>(65535, raw.size() - at);
        const bool last = at + length >= raw.size();
        zlib += static_cast<char>(last ? 1 : 0);
        zlib += static_cast<char>(length & 0xFF);
        zlib += static_cast<char>(length >> 8);
        zlib += static_cast<char>(~length & 0xFF);
        zlib += static_cast<char>((~length >> 8) & 0xFF);
        zlib.append(raw, at, length);
        if (raw.empty()) break;
    }
    std::uint32_t a = 1, b = 0;
    for (char c : raw) {
        a = (a + static_cast<unsigned char>(c)) % 65521;
        b = (b + a) % 65521;
    }
    Put32(zlib, b << 16 | a);
    Chunk(png, "IDAT", zlib);
    Chunk(png, "IEND", "");
    return png;
}

}  // namespace dscalc::speckle
