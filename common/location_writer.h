// The program that writes the location file, sitefile, as the calculators that
// read the file name it when the file is missing: its window caption
// (sitefile's window is captioned from here) and its program name.
#pragma once

#include "common/datafiles.h"

namespace dscalc {

inline constexpr DataFileWriter kLocationFileWriter{DataFile::Location,
                                                    "Geographical Location File", "sitefile"};

// The ranges the site window takes a site in, each with the box it shows
// for a figure beyond it: what the calculators that take a site elsewhere
// (the command line's --lat, --long, --zone) hold it to as well. Daylight
// saving is 1 or 0, the window's Yes and No.
struct SiteLimit {
    double limit;         // the figure lies from -limit to limit
    const char* refusal;  // the box, caption "Input error"
    bool Holds(double value) const { return value >= -limit && value <= limit; }  // NaN does not
};
inline constexpr SiteLimit kLatitudeLimit{90.0, "Latitude must lie between -90 and 90 degrees "};
inline constexpr SiteLimit kLongitudeLimit{180.0, "Longitude must lie between -180 and 180 deg "};
inline constexpr SiteLimit kTimeZoneLimit{12.0, "Time zone must lie between -12 and 12 hours "};
inline constexpr const char* kDaylightSavingRefusal = "Daylight saving must be 1 or 0 ";

}  // namespace dscalc
