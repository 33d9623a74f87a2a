// Fuzz target of a console screen's scene-description lists and text formats: the input is read as an INFO
// tree whose LCD fonts are read into the four font slots, and used as a text box's format for a value.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include <boost/property_tree/info_parser.hpp>

#include "config/SdiScreenReaders.h"
#include "scene/CERCScreen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  const std::string sInput(reinterpret_cast<const char*>(pData), nSize);
  std::string sText;
  FormatScreenText(sInput.c_str(), 12.5, 0.1, sText);
  FormatScreenText(sInput.c_str(), -1.0, 1.0, sText);
  boost::property_tree::ptree tree;
  try {
    std::istringstream in(sInput);
    boost::property_tree::read_info(in, tree);
  } catch (const boost::property_tree::ptree_error&) {
    return 0;
  }
  CLCDFontDescription aFonts[LCD_FONT_SLOTS];
  ReadSdiLCDFonts(tree, aFonts);
  return 0;
}
