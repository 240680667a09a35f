// Synthetic star frames with a known truth, for the tests and benchmarks:
// Gaussian or Moffat stars integrated over each pixel, a flat sky,
// Poisson noise on the electrons and Gaussian read noise.
#pragma once

#include <random>
#include <vector>

#include "fits.h"

namespace dscalc::frames::synthetic {

enum class Profile { Gaussian, Moffat };

struct Sky {
    int width = 128;
    int height = 128;
    double fwhm = 3;  // pixels
    Profile profile = Profile::Gaussian;
    double beta = 3;          // Moffat's exponent
    double background = 100;  // electrons a pixel
    double readNoise = 5;     // electrons
    bool noise = true;
};

struct TrueStar {
    double x = 0;  // centre, pixels from 0
    double y = 0;
    double peak = 0;  // electrons at the centre above the sky
};

// The peak of a star whose central pixel has signal to noise `snr`.
double PeakForSnr(double snr, const Sky& sky);

// One frame; pixel values in electrons.
Frame MakeFrame(const std::vector<TrueStar>& stars, const Sky& sky, std::mt19937_64& random);

// A FITS file written byte by byte as the FITS Standard 4.0 lays it out,
// without CFITSIO: 80-character cards in 2880-byte blocks padded with
// blanks, END, big-endian pixels padded with zeros to a whole block. BITPIX
// 16 with BZERO 32768 for unsigned pixels, or -32; more than one frame makes
// a cube (NAXIS3). `cards` are written before END as they are given.
void WriteFitsByHand(const std::filesystem::path& path, const std::vector<Frame>& frames,
                     int bitpix, const std::vector<std::string>& cards);
// "KEY     = value" padded to a card.
std::string Card(const std::string& key, const std::string& value);

}  // namespace dscalc::frames::synthetic
