// Writer of BMP files for tests of bitmaps and pictures.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The bytes of a bottom-up BMP file of w x h pixels. With a palette (up to 256 0xRRGGBB
// entries) it has 8 bits per pixel and pixel(x, y) gives the index; without one, 24 bits per
// pixel and pixel(x, y) gives the colour 0xRRGGBB. (x, y) counts from the top left.
std::string MakeBmp(int w, int h, const std::vector<uint32_t>& palette,
                    const std::function<uint32_t(int x, int y)>& pixel);
