#include "synthetic.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>

namespace dscalc::frames::synthetic {

double PeakForSnr(double snr, const Sky& sky) {
    // snr = P / sqrt(P + background + read²), solved for P.
    const double floor = sky.background + sky.readNoise * sky.readNoise;
    const double s2 = snr * snr;
    return (s2 + std::sqrt(s2 * s2 + 4 * s2 * floor)) / 2;
}

Frame MakeFrame(const std::vector<TrueStar>& stars, const Sky& sky, std::mt19937_64& random) {
    Frame frame;
    frame.width = sky.width;
    frame.height = sky.height;
    std::vector<double> light(static_cast<std::size_t>(sky.width) * sky.height, sky.background);
    const double sigma = sky.fwhm / 2.3548200450309493;
    // Moffat: I = P (1 + r²/α²)^-β with FWHM = 2 α sqrt(2^(1/β) - 1).
    const double alpha = sky.fwhm / (2 * std::sqrt(std::pow(2.0, 1 / sky.beta) - 1));
    const int reach =
        static_cast<int>(std::ceil(sky.profile == Profile::Gaussian ? 6 * sigma : 12 * sky.fwhm));
    constexpr int kSub = 5;  // 5 x 5 points a pixel
    for (const TrueStar& star : stars) {
        const int cx = static_cast<int>(std::lround(star.x));
        const int cy = static_cast<int>(std::lround(star.y));
        for (int y = std::max(cy - reach, 0); y <= std::min(cy + reach, sky.height - 1); ++y) {
            for (int x = std::max(cx - reach, 0); x <= std::min(cx + reach, sky.width - 1); ++x) {
                double sum = 0;
                for (int j = 0; j < kSub; ++j) {
                    for (int i = 0; i < kSub; ++i) {
                        const double dx = x - 0.5 + (i + 0.5) / kSub - star.x;
                        const double dy = y - 0.5 + (j + 0.5) / kSub - star.y;
                        const double r2 = dx * dx + dy * dy;
                        sum += sky.profile == Profile::Gaussian
                                   ? std::exp(-r2 / (2 * sigma * sigma))
                                   : std::pow(1 + r2 / (alpha * alpha), -sky.beta);
                    }
                }
                light[static_cast<std::size_t>(y) * sky.width + x] +=
                    star.peak * sum / (kSub * kSub);
            }
        }
    }
    frame.pixels.resize(light.size());
    std::normal_distribution<double> read(0, sky.readNoise);
    for (std::size_t i = 0; i < light.size(); ++i) {
        double value = light[i];
        if (sky.noise) {
            std::poisson_distribution<long> electrons(value);
            value = static_cast<double>(electrons(random)) + read(random);
        }
        frame.pixels[i] = static_cast<float>(value);
    }
    return frame;
}

std::string Card(const std::string& key, const std::string& value) {
    std::string card = key;
    card.resize(8, ' ');
    card += "= ";
    // Fixed format: numbers and logicals right-justified to column 30.
    if (!value.empty() && value[0] != '\'' && value.size() < 20) {
        card += std::string(20 - value.size(), ' ');
    }
    card += value;
    card.resize(80, ' ');
    return card;
}

void WriteFitsByHand(const std::filesystem::path& path, const std::vector<Frame>& frames,
                     int bitpix, const std::vector<std::string>& cards) {
    std::string header;
    header += Card("SIMPLE", "T");
    header += Card("BITPIX", std::to_string(bitpix));
    header += Card("NAXIS", frames.size() > 1 ? "3" : "2");
    header += Card("NAXIS1", std::to_string(frames[0].width));
    header += Card("NAXIS2", std::to_string(frames[0].height));
    if (frames.size() > 1) header += Card("NAXIS3", std::to_string(frames.size()));
    if (bitpix == 16) {
        header += Card("BZERO", "32768");
        header += Card("BSCALE", "1");
    }
    for (const std::string& card : cards) {
        std::string padded = card;
        padded.resize(80, ' ');
        header += padded;
    }
    std::string end = "END";
    end.resize(80, ' ');
    header += end;
    header.resize((header.size() + 2879) / 2880 * 2880, ' ');
    std::string data;
    for (const Frame& frame : frames) {
        for (const float pixel : frame.pixels) {
            if (bitpix == 16) {
                const double raw = std::clamp(std::round(pixel), 0.0f, 65535.0f) - 32768.0;
                const auto value = static_cast<std::uint16_t>(static_cast<std::int16_t>(raw));
                data += static_cast<char>(value >> 8);
                data += static_cast<char>(value & 0xff);
            } else {
                const auto value = std::bit_cast<std::uint32_t>(pixel);
                for (int shift = 24; shift >= 0; shift -= 8) {
                    data += static_cast<char>((value >> shift) & 0xff);
                }
            }
        }
    }
    data.resize((data.size() + 2879) / 2880 * 2880, '\0');
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << header << data;
}

}  // namespace dscalc::frames::synthetic
