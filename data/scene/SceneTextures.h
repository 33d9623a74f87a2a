// Textures of the sample installation, drawn with QPainter and written as DDS files: the rooms' compressed
// (DXT), the console screens' uncompressed.
#pragma once

#include <string>
#include <vector>

class QFont;
class QImage;

// The type of the scene's texts: DejaVu Sans of this many pixels, antialiased.
QFont SceneFont(int iPixels, bool bBold);

// Writes an image as a 32-bit A8R8G8B8 DDS file with a full chain of box-filtered mip levels.
bool WriteDds(const QImage& image, const std::string& sPath);
// Writes an image as a compressed DDS file, DXT1 when every texel is opaque, else DXT5, with a full
// chain of box-filtered mip levels.
bool WriteCompressedDds(const QImage& image, const std::string& sPath);

// A gauge's dial: the scale from fMin to fMax over 270 degrees (the minimum at the lower left,
// clockwise through the top), its unit and its tag.
struct SGaugeDial {
  std::string sFile;
  double fMin, fMax, fMajorStep;
  int iMinorPerMajor;
  std::string sUnit, sTag;
  double fRedFrom;  // red arc from here to the maximum; above fMax = none
};

// Name plates: lines of text on an engraved plate, each plate one texture.
struct SNamePlate {
  std::string sFile;
  std::vector<std::string> lines;
  int iWidth, iHeight;
  bool bWarning;  // yellow plate with black text instead of white on dark blue
};

// Writes every texture the generated scene names into sFolder; false when one could not be written.
bool WriteSceneTextures(const std::string& sFolder, const std::vector<SGaugeDial>& dials,
                        const std::vector<SNamePlate>& plates);
