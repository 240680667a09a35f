// A pair of 2.5" at PA 62 on a cube of 40 frames of a camera of 0.21"/px,
// west 98.5 degrees from the frame's +x: loaded, both stars clicked, measured.
#include <random>

#include "common/datafiles.h"
#include "common/frames/synthetic.h"
#include "framemeasure/frmframes.h"
#include "tools/build/examples.h"

namespace dscalc::tools {

void Example(TfrmFrames& form) {
    using namespace frames;
    synthetic::Sky sky;
    sky.width = 400;
    sky.height = 300;
    sky.fwhm = 4;
    sky.profile = synthetic::Profile::Moffat;
    Calibration camera;
    camera.scale = 0.21;
    camera.west = 98.5;
    double dx = 0, dy = 0;
    PixelVector(62, 2.5, camera, dx, dy);
    std::mt19937_64 random(2026);
    std::uniform_real_distribution<double> wander(-1.5, 1.5);
    const double peak = synthetic::PeakForSnr(150, sky);
    std::vector<Frame> frames;
    for (int k = 0; k < 40; ++k) {
        const double x = 190 + wander(random), y = 140 + wander(random);
        frames.push_back(synthetic::MakeFrame(
            {{x, y, peak}, {x + dx, y + dy, peak * 0.45}, {70, 230, peak * 0.2}}, sky, random));
    }
    MakePrivateFolder(DataDirectory());
    const auto path = DataDirectory() / "example-frames.fits";
    FrameFileHeader header;
    header.dateObs = "2026-03-14T22:41:07.250";
    header.exposure = 0.05;
    WriteFrameFile(path, frames, header);
    Type({{form.edtFiles, path.c_str()},
          {form.edtScale, "0.21"},
          {form.edtWest, "98.5"},
          {form.edtCamera, "Mono 1"}});
    form.btnLoad.Click();
    form.imgFrame.Click(190, 300 - 1 - 140);
    form.imgFrame.Click(190 + dx, 300 - 1 - 140 - dy);
    form.btnMeasure.Click();
}

}  // namespace dscalc::tools
