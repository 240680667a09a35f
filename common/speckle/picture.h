// The measure's pictures as grey levels an observer can look at, and as
// PNG files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dscalc::speckle {

enum class Stretch { Linear, Asinh };

// Grey levels 0 to 255 of `values` (width x height, row 0 the bottom), the
// top row first as a picture is drawn: black at the `black` percentile of
// the values, white at the `white` percentile (0 to 100, black below
// white), linear between, or through asinh (which shows faint detail beside
// a bright peak). Values that are not numbers are black.
std::vector<std::uint8_t> StretchedGrey(const std::vector<float>& values, int width, int height,
                                        Stretch stretch, double black, double white);

// A PNG file (the format of ISO/IEC 15948, second edition, W3C 2003) of
// 8-bit grey levels, the top row first: the
// signature, IHDR (colour type 0, depth 8), one IDAT of a zlib stream (RFC
// 1950) of stored deflate blocks (RFC 1951 section 3.2.4; the pictures are
// small, and nothing compresses a speckle spectrum's noise much), filter 0
// on every row, and IEND; every chunk with its CRC-32.
std::string GreyPng(const std::vector<std::uint8_t>& grey, int width, int height);

}  // namespace dscalc::speckle
