// ReadSdiLCDFonts: the LCD fonts of a room's console screen from its scene description.
#include <cctype>
#include <climits>
#include <cstdlib>
#include <string>

#include "config/SdiScreenReaders.h"
#include "config/SdiValues.h"

namespace {

// The joined width text is cut to this many characters before it is split.
const size_t JOINED_LIMIT = 1023;
// Each default row holds sixteen zeros followed by commas, so the default rows join into 256
// zeros; only the last row lacks the trailing comma.
const char* const ZERO_ROW = " 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,";
const char* const LAST_ZERO_ROW = " 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0";

// A decimal integer as the standard conversion reads it: leading blanks and a sign, digits up
// to the first other character, 0 without digits (kept within int).
long ReadWidth(const std::string& sPiece) {
  // strtol stops at the first character that is not a digit, so " 12abc" gives 12 and "x" gives 0.
  long l = std::strtol(sPiece.c_str(), nullptr, 10);
  if (l > INT_MAX) l = INT_MAX;
  if (l < INT_MIN) l = INT_MIN;
  return l;
}

}  // namespace

void ReadSdiCharWidths(const boost::property_tree::ptree& font, int8_t (&acWidths)[LCD_FONT_WIDTHS_COUNT]) {
  std::string sJoined;
  bool bCut = false;
  for (int r = 0; r < 16; ++r) {
    // The keys are CharWidths00 to CharWidths09, then CharWidths10 to CharWidths15.
    const std::string sKey = (r < 10 ? "CharWidths0" : "CharWidths") + std::to_string(r);
    // Rows are joined with no separator, so a row must end in a comma: "5,6" followed by "7,8"
    // reads as 5, 67, 8.
    sJoined += SdiText(font, sKey.c_str(), r < 15 ? ZERO_ROW : LAST_ZERO_ROW);
  }
  // The cut can fall inside a number, which then keeps only its leading digits.
  if (sJoined.size() > JOINED_LIMIT) {
    sJoined.resize(JOINED_LIMIT);
    bCut = true;
  }
  // Cleared first, so every width past the last number read is 0.
  for (int8_t& c : acWidths) c = 0;
  int k = 0;
  size_t iStart = 0;
  while (iStart < sJoined.size()) {
    size_t iEnd = sJoined.find(',', iStart);
    if (iEnd == std::string::npos) iEnd = sJoined.size();
    // An empty piece, as in ",,", is skipped and takes no width slot.
    if (iEnd > iStart) {
      if (k >= LCD_FONT_WIDTHS_COUNT) {
        bCut = true;
        break;
      }
      // The low eight bits are kept as a signed byte: 200 gives -56 and 300 gives 44.
      acWidths[k++] =
          static_cast<int8_t>(static_cast<uint8_t>(ReadWidth(sJoined.substr(iStart, iEnd - iStart))));
    }
    iStart = iEnd + 1;
  }
  // Both kinds of cut are reported together, once per font, in the debugger output.
  if (bCut)
    OutputDebugStringA(("LCD font \"" + SdiText(font, "sFont_DDS") +
                        "\": the character widths run past 1023 characters or 256 numbers; the rest is "
                        "ignored.\n")
                           .c_str());
}

void ReadSdiLCDFonts(const boost::property_tree::ptree& screens,
                     CLCDFontDescription (&aFonts)[LCD_FONT_SLOTS]) {
  // Fonts past LCD_FONT_SLOTS are ignored without a report; slots after the last font read are
  // left unchanged.
  int iSlot = 0;
  for (const auto& child : SdiSection(screens, "LCDFonts")) {
    if (iSlot >= LCD_FONT_SLOTS) break;
    CLCDFontDescription& f = aFonts[iSlot++];
    const boost::property_tree::ptree& node = child.second;
    f.SetFileName(SdiName(node, "sFont_DDS").c_str());
    // A cell is 16 by 16 when the keys are absent.
    f.iFont_CellW = SdiValue(node, "iFont_CellW", 16);
    f.iFont_CellH = SdiValue(node, "iFont_CellH", 16);
    ReadSdiCharWidths(node, f.acCharWidths);
  }
}
