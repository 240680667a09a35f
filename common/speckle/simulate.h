// Speckle frames with a known truth, for the tests, the benchmark and the
// worked example: a star or a pair seen through Kolmogorov turbulence by a
// telescope of a circular aperture in short exposures.
//
// Each frame: a phase screen of the Kolmogorov spectrum
//     Phi(k) = 0.023 r0^(-5/3) k^(-11/3)        (rad^2 per (cycle/length)^2)
// (Fried 1966; Noll 1976) drawn by the Fourier method (white complex noise
// shaped by sqrt(Phi), transformed; the real and imaginary parts are two
// independent screens); the pupil's field exp(i phase) over the aperture;
// its intensity spread |FT|^2, the point spread function of the instant. A
// pair is that function and a copy moved by the separation vector and
// scaled by the flux ratio (one seeing for both, as within the isoplanatic
// patch). Photon noise (Poisson), a camera offset and Gaussian read noise
// follow. The screen is as wide as the frame's grid, so the turbulence's
// largest scales (mostly image motion) are under-represented, as they are
// in every screen of this method; image motion is no part of what is tested.
#pragma once

#include <cstdint>
#include <memory>
#include <random>

#include "common/frames/fits.h"

namespace dscalc::speckle::simulate {

struct Seeing {
    int size = 64;                     // frame side, pixels (a power of 2 transforms fastest)
    double pixelsPerResolution = 2.5;  // lambda / D in pixels
    double dOverR0 = 6;                // aperture over Fried's parameter
    double photons = 20000;            // detected a frame, all stars together
    double readNoise = 2;              // electrons (1 electron a count)
    double offset = 100;               // counts
};

struct Scene {
    double dx = 0, dy = 0;  // companion from primary, pixels
    double deltaM = 0;      // companion fainter by this many magnitudes
    bool single = false;    // a single star
    double x = -1, y = -1;  // primary; below 0: the frame's centre
};

class SpeckleCamera {
public:
    SpeckleCamera(const Seeing& seeing, std::uint64_t seed);
    ~SpeckleCamera();
    SpeckleCamera(const SpeckleCamera&) = delete;
    SpeckleCamera& operator=(const SpeckleCamera&) = delete;
    // One exposure, in counts.
    frames::Frame Expose(const Scene& scene);

private:
    struct Arrays;
    Seeing seeing_;
    std::mt19937_64 random_;
    std::unique_ptr<Arrays> arrays_;
    bool spare_ = false;  // the imaginary screen of the last draw is unused
};

}  // namespace dscalc::speckle::simulate
