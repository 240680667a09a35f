// A pair 0.75" apart at PA 148, 0.8 mag apart, under a 250 mm telescope's
// speckle at 550 nm (lambda/D 0.45", 2.5 pixels of 0.18"; D/r0 6, a seeing
// of 2.7"), 400 frames of a SER video, against a single star's video
// through the same seeing: measured.
#include <cmath>

#include "closepair/frmclosepair.h"
#include "common/datafiles.h"
#include "common/frames/ser.h"
#include "common/speckle/simulate.h"
#include "tools/build/examples.h"

namespace dscalc::tools {

namespace {

void WriteVideo(const std::filesystem::path& path, const speckle::simulate::Scene& scene,
                std::uint64_t seed) {
    speckle::simulate::Seeing seeing;
    seeing.size = 128;
    seeing.photons = 60000;
    speckle::simulate::SpeckleCamera camera(seeing, seed);
    frames::SerWriter writer(path, seeing.size, seeing.size, 16);
    std::vector<double> stamps;
    // 2026-03-14 22:41:07 UTC, a frame every 8 ms.
    const double start = 2461114.4452199074;
    for (int k = 0; k < 400; ++k) {
        writer.Append(camera.Expose(scene));
        stamps.push_back(start + k * 0.008 / 86400);
    }
    writer.Close(stamps);
}

}  // namespace

void Example(TfrmClosePair& form) {
    MakePrivateFolder(DataDirectory());
    frames::Calibration camera;
    camera.scale = 0.18;
    camera.west = 0;
    double dx = 0, dy = 0;
    frames::PixelVector(148, 0.75, camera, dx, dy);
    speckle::simulate::Scene pair;
    pair.dx = dx;
    pair.dy = dy;
    pair.deltaM = 0.8;
    speckle::simulate::Scene star;
    star.single = true;
    const auto pairPath = DataDirectory() / "example-pair.ser";
    const auto starPath = DataDirectory() / "example-reference.ser";
    WriteVideo(pairPath, pair, 2026);
    WriteVideo(starPath, star, 2027);
    Type({{form.edtPair, pairPath.c_str()},
          {form.edtReference, starPath.c_str()},
          {form.edtScale, "0.18"},
          {form.edtWest, "0"}});
    form.btnMeasure.Click();
}

}  // namespace dscalc::tools
