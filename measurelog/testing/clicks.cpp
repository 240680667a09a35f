// What the random clicks know of this window: the boxes its buttons show on
// a log they cannot fill (the click driver's data folder holds none).
#include "tools/testing/clicks.h"

#include "measurelog/frmmeasurelog.h"

namespace dscalc::tools {

template <>
ProgramClicks ClicksOf<TfrmMeasureLog>() {
    ProgramClicks p;
    p.boxes = {{"Select the rows to delete. ", "Measures Log"},
               {"Nothing to undo. ", "Measures Log"},
               {"Select a row of the pair. ", "Measures Log"},
               {"The log holds no measures yet. ", "Export"},
               {"Select the rows to export, or choose All. ", "Export"},
               {"Type the observer's name for the catalogue. ", "Export"},
               {"Select a row of the pair. ", "Attached Orbits"}};
    // The figures of the nights combined are cleared when no pair is
    // selected; the pair's line may say that several are.
    p.mayEmpty = {"Pair",
                  "Mean epoch",
                  "Mean PA: degrees",
                  "PA spread: degrees",
                  "Mean Sep: arcsec",
                  "Sep spread: arcsec",
                  "Nights"};
    p.words = {"several pairs"};
    p.separations = {"Mean Sep: arcsec", "Sep spread: arcsec"};
    return p;
}

}  // namespace dscalc::tools
