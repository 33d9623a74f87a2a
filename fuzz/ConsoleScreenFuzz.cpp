// Fuzz target of a console screen as the scene description builds it and the frames draw it: the input is a
// room's "RoomLCDScreens" section (INFO text), read by the host's screen reader into a screen with its LCD
// fonts, menu and start/stop windows and panels (textures on the CPU, from pictures of the sample's sizes
// that the target writes), then drawn for a few frames from a state table (gauges, bitmap boxes, LCD text
// in the font's cells and widths, alarm pages) and clicked on everything the screen shows.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include <boost/property_tree/info_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include "config/CMyD3DApplication.h"
#include "config/SdiScreenReaders.h"
#include "scene/CERCScreen.h"
#include "scene/CRoom.h"
#include "scene/CXfileEntity.h"
#include "scene/ScreenSurfaces.h"
#include "shared/CQtDataTable_Interface.h"
#include "fuzz/FuzzSupport.h"

namespace {

using boost::property_tree::ptree;

CMyD3DApplication* g_pHostApp = nullptr;

// A state table whose values are a fixed cycle of ordinary and extreme numbers: each name takes one
// by its text and the frame, so that every frame changes what the screen draws.
class CFuzzScreenTable : public CQtDataTable_Interface {
 public:
  using CQtDataTable_Interface::GP;
  using CQtDataTable_Interface::GS;
  int GetStatesCount() override { return 1; }
  bool Exists(const char* szName) override { return szName && (std::strlen(szName) & 1) == 0; }
  int GS(const char* szName) override {
    const double d = Value(szName);
    return std::isfinite(d) && std::fabs(d) < 2e9 ? int(d) : 1;
  }
  double GP(const char* szName) override { return Value(szName); }
  bool GetSlowBlink() override { return (m_iFrame & 1) != 0; }
  bool GetFastBlink() override { return (m_iFrame & 2) != 0; }
  int GetLogCount() override { return 3 + 40 * m_iFrame; }
  bool GetLogEntry(int index, char* text, char* time, int* kind) override {
    if (index < 0 || index >= GetLogCount()) return false;
    std::snprintf(text, 61, "Event %d of the log", index);
    std::snprintf(time, 9, "12:%02d:%02d", index / 60 % 60, index % 60);
    *kind = index % 6;
    return true;
  }
  void GetAlarms(SAlarmEntry* aAlarms) override {
    for (int i = 0; i < 3 + 17 * m_iFrame && i < ALARM_ENTRY_COUNT; ++i) {
      std::snprintf(aAlarms[i].szName, sizeof(aAlarms[i].szName), "Alarm %d", i);
      std::snprintf(aAlarms[i].szTime, sizeof(aAlarms[i].szTime), "08:00:%02d", i % 60);
      aAlarms[i].bActive = true;
      aAlarms[i].bConfirmed = (i + m_iFrame) % 2 != 0;
    }
  }

  int m_iFrame = 0;

 private:
  double Value(const char* szName) const {
    static const double s_adValues[] = {
        0.0,   1.0,      2.0,       3.0, 4.0,  0.5,    -1.0,   42.25,    -0.5,      1e6, -1e6, 1e12,
        -1e12, HUGE_VAL, -HUGE_VAL, NAN, 99.9, 2.5e-7, 1234.5, 21474837, -21474837, 5.0, 7.0,  100.0};
    const size_t n = sizeof(s_adValues) / sizeof(s_adValues[0]);
    const size_t h = std::hash<std::string>()(szName ? szName : "");
    return s_adValues[(h + size_t(m_iFrame) * 7) % n];
  }
};

CFuzzScreenTable g_Table;

CQtDataTable_Interface* ModuleTable(int iModuleIndex) { return iModuleIndex == 0 ? &g_Table : nullptr; }

// An uncompressed 32-bit DDS picture of w x h whose texels follow fnTexel (0xAARRGGBB).
void WriteDDSPicture(const std::string& sName, uint32_t w, uint32_t h,
                     const std::function<uint32_t(uint32_t, uint32_t)>& fnTexel) {
  std::vector<uint32_t> aFile(32 + size_t(w) * h, 0);
  std::memcpy(&aFile[0], "DDS ", 4);
  aFile[1] = 124;
  aFile[2] = 0x1 | 0x2 | 0x4 | 0x8 | 0x1000;  // caps, height, width, pitch, pixel format
  aFile[3] = h;
  aFile[4] = w;
  aFile[5] = w * 4;
  aFile[19] = 32;          // the pixel format's size
  aFile[20] = 0x40 | 0x1;  // RGB with alpha
  aFile[22] = 32;
  aFile[23] = 0x00FF0000;
  aFile[24] = 0x0000FF00;
  aFile[25] = 0x000000FF;
  aFile[26] = 0xFF000000;
  aFile[27] = 0x1000;  // a texture
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) aFile[32 + size_t(y) * w + x] = fnTexel(x, y);
  FuzzWriteFile(sName, reinterpret_cast<const uint8_t*>(aFile.data()), aFile.size() * 4);
}

// The pictures the sample's console names, at the sample's sizes.
void WritePictures() {
  WriteDDSPicture("GFX_Common/ERCScreen_Palette.dds", 64, 64, [](uint32_t x, uint32_t y) {
    return 0xFF000000u | (x / 4 * 16) << 16 | (y / 4 * 16) << 8;
  });
  WriteDDSPicture("Halcora/Console_Font.dds", 512, 512,
                  [](uint32_t x, uint32_t y) { return 0xFF000000u | ((x ^ y) & 1 ? 0xFFFFFF : 0x202020); });
  for (const char* szName : {"Halcora/Console_Menus.dds", "Halcora/Console_StartStop.dds"})
    WriteDDSPicture(szName, 1024, 512, [](uint32_t x, uint32_t y) { return 0xFF000000u | (x << 8) | y; });
  for (const char* szName : {"Halcora/Console_Pumps.dds", "Halcora/Console_Alarms.dds"})
    WriteDDSPicture(szName, 1280, 1152, [](uint32_t x, uint32_t y) { return 0xFF000000u | (y << 12) | x; });
}

// A click, and the cursor moved, at a point of the screen's coordinates on the monitor's mesh (as the
// host hands a pick's texture coordinates over).
void ClickAt(CERCScreen& screen, const char* szMesh, double x, double y) {
  const float u = float((x - screen.iBtTexOffsX) / screen.iScreenWidth);
  const float v = float((y - screen.iBtTexOffsY) / screen.iScreenHeight);
  screen.OnMouseMove(szMesh, u, v, true);
  screen.OnClick(szMesh, u, v, true);
  screen.SendPendingButtonEvents();
}

// Everything on the screen a trainee can click, on the monitor's mesh: tabs, menu buttons and the
// entries of every menu window where it opens, buttons, and the buttons of start/stop windows.
void ClickEverything(CERCScreen& screen, const char* szMesh) {
  struct SPoint {
    double x, y;
  };
  std::vector<SPoint> aPoints;
  auto centre = [&](double dLeft, double dTop, double dRight, double dBottom) {
    aPoints.push_back(SPoint{(dLeft + dRight) / 2.0, (dTop + dBottom) / 2.0});
  };
  auto rect = [&](const RECT& rc) { centre(rc.left, rc.top, rc.right, rc.bottom); };
  for (CScreenPanel* p = screen.m_pPanels; p; p = p->m_pNext) {
    rect(p->UpperTabRect());
    rect(p->BottomTabRect());
    if (screen.m_pMenuWindows)
      for (const CMenuWindowDescription& e : screen.m_pMenuWindows->m_vEntries)
        centre(double(e.iMenuWindowDest_X) + p->iOnMenu_XFrom, double(e.iMenuWindowDest_Y) + p->iOnMenu_YFrom,
               double(e.iMenuWindowDest_X) + p->iOnMenu_XTo, double(e.iMenuWindowDest_Y) + p->iOnMenu_YTo);
  }
  if (screen.m_pMenuWindows)
    for (const CMenuWindowDescription& e : screen.m_pMenuWindows->m_vEntries) {
      rect(e.GetButtonRect());
      rect(e.GetCloseButtonRect());
    }
  for (const SBitmapBox& b : screen.m_vBitmapBoxes)
    if (b.bBB_IsButton) centre(b.iBB_DestX, b.iBB_DestY, double(b.iBB_DestX) + 1, double(b.iBB_DestY) + 1);
  if (screen.m_pStartStopWindows)
    for (const CStartStopWindowDescription& e : screen.m_pStartStopWindows->m_vEntries) {
      rect(e.GetFirstButtonRect());
      rect(e.GetSecondButtonRect());
      rect(e.GetCloseButtonRect());
    }
  // A screen of many elements is clicked on the first hundred.
  for (size_t i = 0; i < aPoints.size() && i < 100; ++i) ClickAt(screen, szMesh, aPoints[i].x, aPoints[i].y);
}

// Whether every LCD font the screens name loads: a font that does not ends the program after its
// message, as it should, so that such an input is not run.
bool FontsLoad(const ptree& screens) {
  CLCDFontDescription aFonts[LCD_FONT_SLOTS];
  ReadSdiLCDFonts(screens, aFonts);
  for (const CLCDFontDescription& font : aFonts) {
    if (!font.sFont_DDS[0]) continue;
    IDirect3DTexture9* pTexture = LoadScreenTexture(nullptr, font.sFont_DDS, "Halcora");
    if (!pTexture) return false;
    pTexture->Release();
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzStart();
  WritePictures();
  // The application reads the work folder's configuration when it starts: an empty one.
  FuzzWriteFile("Config.sci", nullptr, 0);
  g_pHostApp = new CMyD3DApplication();
  CHostConfig& config = g_pHostApp->m_HostConfig;
  config.iMultiMonitorsMaxCount = 1;
  config.bMultiMonitor3D = false;
  // The pictures are read as they stand, without gzip twins.
  config.bLoadUncompressedXFiles = true;
  g_pHostApp->m_pMainEntity = new CXfileEntity(0);
  SetScreenModuleTableLookup(&ModuleTable);
  FuzzForgetBoxes();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  ptree screens;
  try {
    std::istringstream in(std::string(reinterpret_cast<const char*>(pData), nSize));
    boost::property_tree::read_info(in, screens);
  } catch (const boost::property_tree::ptree_error&) {
    return 0;
  }
  if (!FontsLoad(screens)) return 0;
  ptree rooms;
  ptree& room = rooms.add_child("ROOM", ptree());
  room.put("sRoomName", "Console");
  room.add_child("RoomLCDScreens", screens);
  g_Table.m_iFrame = 0;
  g_pHostApp->LoadSdiLCDScreens("Halcora", "Halcora.sdi", "Halcora", "Halcora_3D_SMD_KRV.smd", false, 0, 0,
                                rooms);

  CRoom& record = g_aRooms[0];
  if (CERCScreen* pScreen = record.pERCScreen) {
    // The frames: the names registered once, then drawn from changing values and clicked.
    pScreen->UpdateScreens(0, true);
    for (int iFrame = 0; iFrame < 3; ++iFrame) {
      g_Table.m_iFrame = iFrame;
      pScreen->UpdateScreens(0, false);
      for (int m = 0; m < SCREEN_MONITORS; ++m)
        if (pScreen->m_asMonitorObject[m][0]) ClickEverything(*pScreen, pScreen->m_asMonitorObject[m]);
    }
    delete pScreen;
  }
  record.~CRoom();
  new (&record) CRoom();
  FuzzForgetBoxes();
  return 0;
}
