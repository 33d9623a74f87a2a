// CMenuWindowsTextures, CStartStopWindowsTextures: the pop-up windows of a console screen, their images and
// rectangles.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/D3D9Texture.h"

struct IDirect3D9;

// One menu window: its button on the panel, its image in the menu texture, where it opens and
// its close button (in the coordinates of its image).
struct CMenuWindowDescription {
  CMenuWindowDescription(int32_t iMenuButton_X, int32_t iMenuButton_Y, int32_t iMenuButton_Width,
                         int32_t iMenuButton_Height, int32_t iMenuWindowSrc_X, int32_t iMenuWindowSrc_Y,
                         int32_t iMenuWindow_Width, int32_t iMenuWindow_Height, int32_t iMenuWindowDest_X,
                         int32_t iMenuWindowDest_Y, int32_t iMenuWindowSrcCloseBt_X,
                         int32_t iMenuWindowSrcCloseBt_Y, int32_t iMenuWindowSrcCloseBt_Width,
                         int32_t iMenuWindowSrcCloseBt_Height);
  RECT GetButtonRect() const;
  RECT GetSourceRect() const;
  RECT GetDestRect() const;
  // The close button where the window stands on the panel.
  RECT GetCloseButtonRect() const;

  int32_t iMenuButton_X, iMenuButton_Y, iMenuButton_Width, iMenuButton_Height;
  int32_t iMenuWindowSrc_X, iMenuWindowSrc_Y, iMenuWindow_Width, iMenuWindow_Height;
  int32_t iMenuWindowDest_X, iMenuWindowDest_Y;
  int32_t iMenuWindowSrcCloseBt_X, iMenuWindowSrcCloseBt_Y, iMenuWindowSrcCloseBt_Width,
      iMenuWindowSrcCloseBt_Height;
};

// One start/stop window: its image (variant 0; variant v lies v widths further right), where it
// opens, and its first, second and close buttons (in the coordinates of variant 0).
struct CStartStopWindowDescription {
  CStartStopWindowDescription(int32_t iSrc_X, int32_t iSrc_Y, int32_t iWidth, int32_t iHeight,
                              int32_t iDest_X, int32_t iDest_Y, int32_t iSrc1stBt_X, int32_t iSrc1stBt_Y,
                              int32_t iSrc1stBt_Width, int32_t iSrc1stBt_Height, int32_t iSrc2ndBt_X,
                              int32_t iSrc2ndBt_Y, int32_t iSrc2ndBt_Width, int32_t iSrc2ndBt_Height,
                              int32_t iSrcCloseBt_X, int32_t iSrcCloseBt_Y, int32_t iSrcCloseBt_Width,
                              int32_t iSrcCloseBt_Height);
  RECT GetSourceRect(int iVariant) const;
  RECT GetDestRect() const;
  // The buttons where the window stands on the panel.
  RECT GetFirstButtonRect() const;
  RECT GetSecondButtonRect() const;
  RECT GetCloseButtonRect() const;

  int32_t iStartStopWindow_Src_X, iStartStopWindow_Src_Y, iStartStopWindow_Width, iStartStopWindow_Height;
  int32_t iStartStopWindow_Dest_X, iStartStopWindow_Dest_Y;
  int32_t iStartStopWindow_Src1stBt_X, iStartStopWindow_Src1stBt_Y, iStartStopWindow_Src1stBt_Width,
      iStartStopWindow_Src1stBt_Height;
  int32_t iStartStopWindow_Src2ndBt_X, iStartStopWindow_Src2ndBt_Y, iStartStopWindow_Src2ndBt_Width,
      iStartStopWindow_Src2ndBt_Height;
  int32_t iStartStopWindow_SrcCloseBt_X, iStartStopWindow_SrcCloseBt_Y, iStartStopWindow_SrcCloseBt_Width,
      iStartStopWindow_SrcCloseBt_Height;

 private:
  RECT Moved(int32_t x, int32_t y, int32_t w, int32_t h) const;
};

// The images of all windows of one kind, one texture per device, with the windows open on each
// monitor and the panel rectangles they cover. The texture also holds, below the images, the
// save-under slots where the covered panel pixels wait until the window closes.
template <class TDescription>
class TScreenWindowsTextures {
 public:
  TScreenWindowsTextures(IDirect3D9* pD3D, IDirect3DDevice9* const apDevices[16], const char* szTextureFile,
                         bool bMultiMonitor3D, int iMultiMonitorsMaxCount);
  ~TScreenWindowsTextures();
  TScreenWindowsTextures(const TScreenWindowsTextures&) = delete;
  TScreenWindowsTextures& operator=(const TScreenWindowsTextures&) = delete;

  int32_t m_iCount = 0;
  IDirect3DTexture9* m_apTexture[16] = {};
  std::vector<TDescription> m_vEntries;
  int32_t m_aiOpenWindow[16];  // per monitor 1 to 16 (index 0 to 15); -1 = none
  RECT m_arcSaved[16] = {};    // per monitor the panel rectangle the open window covers
  bool m_bMultiMonitor3D;
  int32_t m_iMultiMonitorsMaxCount;
};

class CMenuWindowsTextures : public TScreenWindowsTextures<CMenuWindowDescription> {
 public:
  using TScreenWindowsTextures::TScreenWindowsTextures;
};

class CStartStopWindowsTextures : public TScreenWindowsTextures<CStartStopWindowDescription> {
 public:
  CStartStopWindowsTextures(IDirect3D9* pD3D, IDirect3DDevice9* const apDevices[16],
                            const char* szTextureFile, bool bMultiMonitor3D, int iMultiMonitorsMaxCount);
  int32_t m_aiOpenerBox[16];  // per monitor the bitmap box that opened the window; -1 = none
};

// Number of devices a screen works on: iMultiMonitorsMaxCount, less one when 3D is not on
// every monitor and there are several; at most 16.
int ScreenDeviceCount(bool bMultiMonitor3D, int iMultiMonitorsMaxCount);
