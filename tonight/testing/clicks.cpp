// What the random clicks know of this window: the boxes List, Export and
// Location File show without a site or a catalogue (the click driver's data
// folder holds neither), and those of the date, the site and the filters.
#include "tools/testing/clicks.h"

#include "tonight/frmtonight.h"

namespace dscalc::tools {

template <>
ProgramClicks ClicksOf<TfrmTonight>() {
    ProgramClicks p;
    p.anchors = {0, 30, 90, -90, 1800, 2200, 116, 1, 5};
    p.boxes = {{"No pair is listed. ", "Export"},
               {"Select the pair to observe. ", "Observe This Pair"},
               {"The date must lie between 1800 and 2200. ", "Input Error"},
               {"The aperture must be more than 0 mm. ", "Input Error"},
               {"The minimum altitude must lie between -90 and 90 degrees. ", "Input Error"},
               {"The latitude must lie between -90 and 90 degrees. ", "Input Error"},
               {"The longitude must lie between -180 and 180 degrees. ", "Input Error"},
               {"The time zone must lie between -12 and 14 hours. ", "Input Error"}};
    p.boxPatterns = {
        {"Input Error", "'", "' is not a date: type it as yyyy-mm-dd. "},
        {"Double Stars Tonight", "The site is not known: there is no location file to read. ", ""},
        {"Double Stars Tonight", "There is no location file to read; the site is as it was. ", ""},
        {"Double Star Catalogue", "The double-star catalogue cannot be read. ", ""},
    };
    return p;
}

}  // namespace dscalc::tools
