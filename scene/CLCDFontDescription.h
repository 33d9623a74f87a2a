// CLCDFontDescription: one LCD font of a console screen as the scene description gives it (texture, cells,
// widths).
#pragma once

#include <cstdint>
#include <cstring>

// Number of character widths of a font: characters 32 to 287, of which 32 to 127 are drawn.
constexpr int LCD_FONT_WIDTHS_COUNT = 256;
// Font slots of a console screen, numbered 1 to LCD_FONT_SLOTS.
constexpr int LCD_FONT_SLOTS = 4;

// A plain value, copied whole. An empty sFont_DDS marks an empty slot.
struct CLCDFontDescription {
  char sFont_DDS[260] = "";
  int32_t iFont_CellW = 0;
  int32_t iFont_CellH = 0;
  int8_t acCharWidths[LCD_FONT_WIDTHS_COUNT] = {};  // entry k: drawn width of character 32 + k

  // Stores the file name (at most 259 characters).
  void SetFileName(const char* szName) {
    std::strncpy(sFont_DDS, szName ? szName : "", sizeof(sFont_DDS) - 1);
    sFont_DDS[sizeof(sFont_DDS) - 1] = '\0';
  }
};
