// What the random clicks know of this window: the boxes its buttons show
// with no frames loaded (the click driver's data folder holds none) and for
// the paths and dates typed at random.
#include "tools/testing/clicks.h"

#include "framemeasure/frmframes.h"

namespace dscalc::tools {

template <>
ProgramClicks ClicksOf<TfrmFrames>() {
    constexpr const char* kCaption = "Measures from Frames";
    ProgramClicks p;
    p.addsToMeasuresLog = true;
    p.ownFiles = {"cameras.csv"};
    p.boxes = {
        {"Type the path of a FITS file or of a folder of frames. ", kCaption},
        {"Type the name of a camera of the camera file. ", kCaption},
        {"Type the name to keep this calibration under. ", kCaption},
        {"Load the drift's frames and click near the star first. ", kCaption},
        {"Load the frames of the known pair and click near both stars first. ", kCaption},
        {"Load the frames and click near the primary and near the companion first. ", kCaption},
        {"The scale must be above 0 seconds of arc a pixel. ", "Input Error"},
    };
    p.boxPatterns = {
        {"Input Error", "'", "' is not a UTC date and time as 2026-12-17T21:30:00. "},
        {kCaption, "'", "' cannot be opened: file not found."},
        {kCaption, "'", "' is not a file."},
        {kCaption, "'", "' is not a FITS file."},
        {kCaption, "'", "' holds no .fits, .fit or .fts file. "},
        {kCaption, "There is no camera called '", ". "},
    };
    p.words = {"typed"};
    p.separations = {"Sep: secs of arc"};
    return p;
}

}  // namespace dscalc::tools
