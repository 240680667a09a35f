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

}  // namespace dscalc::frames::synthetic
