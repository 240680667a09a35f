#include "measure.h"

#include <Eigen/Cholesky>
#include <Eigen/Core>
#include <algorithm>
#include <cmath>
#include <limits>

#include "common/angles.h"
#include "common/numbers.h"
#include "common/timescales.h"

namespace dscalc::frames {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180.0;

// At most two stars: background + 4 parameters each.
constexpr int kMaxParameters = 9;
using Vector = Eigen::Matrix<double, Eigen::Dynamic, 1, 0, kMaxParameters, 1>;
using Matrix =
    Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, 0, kMaxParameters, kMaxParameters>;

struct Box {
    int x0, y0, x1, y1;
};

Box Clipped(const Frame& frame, int x0, int y0, int x1, int y1) {
    return {std::max(x0, 0), std::max(y0, 0), std::min(x1, frame.width),
            std::min(y1, frame.height)};
}

// The sum of squared residuals of the model with parameters p over the box,
// and the normal equations' JᵀJ and Jᵀr at p. Parameters: background, then
// amplitude, x, y, sigma of each star.
double Evaluate(const Frame& frame, const Box& box, const Vector& p, Matrix& jtj, Vector& jtr) {
    const int n = static_cast<int>(p.size());
    const int stars = (n - 1) / 4;
    jtj.setZero(n, n);
    jtr.setZero(n);
    double chi2 = 0;
    std::array<double, kMaxParameters> row{};
    row[0] = 1;
    std::array<double, 2> inverseVariance{};
    for (int s = 0; s < stars; ++s) inverseVariance[s] = 1.0 / (p[4 + 4 * s] * p[4 + 4 * s]);
    for (int y = box.y0; y < box.y1; ++y) {
        const float* line = frame.pixels.data() + static_cast<std::size_t>(y) * frame.width;
        for (int x = box.x0; x < box.x1; ++x) {
            const double value = line[x];
            if (std::isnan(value)) continue;
            double model = p[0];
            for (int s = 0; s < stars; ++s) {
                const double a = p[1 + 4 * s];
                const double dx = x - p[2 + 4 * s];
                const double dy = y - p[3 + 4 * s];
                const double r2 = dx * dx + dy * dy;
                const double w = inverseVariance[s];
                const double g = std::exp(-0.5 * r2 * w);
                const double ag = a * g;
                model += ag;
                row[1 + 4 * s] = g;
                row[2 + 4 * s] = ag * dx * w;
                row[3 + 4 * s] = ag * dy * w;
                row[4 + 4 * s] = ag * r2 * w * std::sqrt(w);
            }
            const double r = value - model;
            chi2 += r * r;
            for (int i = 0; i < n; ++i) {
                jtr[i] += row[i] * r;
                for (int j = 0; j <= i; ++j) jtj(i, j) += row[i] * row[j];
            }
        }
    }
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) jtj(i, j) = jtj(j, i);
    }
    return chi2;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    const std::size_t half = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(half),
                     values.end());
    double median = values[half];
    if (values.size() % 2 == 0) {
        median = (median + *std::max_element(values.begin(),
                                             values.begin() + static_cast<std::ptrdiff_t>(half))) /
                 2;
    }
    return median;
}

// The background around (x, y) and its noise: the median and 1.4826 times
// the median absolute deviation of the pixels on the square ring from
// `inner` to inner + 2 pixels out. False when the ring holds too few
// defined pixels.
bool LocalBackground(const Frame& frame, int x, int y, int inner, double& level, double& noise,
                     std::vector<double>& ring) {
    ring.clear();
    for (int dy = -inner - 2; dy <= inner + 2; ++dy) {
        const int yy = y + dy;
        if (yy < 0 || yy >= frame.height) continue;
        for (int dx = -inner - 2; dx <= inner + 2; ++dx) {
            if (std::max(std::abs(dx), std::abs(dy)) < inner) continue;
            const int xx = x + dx;
            if (xx < 0 || xx >= frame.width) continue;
            const double value = frame.At(xx, yy);
            if (!std::isnan(value)) ring.push_back(value);
        }
    }
    if (ring.size() < 8) return false;
    level = Median(ring);
    for (double& value : ring) value = std::abs(value - level);
    noise = 1.4826 * Median(ring);
    return true;
}

// The brightest 3 x 3 sum within `radius` of (cx, cy); false when no
// defined pixel is there.
bool FindPeak(const Frame& frame, double cx, double cy, double radius, int& px, int& py) {
    // A place off the frame by more than the radius has no pixel near it
    // (and may be far beyond what an int counts).
    if (!(cx > -radius - 1 && cy > -radius - 1 && cx < frame.width + radius &&
          cy < frame.height + radius)) {
        return false;
    }
    double best = -std::numeric_limits<double>::infinity();
    const int r = static_cast<int>(std::ceil(radius));
    const int ix = static_cast<int>(std::lround(cx)), iy = static_cast<int>(std::lround(cy));
    bool found = false;
    for (int y = std::max(iy - r, 0); y <= std::min(iy + r, frame.height - 1); ++y) {
        for (int x = std::max(ix - r, 0); x <= std::min(ix + r, frame.width - 1); ++x) {
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > radius * radius) continue;
            if (std::isnan(frame.At(x, y))) continue;
            double sum = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int xx = x + dx, yy = y + dy;
                    if (xx < 0 || yy < 0 || xx >= frame.width || yy >= frame.height) continue;
                    const double v = frame.At(xx, yy);
                    if (!std::isnan(v)) sum += v;
                }
            }
            if (sum > best) {
                best = sum;
                px = x;
                py = y;
                found = true;
            }
        }
    }
    return found;
}

// A first sigma from the area above half the peak.
double SigmaFromArea(const Frame& frame, int x, int y, double background) {
    const double half = background + (frame.At(x, y) - background) / 2;
    int area = 0;
    for (int dy = -10; dy <= 10; ++dy) {
        for (int dx = -10; dx <= 10; ++dx) {
            const int xx = x + dx, yy = y + dy;
            if (xx < 0 || yy < 0 || xx >= frame.width || yy >= frame.height) continue;
            if (frame.At(xx, yy) > half) ++area;
        }
    }
    const double fwhm = 2 * std::sqrt(std::max(area, 1) / kPi);
    return std::clamp(fwhm / kFwhmPerSigma, 0.6, 8.0);
}

int BoxHalf(double sigma) {
    return static_cast<int>(std::ceil(std::clamp(2 * kFwhmPerSigma * sigma, 4.0, 25.0)));
}

// What is wrong near a star before it is fitted: undefined pixels on it,
// a saturated peak.
Rejection CheckCore(const Frame& frame, double x, double y, double sigma,
                    std::optional<double> saturation) {
    const double radius = std::max(1.5, 1.5 * kFwhmPerSigma * sigma);
    const int r = static_cast<int>(std::ceil(radius));
    const int ix = static_cast<int>(std::lround(x)), iy = static_cast<int>(std::lround(y));
    for (int yy = std::max(iy - r, 0); yy <= std::min(iy + r, frame.height - 1); ++yy) {
        for (int xx = std::max(ix - r, 0); xx <= std::min(ix + r, frame.width - 1); ++xx) {
            const double d2 = (xx - x) * (xx - x) + (yy - y) * (yy - y);
            if (d2 > radius * radius) continue;
            const double v = frame.At(xx, yy);
            if (std::isnan(v)) return Rejection::Undefined;
            if (saturation && d2 <= (radius * radius) / 2.25 && v >= *saturation) {
                return Rejection::Saturated;
            }
        }
    }
    return Rejection::None;
}

bool NearEdge(const Frame& frame, double x, double y, double sigma) {
    const double margin = std::max(2.0, kFwhmPerSigma * sigma);
    return x < margin - 0.5 || y < margin - 0.5 || x > frame.width - 0.5 - margin ||
           y > frame.height - 0.5 - margin;
}

// A star found near (x, y): its peak pixel, the background there and a
// starting sigma; NoStar where nothing stands above the noise.
Rejection Detect(const Frame& frame, double x, double y, double radius, double sigma,
                 double detection, Star& star, double& background, std::vector<double>& ring) {
    int px = 0, py = 0;
    if (!FindPeak(frame, x, y, radius, px, py)) return Rejection::NoStar;
    const int inner = BoxHalf(sigma > 0 ? sigma : 2.0);
    double level = 0, noise = 0;
    if (!LocalBackground(frame, px, py, inner, level, noise, ring)) return Rejection::Edge;
    const double peak = frame.At(px, py) - level;
    // A frame of one value everywhere has no noise and no star.
    if (!(peak > detection * noise) || !(peak > 0)) return Rejection::NoStar;
    star.x = px;
    star.y = py;
    star.amplitude = peak;
    star.sigma = sigma > 0 ? sigma : SigmaFromArea(frame, px, py, level);
    background = level;
    return Rejection::None;
}

}  // namespace

bool FitStars(const Frame& frame, int x0, int y0, int x1, int y1, std::vector<Star>& stars,
              double& background) {
    const Box box = Clipped(frame, x0, y0, x1, y1);
    const int n = 1 + 4 * static_cast<int>(stars.size());
    if (stars.empty() || n > kMaxParameters || box.x1 <= box.x0 || box.y1 <= box.y0) return false;
    if ((box.x1 - box.x0) * (box.y1 - box.y0) < 3 * n) return false;
    Vector p(n);
    p[0] = background;
    for (std::size_t s = 0; s < stars.size(); ++s) {
        p[1 + 4 * s] = stars[s].amplitude;
        p[2 + 4 * s] = stars[s].x;
        p[3 + 4 * s] = stars[s].y;
        p[4 + 4 * s] = stars[s].sigma;
    }
    Matrix jtj(n, n), trialJtj(n, n);
    Vector jtr(n), trialJtr(n);
    double chi2 = Evaluate(frame, box, p, jtj, jtr);
    double lambda = 1e-3;
    bool converged = false;
    for (int iteration = 0; iteration < 200 && !converged; ++iteration) {
        Matrix m = jtj;
        for (int i = 0; i < n; ++i) m(i, i) += lambda * std::max(jtj(i, i), 1e-12);
        const Vector step = m.ldlt().solve(jtr);
        if (!step.allFinite()) return false;
        Vector trial = p + step;
        bool possible = true;
        for (std::size_t s = 0; s < stars.size(); ++s) {
            if (!(trial[4 + 4 * s] > 0.1)) possible = false;
        }
        const double trialChi2 =
            possible ? Evaluate(frame, box, trial, trialJtj, trialJtr) : chi2 * 2 + 1;
        if (trialChi2 <= chi2) {
            double largest = 0;
            for (std::size_t s = 0; s < stars.size(); ++s) {
                largest = std::max({largest, std::abs(step[2 + 4 * s]), std::abs(step[3 + 4 * s]),
                                    std::abs(step[4 + 4 * s])});
            }
            converged = largest < 1e-5 || chi2 - trialChi2 <= 1e-12 * chi2;
            p = trial;
            chi2 = trialChi2;
            std::swap(jtj, trialJtj);
            std::swap(jtr, trialJtr);
            lambda = std::max(lambda / 10, 1e-9);
        } else {
            lambda *= 10;
            // No step lowers the sum any more: p is its minimum.
            if (lambda > 1e9) converged = true;
        }
    }
    if (!converged || !p.allFinite()) return false;
    background = p[0];
    for (std::size_t s = 0; s < stars.size(); ++s) {
        Star& star = stars[s];
        star.amplitude = p[1 + 4 * s];
        star.x = p[2 + 4 * s];
        star.y = p[3 + 4 * s];
        star.sigma = p[4 + 4 * s];
        if (!(star.amplitude > 0) || star.sigma < 0.3 ||
            star.sigma > std::max(box.x1 - box.x0, box.y1 - box.y0) || star.x < box.x0 - 0.5 ||
            star.x > box.x1 - 0.5 || star.y < box.y0 - 0.5 || star.y > box.y1 - 0.5) {
            return false;
        }
    }
    return true;
}

const char* RejectionText(Rejection rejection) {
    switch (rejection) {
    case Rejection::None:
        return "used";
    case Rejection::NoStar:
        return "no star";
    case Rejection::SameStar:
        return "same star";
    case Rejection::Edge:
        return "at the edge";
    case Rejection::Undefined:
        return "undefined pixels";
    case Rejection::Saturated:
        return "saturated";
    case Rejection::FitFailed:
        return "fit failed";
    case Rejection::Width:
        return "width off the median";
    case Rejection::Clipped:
        return "beyond 3 sigma";
    }
    return "";
}

void SkyVector(double dx, double dy, const Calibration& calibration, double& pa, double& sep) {
    // West has PA 270; north lies 90 degrees on from west counter-clockwise
    // in a direct image, clockwise in a mirror image.
    const double angle = std::atan2(dy, dx) / kDegree - calibration.west;
    double value = calibration.mirrored ? 270 - angle : 270 + angle;
    value = std::fmod(value, 360.0);
    if (value < 0) value += 360;
    if (value >= 360) value -= 360;
    pa = value;
    sep = std::hypot(dx, dy) * calibration.scale;
}

void PixelVector(double pa, double sep, const Calibration& calibration, double& dx, double& dy) {
    const double angle = calibration.mirrored ? 270 - pa : pa - 270;
    const double radians = (angle + calibration.west) * kDegree;
    const double length = sep / calibration.scale;
    dx = length * std::cos(radians);
    dy = length * std::sin(radians);
}

PairTracker::PairTracker(double primaryX, double primaryY, double companionX, double companionY,
                         TrackOptions options)
    : options_(options), px_(primaryX), py_(primaryY), cx_(companionX), cy_(companionY) {}

FrameMeasure PairTracker::Measure(const Frame& frame, std::optional<double> saturation) {
    FrameMeasure measure;
    std::vector<double> ring;
    Star primary, companion;
    double background1 = 0, background2 = 0;
    const double offsetX = cx_ - px_, offsetY = cy_ - py_;
    const double offset = std::hypot(offsetX, offsetY);
    // Never as far out as the companion: the primary is looked for within
    // 0.4 of the pair's last separation (half the clicks' distance on the
    // first frame).
    const double primaryRadius =
        std::clamp((first_ ? 0.5 : 0.4) * offset, 1.5, options_.searchRadius);
    Rejection rejection = Detect(frame, px_, py_, primaryRadius, sigma1_, options_.detection,
                                 primary, background1, ring);
    if (rejection == Rejection::None) {
        // The companion where the last frame left it from the primary; on the
        // first frame, near the click but never as far as the primary.
        double ex = primary.x + offsetX, ey = primary.y + offsetY;
        double radius = std::clamp(0.4 * offset, 1.5, options_.searchRadius);
        if (first_) {
            ex = cx_;
            ey = cy_;
            radius = std::clamp(0.5 * std::hypot(cx_ - primary.x, cy_ - primary.y), 1.5,
                                options_.searchRadius);
        }
        rejection = Detect(frame, ex, ey, radius, sigma2_, options_.detection, companion,
                           background2, ring);
        // Peaks closer than half a FWHM are one star's.
        if (rejection == Rejection::None &&
            std::hypot(companion.x - primary.x, companion.y - primary.y) <
                std::max(1.5, 0.5 * kFwhmPerSigma * primary.sigma)) {
            rejection = Rejection::SameStar;
        }
    }
    if (rejection == Rejection::None) {
        for (const Star* star : {&primary, &companion}) {
            if (NearEdge(frame, star->x, star->y, star->sigma)) rejection = Rejection::Edge;
        }
    }
    if (rejection == Rejection::None) {
        rejection = CheckCore(frame, primary.x, primary.y, primary.sigma, saturation);
        if (rejection == Rejection::None) {
            rejection = CheckCore(frame, companion.x, companion.y, companion.sigma, saturation);
        }
    }
    if (rejection == Rejection::None) {
        const Star start1 = primary, start2 = companion;
        const int h1 = BoxHalf(primary.sigma), h2 = BoxHalf(companion.sigma);
        const double apart = std::hypot(companion.x - primary.x, companion.y - primary.y);
        bool fitted = false;
        if (apart < h1 + h2) {
            // Overlapping profiles: both stars and one background together.
            std::vector<Star> stars = {primary, companion};
            double background = background1;
            const int h = std::max(h1, h2);
            const auto [xmin, xmax] = std::minmax(primary.x, companion.x);
            const auto [ymin, ymax] = std::minmax(primary.y, companion.y);
            fitted = FitStars(frame, static_cast<int>(xmin) - h, static_cast<int>(ymin) - h,
                              static_cast<int>(xmax) + h + 1, static_cast<int>(ymax) + h + 1, stars,
                              background);
            primary = stars[0];
            companion = stars[1];
            measure.background = background;
        } else {
            std::vector<Star> one = {primary}, other = {companion};
            const int x1 = static_cast<int>(primary.x), y1 = static_cast<int>(primary.y);
            const int x2 = static_cast<int>(companion.x), y2 = static_cast<int>(companion.y);
            fitted =
                FitStars(frame, x1 - h1, y1 - h1, x1 + h1 + 1, y1 + h1 + 1, one, background1) &&
                FitStars(frame, x2 - h2, y2 - h2, x2 + h2 + 1, y2 + h2 + 1, other, background2);
            primary = one[0];
            companion = other[0];
            measure.background = background1;
        }
        const auto moved = [](const Star& from, const Star& to) {
            return std::hypot(to.x - from.x, to.y - from.y) >
                   std::max(3.0, kFwhmPerSigma * from.sigma);
        };
        if (!fitted || moved(start1, primary) || moved(start2, companion)) {
            rejection = Rejection::FitFailed;
        } else if (std::hypot(companion.x - primary.x, companion.y - primary.y) <
                   0.5 * kFwhmPerSigma * std::max(primary.sigma, companion.sigma)) {
            rejection = Rejection::SameStar;
        }
    }
    measure.primary = primary;
    measure.companion = companion;
    measure.rejection = rejection;
    if (rejection == Rejection::None) {
        first_ = false;
        px_ = primary.x;
        py_ = primary.y;
        cx_ = companion.x;
        cy_ = companion.y;
        sigma1_ = primary.sigma;
        sigma2_ = companion.sigma;
    }
    return measure;
}

StarTracker::StarTracker(double x, double y, TrackOptions options)
    : options_(options), x_(x), y_(y) {}

FrameMeasure StarTracker::Measure(const Frame& frame, std::optional<double> saturation) {
    FrameMeasure measure;
    std::vector<double> ring;
    Star star;
    double background = 0;
    const double ex = x_ + vx_, ey = y_ + vy_;
    Rejection rejection = Detect(frame, ex, ey, options_.searchRadius, sigma_, options_.detection,
                                 star, background, ring);
    if (rejection == Rejection::None && NearEdge(frame, star.x, star.y, star.sigma)) {
        rejection = Rejection::Edge;
    }
    if (rejection == Rejection::None) {
        rejection = CheckCore(frame, star.x, star.y, star.sigma, saturation);
    }
    if (rejection == Rejection::None) {
        const Star start = star;
        const int h = BoxHalf(star.sigma);
        std::vector<Star> one = {star};
        const int x = static_cast<int>(star.x), y = static_cast<int>(star.y);
        if (!FitStars(frame, x - h, y - h, x + h + 1, y + h + 1, one, background) ||
            std::hypot(one[0].x - start.x, one[0].y - start.y) >
                std::max(3.0, kFwhmPerSigma * start.sigma)) {
            rejection = Rejection::FitFailed;
        }
        star = one[0];
    }
    measure.primary = star;
    measure.background = background;
    measure.rejection = rejection;
    if (rejection == Rejection::None) {
        if (good_ > 0) {
            vx_ = star.x - x_;
            vy_ = star.y - y_;
        }
        x_ = star.x;
        y_ = star.y;
        sigma_ = star.sigma;
        ++good_;
    }
    return measure;
}

PairMeasure Summarise(std::vector<FrameMeasure>& frames, const Calibration& calibration,
                      const TrackOptions& options) {
    PairMeasure result;
    std::vector<double> widths1, widths2;
    for (const FrameMeasure& frame : frames) {
        if (frame.rejection != Rejection::None) continue;
        widths1.push_back(frame.primary.sigma);
        widths2.push_back(frame.companion.sigma);
    }
    const double median1 = Median(widths1), median2 = Median(widths2);
    const auto off = [&](double width, double median) {
        return width > median * options.widthRatio || width * options.widthRatio < median;
    };
    for (FrameMeasure& frame : frames) {
        if (frame.rejection != Rejection::None) continue;
        if (off(frame.primary.sigma, median1) || off(frame.companion.sigma, median2)) {
            frame.rejection = Rejection::Width;
            continue;
        }
        SkyVector(frame.companion.x - frame.primary.x, frame.companion.y - frame.primary.y,
                  calibration, frame.pa, frame.sep);
    }
    // The mean and spread of what is left, PA as angles; then those beyond
    // clipSigma spreads go, until none does.
    double meanPa = 0, meanSep = 0, sdPa = 0, sdSep = 0;
    int used = 0;
    for (;;) {
        double sumSin = 0, sumCos = 0, sumSep = 0;
        used = 0;
        for (const FrameMeasure& frame : frames) {
            if (frame.rejection != Rejection::None) continue;
            sumSin += std::sin(frame.pa * kDegree);
            sumCos += std::cos(frame.pa * kDegree);
            sumSep += frame.sep;
            ++used;
        }
        if (used < 2) break;
        meanPa = std::atan2(sumSin, sumCos) / kDegree;
        if (meanPa < 0) meanPa += 360;
        meanSep = sumSep / used;
        double squaresPa = 0, squaresSep = 0;
        const auto turn = [&](double pa) { return std::remainder(pa - meanPa, 360.0); };
        for (const FrameMeasure& frame : frames) {
            if (frame.rejection != Rejection::None) continue;
            squaresPa += turn(frame.pa) * turn(frame.pa);
            squaresSep += (frame.sep - meanSep) * (frame.sep - meanSep);
        }
        sdPa = std::sqrt(squaresPa / (used - 1));
        sdSep = std::sqrt(squaresSep / (used - 1));
        int clipped = 0;
        if (used >= 3) {
            for (FrameMeasure& frame : frames) {
                if (frame.rejection != Rejection::None) continue;
                if (std::abs(turn(frame.pa)) > options.clipSigma * sdPa ||
                    std::abs(frame.sep - meanSep) > options.clipSigma * sdSep) {
                    frame.rejection = Rejection::Clipped;
                    ++clipped;
                }
            }
        }
        if (clipped == 0) break;
    }
    for (const FrameMeasure& frame : frames) {
        ++result.rejections[static_cast<int>(frame.rejection)];
    }
    result.used = used;
    result.rejected = static_cast<int>(frames.size()) - used;
    if (used < 2) {
        throw FrameMeasureError("Too few frames to measure: " + RejectionSummary(result) + ".");
    }
    result.pa = meanPa >= 360 ? meanPa - 360 : meanPa;
    result.paSd = sdPa;
    result.sep = meanSep;
    result.sepSd = sdSep;
    double sumJd = 0;
    int dated = 0;
    for (const FrameMeasure& frame : frames) {
        if (frame.rejection == Rejection::None && frame.julianDate) {
            sumJd += *frame.julianDate - 2451545.0;
            ++dated;
        }
    }
    if (dated == used) {
        result.julianDate = 2451545.0 + sumJd / dated;
        result.epoch = BesselianEpoch(*result.julianDate).Value();
    }
    return result;
}

std::optional<double> FrameJulianDate(const FrameFileInfo& info, long k, long ordinal,
                                      std::optional<double> typedJulianDate,
                                      std::optional<double> interval) {
    if (k < static_cast<long>(info.frameJulianDates.size()) && !interval) {
        return info.frameJulianDates[static_cast<std::size_t>(k)];
    }
    const double step = interval.value_or(info.exposure) / 86400.0;
    if (info.midJulianDate) return *info.midJulianDate + k * step;
    if (!typedJulianDate) return std::nullopt;
    return *typedJulianDate + info.exposure / 2 / 86400.0 + ordinal * step;
}

bool ForEachFrame(const FrameSeries& series, const EachFrame& each) {
    Frame frame;
    long ordinal = 0;
    for (const std::filesystem::path& path : series.files) {
        FrameFile file(path);
        const FrameFileInfo& info = file.Info();
        for (long k = 0; k < info.frames; ++k, ++ordinal) {
            file.Read(k, frame);
            FrameMeasure measure;
            measure.file = path.string();
            measure.index = k;
            measure.julianDate =
                FrameJulianDate(info, k, ordinal, series.typedJulianDate, series.interval);
            if (!each(frame, measure, info.saturation)) return false;
        }
    }
    return true;
}

std::string RejectionSummary(const PairMeasure& measure) {
    if (measure.rejected == 0) return "none rejected";
    std::string text = std::to_string(measure.rejected) + " rejected:";
    bool first = true;
    for (int kind = 1; kind < kRejectionKinds; ++kind) {
        if (measure.rejections[kind] == 0) continue;
        text += std::string(first ? " " : ", ") + std::to_string(measure.rejections[kind]) + " " +
                RejectionText(static_cast<Rejection>(kind));
        first = false;
    }
    return text;
}

const std::vector<std::string>& FrameTableColumns() {
    static const std::vector<std::string> columns = {
        "file", "frame", "jd", "x1", "y1", "x2", "y2", "fwhm1", "fwhm2", "pa", "sep", "status"};
    return columns;
}

std::vector<std::string> FrameTableCells(const FrameMeasure& frame) {
    const bool fitted = frame.rejection == Rejection::None || frame.rejection == Rejection::Clipped;
    const auto shown = [&](double value, int decimals) {
        return fitted ? FormatFixed(value, 0, decimals) : std::string();
    };
    return {frame.file,
            std::to_string(frame.index + 1),
            frame.julianDate ? FormatFixed(*frame.julianDate, 0, 6) : "",
            shown(frame.primary.x + 1, 3),
            shown(frame.primary.y + 1, 3),
            shown(frame.companion.x + 1, 3),
            shown(frame.companion.y + 1, 3),
            shown(frame.primary.sigma * kFwhmPerSigma, 2),
            shown(frame.companion.sigma * kFwhmPerSigma, 2),
            fitted ? PositionAngleText(frame.pa, 0, 2) : "",
            shown(frame.sep, 3),
            RejectionText(frame.rejection)};
}

}  // namespace dscalc::frames
