// CMenuWindowsTextures, CStartStopWindowsTextures: the pop-up windows of a console screen, their images and
// rectangles.
#include "scene/CMenuWindowsTextures.h"

#include "scene/ScreenSurfaces.h"

// Example: 3 monitors give 2 devices without multi-monitor 3D and 3 with it; 1 monitor stays 1
// because only counts above 1 lose one. The clamp runs after that step, so 17 without 3D gives 16,
// a negative count gives 0, and 20 gives 16, the size of the device and texture arrays.
int ScreenDeviceCount(bool bMultiMonitor3D, int iMultiMonitorsMaxCount) {
  int n = iMultiMonitorsMaxCount;
  if (!bMultiMonitor3D && n > 1) --n;
  return n < 0 ? 0 : (n > 16 ? 16 : n);
}

CMenuWindowDescription::CMenuWindowDescription(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e,
                                               int32_t f, int32_t g, int32_t h, int32_t i, int32_t j,
                                               int32_t k, int32_t l, int32_t m, int32_t n)
    : iMenuButton_X(a),
      iMenuButton_Y(b),
      iMenuButton_Width(c),
      iMenuButton_Height(d),
      iMenuWindowSrc_X(e),
      iMenuWindowSrc_Y(f),
      iMenuWindow_Width(g),
      iMenuWindow_Height(h),
      iMenuWindowDest_X(i),
      iMenuWindowDest_Y(j),
      iMenuWindowSrcCloseBt_X(k),
      iMenuWindowSrcCloseBt_Y(l),
      iMenuWindowSrcCloseBt_Width(m),
      iMenuWindowSrcCloseBt_Height(n) {}

// Right and bottom are x + width and y + height, as in all the rectangle getters here: X 10 and
// width 40 give left 10, right 50.
RECT CMenuWindowDescription::GetButtonRect() const {
  return RECT{iMenuButton_X, iMenuButton_Y, iMenuButton_X + iMenuButton_Width,
              iMenuButton_Y + iMenuButton_Height};
}

RECT CMenuWindowDescription::GetSourceRect() const {
  return RECT{iMenuWindowSrc_X, iMenuWindowSrc_Y, iMenuWindowSrc_X + iMenuWindow_Width,
              iMenuWindowSrc_Y + iMenuWindow_Height};
}

// Uses the same width and height as GetSourceRect, so the image rectangle and the panel rectangle
// are always the same size.
RECT CMenuWindowDescription::GetDestRect() const {
  return RECT{iMenuWindowDest_X, iMenuWindowDest_Y, iMenuWindowDest_X + iMenuWindow_Width,
              iMenuWindowDest_Y + iMenuWindow_Height};
}

RECT CMenuWindowDescription::GetCloseButtonRect() const {
  // The close button is given in image coordinates, so it is shifted by the offset from the image
  // to the panel. Example: image at (100, 0), panel position (20, 30), button at (180, 5) sized
  // 16x16 gives (100, 35) to (116, 51).
  const int32_t dx = iMenuWindowDest_X - iMenuWindowSrc_X, dy = iMenuWindowDest_Y - iMenuWindowSrc_Y;
  return RECT{iMenuWindowSrcCloseBt_X + dx, iMenuWindowSrcCloseBt_Y + dy,
              iMenuWindowSrcCloseBt_X + dx + iMenuWindowSrcCloseBt_Width,
              iMenuWindowSrcCloseBt_Y + dy + iMenuWindowSrcCloseBt_Height};
}

CStartStopWindowDescription::CStartStopWindowDescription(int32_t a, int32_t b, int32_t c, int32_t d,
                                                         int32_t e, int32_t f, int32_t g, int32_t h,
                                                         int32_t i, int32_t j, int32_t k, int32_t l,
                                                         int32_t m, int32_t n, int32_t o, int32_t p,
                                                         int32_t q, int32_t r)
    : iStartStopWindow_Src_X(a),
      iStartStopWindow_Src_Y(b),
      iStartStopWindow_Width(c),
      iStartStopWindow_Height(d),
      iStartStopWindow_Dest_X(e),
      iStartStopWindow_Dest_Y(f),
      iStartStopWindow_Src1stBt_X(g),
      iStartStopWindow_Src1stBt_Y(h),
      iStartStopWindow_Src1stBt_Width(i),
      iStartStopWindow_Src1stBt_Height(j),
      iStartStopWindow_Src2ndBt_X(k),
      iStartStopWindow_Src2ndBt_Y(l),
      iStartStopWindow_Src2ndBt_Width(m),
      iStartStopWindow_Src2ndBt_Height(n),
      iStartStopWindow_SrcCloseBt_X(o),
      iStartStopWindow_SrcCloseBt_Y(p),
      iStartStopWindow_SrcCloseBt_Width(q),
      iStartStopWindow_SrcCloseBt_Height(r) {}

// Variant v starts v widths right of variant 0: Src_X 0, width 120 and variant 2 give left 240,
// right 360. iVariant is not range-checked.
RECT CStartStopWindowDescription::GetSourceRect(int iVariant) const {
  const int32_t x = iStartStopWindow_Src_X + iVariant * iStartStopWindow_Width;
  return RECT{x, iStartStopWindow_Src_Y, x + iStartStopWindow_Width,
              iStartStopWindow_Src_Y + iStartStopWindow_Height};
}

RECT CStartStopWindowDescription::GetDestRect() const {
  return RECT{iStartStopWindow_Dest_X, iStartStopWindow_Dest_Y,
              iStartStopWindow_Dest_X + iStartStopWindow_Width,
              iStartStopWindow_Dest_Y + iStartStopWindow_Height};
}

// Shifts a rectangle given in variant 0's image coordinates by the offset from Src to Dest. The
// offset is taken from variant 0 whichever variant is drawn, so all three button getters return
// the same rectangles for every variant.
RECT CStartStopWindowDescription::Moved(int32_t x, int32_t y, int32_t w, int32_t h) const {
  const int32_t dx = iStartStopWindow_Dest_X - iStartStopWindow_Src_X,
                dy = iStartStopWindow_Dest_Y - iStartStopWindow_Src_Y;
  return RECT{x + dx, y + dy, x + dx + w, y + dy + h};
}

RECT CStartStopWindowDescription::GetFirstButtonRect() const {
  return Moved(iStartStopWindow_Src1stBt_X, iStartStopWindow_Src1stBt_Y, iStartStopWindow_Src1stBt_Width,
               iStartStopWindow_Src1stBt_Height);
}

RECT CStartStopWindowDescription::GetSecondButtonRect() const {
  return Moved(iStartStopWindow_Src2ndBt_X, iStartStopWindow_Src2ndBt_Y, iStartStopWindow_Src2ndBt_Width,
               iStartStopWindow_Src2ndBt_Height);
}

RECT CStartStopWindowDescription::GetCloseButtonRect() const {
  return Moved(iStartStopWindow_SrcCloseBt_X, iStartStopWindow_SrcCloseBt_Y,
               iStartStopWindow_SrcCloseBt_Width, iStartStopWindow_SrcCloseBt_Height);
}

template <class TDescription>
TScreenWindowsTextures<TDescription>::TScreenWindowsTextures(IDirect3D9*,
                                                             IDirect3DDevice9* const apDevices[16],
                                                             const char* szTextureFile, bool bMultiMonitor3D,
                                                             int iMultiMonitorsMaxCount)
    : m_bMultiMonitor3D(bMultiMonitor3D), m_iMultiMonitorsMaxCount(iMultiMonitorsMaxCount) {
  // m_aiOpenWindow has no initializer, so -1 (no window open) must be written for all 16 monitors
  // before anything reads it.
  for (int32_t& i : m_aiOpenWindow) i = -1;
  // A device whose texture fails to load shows no window; nothing is reported.
  const int n = ScreenDeviceCount(bMultiMonitor3D, iMultiMonitorsMaxCount);
  // Only the first n slots get a texture; the rest keep the null from the member initializer.
  // apDevices must hold at least n entries.
  for (int d = 0; d < n; ++d) m_apTexture[d] = LoadScreenTexture(apDevices[d], szTextureFile, nullptr);
}

template <class TDescription>
TScreenWindowsTextures<TDescription>::~TScreenWindowsTextures() {
  // Walks all 16 slots, not only the loaded ones; the null test skips slots without a texture.
  for (IDirect3DTexture9*& p : m_apTexture)
    if (p) {
      p->Release();
      p = nullptr;
    }
}

// The constructor and destructor are defined in this file, not the header, so both kinds are
// instantiated here; without these lines, users of either derived class would not link.
template class TScreenWindowsTextures<CMenuWindowDescription>;
template class TScreenWindowsTextures<CStartStopWindowDescription>;

CStartStopWindowsTextures::CStartStopWindowsTextures(IDirect3D9* pD3D, IDirect3DDevice9* const apDevices[16],
                                                     const char* szTextureFile, bool bMultiMonitor3D,
                                                     int iMultiMonitorsMaxCount)
    : TScreenWindowsTextures(pD3D, apDevices, szTextureFile, bMultiMonitor3D, iMultiMonitorsMaxCount) {
  // m_aiOpenerBox has no initializer; -1 marks that no box opened a window on that monitor.
  for (int32_t& i : m_aiOpenerBox) i = -1;
}
