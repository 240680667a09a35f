// The orbit of an orbit-catalogue line in a test: the line must read.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/sky/orbit_catalogue.h"

namespace dscalc::testing {

// The orbit of a catalogue line that must read (a test failure where it
// does not, and an empty orbit).
inline CatalogueOrbit Parsed(const std::string& line) {
    const ParsedCatalogueLine parsed = ParseCatalogueLine(line);
    EXPECT_TRUE(parsed.orbit) << parsed.fault.message;
    return parsed.orbit.value_or(CatalogueOrbit{});
}

}  // namespace dscalc::testing
