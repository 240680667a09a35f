// What the random clicks know of this window: the boxes its buttons show
// with no videos (the click driver's data folder holds none) and for the
// paths, dates and figures typed at random.
#include "tools/testing/clicks.h"

#include "closepair/frmclosepair.h"

namespace dscalc::tools {

template <>
ProgramClicks ClicksOf<TfrmClosePair>() {
    constexpr const char* kCaption = "Close Pairs from Speckle";
    ProgramClicks p;
    p.addsToMeasuresLog = true;
    p.boxes = {
        {"Type the path of the pair's SER video or FITS cube. ", kCaption},
        {"Type the name of a camera of the camera file. ", kCaption},
        {"The scale must be above 0 seconds of arc a pixel. ", "Input Error"},
        {"The share of frames kept must be above 0 and at most 100 percent. ", "Input Error"},
        {"Black and white are percentiles from 0 to 100, black below white. ", "Input Error"},
        {"No file of frames given.", kCaption},
    };
    p.boxPatterns = {
        {"Input Error", "'", "' is not a UTC date and time as 2026-12-17T21:30:00. "},
        {kCaption, "'", "' cannot be opened: file not found."},
        {kCaption, "'", "' is not a file."},
        {kCaption, "'", "' is not a FITS file."},
        {kCaption, "There is no camera called '", ". "},
    };
    p.words = {"known", "quadrant ambiguous"};
    p.separations = {"Sep: secs of arc"};
    p.mayEmpty = {"Quadrant", "Other PA: degrees"};
    return p;
}

}  // namespace dscalc::tools
