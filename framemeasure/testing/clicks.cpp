// What the random clicks know of this window: the boxes its buttons show
// with no frames loaded (the click driver's data folder holds none, nor a
// catalogue) and for the paths, dates and intervals typed at random.
#include "tools/testing/clicks.h"

#include "framemeasure/frmframes.h"

namespace dscalc::tools {

template <>
ProgramClicks ClicksOf<TfrmFrames>() {
    constexpr const char* kCaption = "Measures from Frames";
    ProgramClicks p;
    p.addsToMeasuresLog = true;
    p.ownFiles = {"cameras.csv", ".cameras.csv.lock"};
    p.boxes = {
        {"Type the path of a FITS file or of a folder of frames. ", kCaption},
        {"Type the name of a camera of the camera file. ", kCaption},
        {"Type the name to keep this calibration under. ", kCaption},
        {"Load the drift's frames and click near the star first. ", kCaption},
        {"Load the frames of the known pair and click near both stars first. ", kCaption},
        {"Load the frames and click near the primary and near the companion first. ", kCaption},
        {"The scale must lie above 0 and at most 3600 seconds of arc a pixel. ", "Input Error"},
        {"The frame interval must lie between 0 and 86400 seconds. ", "Input Error"},
        {"Load the frames on which the telescope was moved north and click near the star "
         "first. ",
         kCaption},
        {"Load the drift's frames with their times first: the declination is taken for their "
         "date. ",
         kCaption},
        {"Load the known pair's frames with their times first: the orbit is taken at their "
         "date. ",
         kCaption},
        {"There is no current pair: choose one in tonight (Observe This Pair), or look the pair "
         "up.",
         kCaption},
        {"The current-pair file does not read; it is ignored until the next choice.", kCaption},
        {"Type the designation of a pair. ", "Look Up"},
    };
    p.boxPatterns = {
        {"Input Error", "'", "' is not a UTC date and time as 2026-12-17T21:30:00. "},
        {kCaption, "'", "' cannot be opened: file not found."},
        {kCaption, "'", "' is not a file."},
        {kCaption, "'", "' is not a FITS file."},
        {kCaption, "'", "' holds no .fits, .fit or .fts file. "},
        {kCaption, "There is no camera called '", ". "},
        // Look Up with the double-star catalogue the data folder does not hold.
        {"Double Star Catalogue", "The double-star catalogue cannot be read. ", ""},
    };
    p.words = {"typed"};
    p.separations = {"Sep: secs of arc"};
    // The calibration line leads with the camera's name, any text ("nan"
    // names a camera as well as any word): its figures follow the name.
    p.checks = {{"Calibration", [](const std::string& text) -> std::optional<std::string> {
                     std::string figures = text;
                     const auto scale = text.find("\"/px");
                     if (scale != std::string::npos) {
                         const auto name = text.rfind(": ", scale);
                         if (name != std::string::npos) figures = text.substr(name + 2);
                     }
                     for (const char* wrong : {"nan", "inf", "NaN", "Inf"}) {
                         if (figures.find(wrong) != std::string::npos) {
                             return "\"" + text + "\": not a number";
                         }
                     }
                     return std::nullopt;
                 }}};
    return p;
}

}  // namespace dscalc::tools
