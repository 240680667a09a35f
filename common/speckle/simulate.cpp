#include "simulate.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <mutex>
#include <vector>

namespace dscalc::speckle::simulate {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

struct SpeckleCamera::Arrays {
    int n;
    fftw_complex* grid;  // n x n: screens, then the pupil's field and its transform
    fftw_complex* field;
    fftw_plan screenPlan, fieldPlan, imagePlan, backPlan;
    std::vector<double> shape;   // sqrt(Phi) dk at each frequency of the grid
    std::vector<double> screen;  // the imaginary screen kept for the next frame
    std::vector<bool> pupil;
    explicit Arrays(int size) : n(size) {
        const std::size_t count = static_cast<std::size_t>(n) * n;
        grid = fftw_alloc_complex(count);
        field = fftw_alloc_complex(count);
        static std::mutex planning;
        std::lock_guard<std::mutex> lock(planning);
        screenPlan = fftw_plan_dft_2d(n, n, grid, grid, FFTW_BACKWARD, FFTW_ESTIMATE);
        fieldPlan = fftw_plan_dft_2d(n, n, field, field, FFTW_FORWARD, FFTW_ESTIMATE);
        imagePlan = fftw_plan_dft_2d(n, n, field, field, FFTW_FORWARD, FFTW_ESTIMATE);
        backPlan = fftw_plan_dft_2d(n, n, field, field, FFTW_BACKWARD, FFTW_ESTIMATE);
    }
    ~Arrays() {
        fftw_destroy_plan(screenPlan);
        fftw_destroy_plan(fieldPlan);
        fftw_destroy_plan(imagePlan);
        fftw_destroy_plan(backPlan);
        fftw_free(grid);
        fftw_free(field);
    }
};

SpeckleCamera::SpeckleCamera(const Seeing& seeing, std::uint64_t seed)
    : seeing_(seeing), random_(seed), arrays_(std::make_unique<Arrays>(seeing.size)) {
    const int n = seeing.size;
    const double diameter = n / seeing.pixelsPerResolution;  // pupil pixels
    const double r0 = diameter / seeing.dOverR0;
    const double dk = 1.0 / n;  // cycles a pupil pixel
    arrays_->shape.assign(static_cast<std::size_t>(n) * n, 0.0);
    arrays_->pupil.assign(arrays_->shape.size(), false);
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const double kx = (i <= n / 2 ? i : i - n) * dk, ky = (j <= n / 2 ? j : j - n) * dk;
            const double k = std::hypot(kx, ky);
            if (k > 0) {
                arrays_->shape[static_cast<std::size_t>(j) * n + i] =
                    std::sqrt(0.023 * std::pow(r0, -5.0 / 3) * std::pow(k, -11.0 / 3)) * dk;
            }
            const double x = i - n / 2.0 + 0.5, y = j - n / 2.0 + 0.5;
            arrays_->pupil[static_cast<std::size_t>(j) * n + i] = std::hypot(x, y) <= diameter / 2;
        }
    }
}

SpeckleCamera::~SpeckleCamera() = default;

frames::Frame SpeckleCamera::Expose(const Scene& scene) {
    Arrays& a = *arrays_;
    const int n = a.n;
    const std::size_t count = static_cast<std::size_t>(n) * n;
    // The phase screen: the spare one, or two new ones.
    std::vector<double> phase(count);
    if (spare_) {
        phase = a.screen;
        spare_ = false;
    } else {
        std::normal_distribution<double> gauss;
        for (std::size_t i = 0; i < count; ++i) {
            a.grid[i][0] = gauss(random_) * a.shape[i];
            a.grid[i][1] = gauss(random_) * a.shape[i];
        }
        fftw_execute(a.screenPlan);
        a.screen.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            phase[i] = a.grid[i][0];
            a.screen[i] = a.grid[i][1];
        }
        spare_ = true;
    }
    // The pupil's field and the point spread function, |FT|^2.
    for (std::size_t i = 0; i < count; ++i) {
        a.field[i][0] = a.pupil[i] ? std::cos(phase[i]) : 0;
        a.field[i][1] = a.pupil[i] ? std::sin(phase[i]) : 0;
    }
    fftw_execute(a.fieldPlan);
    double total = 0;
    for (std::size_t i = 0; i < count; ++i) {
        a.field[i][0] = a.field[i][0] * a.field[i][0] + a.field[i][1] * a.field[i][1];
        a.field[i][1] = 0;
        total += a.field[i][0];
    }
    // Into the frequency plane, where the stars are placed by phase ramps:
    // the primary at its place, the companion at the vector from it.
    fftw_execute(a.imagePlan);
    const double cx = scene.x >= 0 ? scene.x : n / 2.0, cy = scene.y >= 0 ? scene.y : n / 2.0;
    const double ratio = scene.single ? 0 : std::pow(10.0, -0.4 * scene.deltaM);
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const double u = static_cast<double>(i <= n / 2 ? i : i - n) / n;
            const double v = static_cast<double>(j <= n / 2 ? j : j - n) / n;
            const std::complex<double> place = std::polar(1.0, -2 * kPi * (u * cx + v * cy));
            const std::complex<double> stars =
                place * (1.0 + ratio * std::polar(1.0, -2 * kPi * (u * scene.dx + v * scene.dy))) /
                (1.0 + ratio);
            const std::size_t at = static_cast<std::size_t>(j) * n + i;
            const std::complex<double> value =
                std::complex<double>(a.field[at][0], a.field[at][1]) * stars;
            a.field[at][0] = value.real();
            a.field[at][1] = value.imag();
        }
    }
    fftw_execute(a.backPlan);
    frames::Frame frame;
    frame.width = frame.height = n;
    frame.pixels.resize(count);
    std::normal_distribution<double> read(0, seeing_.readNoise);
    const double scale = seeing_.photons / (total * static_cast<double>(count));
    for (std::size_t i = 0; i < count; ++i) {
        const double expected = std::max(0.0, a.field[i][0] * scale);
        double electrons = 0;
        if (expected > 0)
            electrons = static_cast<double>(std::poisson_distribution<long>(expected)(random_));
        const double counts = std::round(electrons + seeing_.offset + read(random_));
        frame.pixels[i] = static_cast<float>(std::clamp(counts, 0.0, 65535.0));
    }
    return frame;
}

}  // namespace dscalc::speckle::simulate
