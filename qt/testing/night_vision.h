// For Qt tests of night vision: how much green or blue a picture holds.
#pragma once

#include <QColor>
#include <QImage>
#include <algorithm>

namespace dscalc::testing {

// The largest green or blue channel of any pixel: night vision allows none
// beyond a trace from anti-aliasing.
inline int BrightestGreenOrBlue(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    int most = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            most = std::max({most, qGreen(line[x]), qBlue(line[x])});
        }
    }
    return most;
}

}  // namespace dscalc::testing
