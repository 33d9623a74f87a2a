// Console-screen test helpers: fixture pictures (palette, panels, fonts), a state table of values, texel
// reads.
#include "tests/support/ScreenTestSupport.h"

#include <cstring>
#include <filesystem>

#include "scene/CERCScreen.h"
#include "tests/support/BmpWriter.h"
#include "tests/support/TestSupport.h"

namespace {

// The lookup lambda captures nothing, so it reaches the table through this pointer.
CScreenStateTable* g_pScreenTable = nullptr;

void WritePicture(const std::string& sPath, int w, int h, const std::function<uint32_t(int, int)>& pixel) {
  // Creates any missing folders, so fixtures can go into a fresh directory.
  std::filesystem::create_directories(std::filesystem::path(sPath).parent_path());
  WriteBytes(sPath, MakeBmp(w, h, {}, pixel));
}

}  // namespace

uint32_t PaletteCellColour(int iColumn, int iRow) {
  // Example: column 2, row 3 gives red 60, green 70, blue 200, so each cell has its own red and
  // green.
  return (uint32_t(40 + 10 * iColumn) << 16) | (uint32_t(40 + 10 * iRow) << 8) | 200;
}

uint32_t PanelColour(int x, int y) {
  // Red and green are x and y modulo 256, and blue tells the 256-pixel blocks apart: (300, 10)
  // gives 44, 10, 101.
  return (uint32_t(x & 255) << 16) | (uint32_t(y & 255) << 8) | uint32_t(100 + (x >> 8) + 4 * (y >> 8));
}

uint32_t FontColour(int x, int y, int iCellW, int iCellH) {
  // With 32 x 64 cells, texel (70, 130) lies in column 2, row 2, giving red 2, green 2, blue 77.
  return (uint32_t(x / iCellW) << 16) | (uint32_t(y / iCellH) << 8) | 77;
}

void WriteScreenPalette(const std::string& sDir) {
  // The 4 x 4 cells make a grid of 16 x 16 palette entries.
  WritePicture(sDir + "/GFX_Common/ERCScreen_Palette.dds", 64, 64,
               [](int x, int y) { return PaletteCellColour(x / 4, y / 4); });
}

void WritePanelPicture(const std::string& sPath, int w, int h) { WritePicture(sPath, w, h, PanelColour); }

void WriteFontPicture(const std::string& sPath, int iCellW, int iCellH) {
  WritePicture(sPath, 512, 1024, [=](int x, int y) { return FontColour(x, y, iCellW, iCellH); });
}

void WriteFilledPicture(const std::string& sPath, int w, int h, uint32_t uColour) {
  WritePicture(sPath, w, h, [=](int, int) { return uColour; });
}

uint32_t TexelOf(IDirect3DTexture9* pTexture, int x, int y) {
  D3DLOCKED_RECT locked;
  // The failure value has bits above 24 set, so it never equals a masked colour.
  if (!pTexture || FAILED(pTexture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY))) return 0xDEADBEEF;
  uint32_t u;
  // Reads 4 bytes per texel, as the default 32-bit format stores them; the mask drops the top
  // byte.
  std::memcpy(&u, static_cast<const uint8_t*>(locked.pBits) + size_t(y) * locked.Pitch + size_t(x) * 4, 4);
  pTexture->UnlockRect(0);
  return u & 0xFFFFFF;
}

std::vector<uint8_t> TexelsOf(IDirect3DTexture9* pTexture) {
  D3DSURFACE_DESC desc;
  D3DLOCKED_RECT locked;
  if (!pTexture || FAILED(pTexture->GetLevelDesc(0, &desc)) ||
      FAILED(pTexture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY)))
    return {};
  const uint8_t* p = static_cast<const uint8_t*>(locked.pBits);
  // Copies whole rows, including any padding past the width, which is enough to compare two states
  // of the same texture.
  std::vector<uint8_t> a(p, p + size_t(locked.Pitch) * desc.Height);
  pTexture->UnlockRect(0);
  return a;
}

bool CScreenStateTable::GetLogEntry(int index, char* text, char* time, int* kind) {
  if (index < 0 || index >= int(m_aLog.size())) return false;
  // text needs room for 128 bytes and time for 9; longer entries are cut.
  std::strncpy(text, std::get<0>(m_aLog[index]).c_str(), 127);
  text[127] = '\0';
  std::strncpy(time, std::get<1>(m_aLog[index]).c_str(), 8);
  time[8] = '\0';
  *kind = std::get<2>(m_aLog[index]);
  return true;
}

void CScreenStateTable::GetAlarms(SAlarmEntry* alarms) {
  // Copies at most 38 alarms, so the caller's array must hold that many.
  for (size_t i = 0; i < m_aAlarms.size() && i < 38; ++i) alarms[i] = m_aAlarms[i];
}

void UseScreenTable(CScreenStateTable* pTable) {
  g_pScreenTable = pTable;
  // Only module 0 gets a table, and a null table makes every lookup return null.
  SetScreenModuleTableLookup(
      [](int i) -> CQtDataTable_Interface* { return i == 0 ? g_pScreenTable : nullptr; });
}
