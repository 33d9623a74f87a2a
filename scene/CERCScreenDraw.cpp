// CERCScreen drawing: the frame update of gauges, bitmap boxes and text boxes from the plant, into the panel
// textures.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>

#include "platform/Windows.h"
#include "scene/CERCScreen.h"
#include "scene/ScreenSurfaces.h"
#include "shared/CQtDataTable_Interface.h"

namespace {

// x rounded half away from zero.
int Round(double x) { return int(x < 0.0 ? x - 0.5 : x + 0.5); }

// Percentages that are not numbers draw as 0.
double Limit(double p, double lo, double hi) {
  // A NaN percentage falls to 0, or to lo when lo is above 0. For a signed bar, lo is -100, so NaN
  // draws as 0.
  if (std::isnan(p)) return lo > 0.0 ? lo : 0.0;
  return std::max(lo, std::min(hi, p));
}

// Level 0 of a texture for the length of a drawing; released at the end.
class CSurfaceOf {
 public:
  // Holds level 0 of the texture for one drawing and releases it when the scope ends, including on
  // every early return.
  explicit CSurfaceOf(IDirect3DTexture9* pTexture) : m_p(ScreenSurface(pTexture)) {}
  ~CSurfaceOf() {
    if (m_p) m_p->Release();
  }
  CSurfaceOf(const CSurfaceOf&) = delete;
  CSurfaceOf& operator=(const CSurfaceOf&) = delete;
  IDirect3DSurface9* Get() const { return m_p; }

 private:
  IDirect3DSurface9* m_p;
};

// A null list means the caller does not track changed panels.
void AddChanged(std::vector<int>* pChanged, int iPanel) {
  if (pChanged) pChanged->push_back(iPanel);
}

// A frame or offset worked out from a value of the 2D engine, which may be anything: kept within int
// (not a number gives 0).
int SaturatedInt(double d) {
  // NaN fails d == d and gives 0. Values beyond the int32 range clamp to its ends, so 3e9 gives
  // INT32_MAX.
  if (!(d == d)) return 0;
  if (d <= double(INT32_MIN)) return INT32_MIN;
  if (d >= double(INT32_MAX)) return INT32_MAX;
  return int(d);
}

}  // namespace

void CERCScreen::UpdateScreens(int iModuleIndex, bool bRegisterNames) {
  CQtDataTable_Interface* pTable = Table(iModuleIndex);
  bool bChanged = false;
  std::vector<int> changed;
  {
    // All three element lists are locked, always text boxes, gauges, bitmap boxes in that order,
    // for the whole registration or update pass.
    std::lock_guard<std::recursive_mutex> lockText(m_hTextBoxMutex);
    std::lock_guard<std::recursive_mutex> lockGauges(m_hGaugeMutex);
    std::lock_guard<std::recursive_mutex> lockBoxes(m_hBitmapBoxMutex);
    // Nothing is registered or drawn without a table that holds states.
    if (pTable && pTable->GetStatesCount() != 0) {
      // Registration only adds missing names with value 0, doubles through SP and integers through
      // SS, and draws nothing. Event names are added only for buttons, and only when they are not
      // empty.
      if (bRegisterNames) {
        for (const SScreenTextBox& t : m_vTextBoxes)
          if (!pTable->Exists(t.sSTB_Tolv2D_VarName))
            pTable->SP(t.sSTB_Tolv2D_VarName, 0.0, false, false, true);
        for (const SScreenGauge& g : m_vGauges)
          if (!pTable->Exists(g.sSG_Tolv2D_VarName))
            pTable->SP(g.sSG_Tolv2D_VarName, 0.0, false, false, true);
        for (const SBitmapBox& b : m_vBitmapBoxes) {
          if (!pTable->Exists(b.sBB_Tolv2D_VarName))
            pTable->SS(b.sBB_Tolv2D_VarName, 0, false, false, true, false);
          if (!b.bBB_IsButton) continue;
          for (const char* szEvent : {b.sBB_ButtonEvent2DVar, b.sBB_StartStopWindow2DVarBt1,
                                      b.sBB_StartStopWindow2DVarBt2, b.sBB_StartStopWindow2DVarBt3})
            if (szEvent[0]) pTable->SS(szEvent, 0, false, false, true, false);
        }
      } else {
        for (size_t j = 0; j < m_vGauges.size(); ++j)
          bChanged |= UpdateGauge(int(j), pTable->GP(m_vGauges[j].sSG_Tolv2D_VarName), &changed);
        for (size_t j = 0; j < m_vBitmapBoxes.size(); ++j) {
          const SBitmapBox& b = m_vBitmapBoxes[j];
          int iState;
          if (!b.bBB_BlinkingEnable) {
            // A moving part reads a double scaled by 100 (0.37 becomes 37). Any other box reads
            // its frame number as an integer.
            iState = b.iBB_IsMoveOrRotPar ? SaturatedInt(pTable->GP(b.sBB_Tolv2D_VarName) * 100.0)
                                          : pTable->GS(b.sBB_Tolv2D_VarName);
          } else {
            iState = pTable->GS(b.sBB_Tolv2D_VarName);
            // State 3 follows the slow blink and state 4 the fast blink, giving frame 1 or 0;
            // other states pass through as frames.
            if (iState == 3)
              iState = pTable->GetSlowBlink() ? 1 : 0;
            else if (iState == 4)
              iState = pTable->GetFastBlink() ? 1 : 0;
          }
          bChanged |= SetBitmapBoxState(int(j), iState, false, &changed);
        }
        // The background colour code is 19 plus the state, so state 2 gives 21. It is set before
        // the text pass so UpdateTextBox sees the change in the same frame.
        for (size_t j = 0; j < m_vTextBoxes.size(); ++j)
          if (m_vTextBoxes[j].sSTB_2D_BGColourVN[0])
            SetTextBoxColour(int(j), 19 + pTable->GS(m_vTextBoxes[j].sSTB_2D_BGColourVN));
        for (size_t j = 0; j < m_vTextBoxes.size(); ++j)
          bChanged |= UpdateTextBox(int(j), pTable->GP(m_vTextBoxes[j].sSTB_Tolv2D_VarName), &changed);
      }
    }
  }
  // std::unique drops only repeats that sit next to each other, such as a panel pushed once per
  // device by the same element.
  changed.erase(std::unique(changed.begin(), changed.end()), changed.end());

  // Alarm pages are drawn after the locks are released, and also with a null table, which the
  // callee checks.
  DrawAlarmPages(pTable, bChanged, changed);

  // Open pop-up windows are refreshed only when something was drawn this frame. Start/stop buttons
  // follow only when RedrawStartStopWindow reports it redrew.
  if (bChanged) {
    if (m_pMenuWindows) RedrawMenuWindow();
    if (m_pStartStopWindows && RedrawStartStopWindow(changed)) RedrawStartStopButtons();
  }
}

// ---- Gauges ----

bool CERCScreen::UpdateGauge(int j, double dValue, std::vector<int>* pChanged) {
  std::lock_guard<std::recursive_mutex> lock(m_hGaugeMutex);
  if (j < 0 || j >= int(m_vGauges.size())) return false;
  SScreenGauge& g = m_vGauges[j];
  // An equal value draws nothing. A NaN never equals itself, so it redraws every frame.
  if (dValue == g.m_dValue) return false;
  return DrawOnPanel(g.m_iPanel, [&](IDirect3DSurface9* pSurface, int d) {
    // The value is stored only once a device's surface is drawn, so a panel with no surfaces is
    // retried next frame.
    g.m_dValue = dValue;
    AddChanged(pChanged, g.m_iPanel);
    DrawGauge(g, dValue, pSurface, d);
  });
}

void CERCScreen::DrawGauge(const SScreenGauge& g, double dValue, IDirect3DSurface9* pSurface, int iDevice) {
  // The value plus offset as a percentage of the full-scale value: value 40, offset 10 and full
  // scale 200 give 25. The alarm marks below are scaled without the offset.
  const double p = (dValue + g.fSG_ValOffset) / g.fSG_100PercentVal * 100.0;
  if (g.iSG_Type == 1) {
    DrawPointerGauge(p, g.iSG_X, g.iSG_Y, g.iSG_Width, g.iSG_Height, g.iSG_BarColorCol, g.iSG_BarColorRow,
                     g.iSG_BGColorCol, g.iSG_BGColorRow, g.bSG_Vertical, pSurface, iDevice);
    return;
  }
  DrawBarGauge(p, g.iSG_X, g.iSG_Y, g.iSG_Width, g.iSG_Height, g.iSG_BarColorCol, g.iSG_BarColorRow,
               g.iSG_BGColorCol, g.iSG_BGColorRow, g.bSG_Vertical,
               g.fSG_LowAlarm / g.fSG_100PercentVal * 100.0, g.fSG_HighAlarm / g.fSG_100PercentVal * 100.0,
               g.iSG_Type == 2, pSurface, iDevice);
}

void CERCScreen::DrawBarGauge(double p, int x, int y, int w, int h, int iBarCol, int iBarRow, int iBGCol,
                              int iBGRow, bool bVertical, double fLowMark, double fHighMark, bool bSigned,
                              IDirect3DSurface9* pSurface, int iDevice) {
  p = Limit(p, bSigned ? -100.0 : 0.0, 100.0);
  if (iDevice < 0 || iDevice >= 16) return;
  CSurfaceOf palette(m_apPaletteTexture[iDevice]);
  if (!palette.Get() || !pSurface) return;
  // Bar length in pixels. With w 100 and p 25, a is 25, so the bar covers x to x+25 and the
  // background covers x+25 to x+100.
  const int a = Round(w / 100.0 * p), b = Round(h / 100.0 * p);
  const bool bPositive = !bSigned || p >= 0.0;
  // Colours are 4 x 4 tiles of the palette texture, addressed by column and row.
  const RECT rcBar{4 * iBarCol, 4 * iBarRow, 4 * iBarCol + 4, 4 * iBarRow + 4};
  const RECT rcBG{4 * iBGCol, 4 * iBGRow, 4 * iBGCol + 4, 4 * iBGRow + 4};
  auto Copy = [&](const RECT& rcDest, const RECT& rcSrc) {
    CopyScreenRect(pSurface, rcDest, palette.Get(), rcSrc, D3DX_FILTER_POINT);
  };
  // An inverted rectangle (the negative bar) is the same area written the other way round.
  auto Norm = [](LONG l, LONG t, LONG r, LONG bt) {
    return RECT{std::min(l, r), std::min(t, bt), std::max(l, r), std::max(t, bt)};
  };
  if (!bVertical) {
    Copy(bPositive ? Norm(x, y, x + a, y + h) : Norm(x + a, y, x, y + h), rcBar);
    Copy(bPositive ? Norm(x + a, y, x + w, y + h) : Norm(x, y, x + w, y + h), rcBG);
    // A signed bar's zero is at x, and negative values grow left into x-w..x. At p -25 with w 100,
    // the bar covers x-25..x, and the rest of that left half and the positive half get the
    // background.
    if (bSigned) Copy(p >= 0.0 ? Norm(x - w, y, x, y + h) : Norm(x - w, y, x + a, y + h), rcBG);
  } else {
    // Vertical bars grow upward from y+h. A signed vertical bar grows negative values downward
    // into y+h..y+2h.
    Copy(bPositive ? Norm(x, y + h - b, x + w, y + h) : Norm(x, y + h, x + w, y + h - b), rcBar);
    Copy(bPositive ? Norm(x, y, x + w, y + h - b) : Norm(x, y, x + w, y + h), rcBG);
    if (bSigned)
      Copy(p >= 0.0 ? Norm(x, y + h, x + w, y + 2 * h) : Norm(x, y + h - b, x + w, y + 2 * h), rcBG);
  }
  const RECT rcLow{0, 12, 4, 16}, rcHigh{0, 20, 4, 24};
  for (int k = 0; k < 2; ++k) {
    const double m = k == 0 ? fLowMark : fHighMark;
    // Negative or NaN marks are not drawn.
    if (!(m >= 0.0)) continue;
    const int c = Round(w / 100.0 * m), d = Round(h / 100.0 * m);
    // A mark is 2 pixels across and overhangs the bar by 2 pixels on each side. With w 100 and a
    // low mark of 20, it covers x+19..x+21.
    const RECT rcMark = !bVertical ? RECT{x + c - 1, y - 2, x + c + 1, y + h + 2}
                                   : RECT{x - 2, y + h - d - 1, x + w + 2, y + h - d + 1};
    Copy(rcMark, k == 0 ? rcLow : rcHigh);
  }
}

void CERCScreen::DrawPointerGauge(double p, int x, int y, int w, int h, int iBarCol, int iBarRow, int iBGCol,
                                  int iBGRow, bool bVertical, IDirect3DSurface9* pSurface, int iDevice) {
  p = Limit(p, 0.0, 100.0);
  if (iDevice < 0 || iDevice >= 16) return;
  CSurfaceOf palette(m_apPaletteTexture[iDevice]);
  if (!palette.Get() || !pSurface) return;
  // Pointer gauges take a single pixel, the bottom-left one of each tile, stretched over the area.
  const RECT rcBG{4 * iBGCol, 4 * iBGRow + 3, 4 * iBGCol + 1, 4 * iBGRow + 4};
  const RECT rcBar{4 * iBarCol, 4 * iBarRow + 3, 4 * iBarCol + 1, 4 * iBarRow + 4};
  CopyScreenRect(pSurface, RECT{x, y, x + w, y + h}, palette.Get(), rcBG, D3DX_FILTER_POINT);
  RECT rcPointer;
  if (!bVertical) {
    // The pointer is 3 pixels wide and travels w-3 pixels, so at 100% it ends exactly at x+w. With
    // w 103 and p 50, it starts at x+50.
    const int e = Round((w - 3) / 100.0 * p);
    rcPointer = RECT{x + e, y, x + e + 3, y + h};
  } else {
    const int e = Round((h - 3) / 100.0 * p);
    rcPointer = RECT{x, y + h - 3 - e, x + w, y + h - e};
  }
  CopyScreenRect(pSurface, rcPointer, palette.Get(), rcBar, D3DX_FILTER_POINT);
}

// ---- Bitmap boxes ----

bool CERCScreen::SetBitmapBoxState(int j, int iState, bool bForce, std::vector<int>* pChanged) {
  std::lock_guard<std::recursive_mutex> lock(m_hBitmapBoxMutex);
  if (j < 0 || j >= int(m_vBitmapBoxes.size())) return false;
  SBitmapBox& b = m_vBitmapBoxes[j];
  // A forced call ignores iState and redraws the stored state, which is how RedrawBitmapBox works.
  // Otherwise an equal state does nothing and the old state is kept for moving parts.
  if (!bForce) {
    if (iState == b.m_iState) return false;
    b.m_iPrevState = b.m_iState;
    b.m_iState = iState;
  }
  // A box on a start/stop window records its state but is drawn only while that window is open.
  if (b.iBB_ButtonOnSSWNo >= 0 &&
      (m_iOpenStartStopWindow < 0 || m_iOpenStartStopWindow != b.iBB_ButtonOnSSWNo))
    return false;
  return DrawOnPanel(b.m_iPanel, [&](IDirect3DSurface9* pSurface, int) {
    DrawBitmapBox(j, b.m_iState, pSurface);
    AddChanged(pChanged, b.m_iPanel);
  });
}

void CERCScreen::DrawBitmapBox(int j, int iState, IDirect3DSurface9* pSurface) {
  std::lock_guard<std::recursive_mutex> lock(m_hBitmapBoxMutex);
  if (j < 0 || j >= int(m_vBitmapBoxes.size())) return;
  SBitmapBox& b = m_vBitmapBoxes[j];
  // Callers here pass the stored state, so this changes the state only when another caller passes
  // a new one.
  if (iState != b.m_iState) {
    b.m_iPrevState = b.m_iState;
    b.m_iState = iState;
  }
  if (!pSurface) return;
  // The frame and the offset come from the 2D engine and may be anything: worked out in 64 bits.
  const int64_t sx = b.iBB_SrcX, sy = b.iBB_SrcY, sw = b.iBB_SrcWidth, sh = b.iBB_SrcHeight;
  const int64_t dx = b.iBB_DestX, dy = b.iBB_DestY;
  if (b.iBB_IsMoveOrRotPar == 0) {
    const int64_t f = b.m_iState;
    // Frames lie side by side, or stacked when vertical, in the same surface they are copied onto.
    // With sx 0 and sw 20, frame 2 is taken from x 40 to 60.
    const RECT rcSrc = b.bBB_Vertical ? ScreenRect(sx, sy + f * sh, sx + sw, sy + (f + 1) * sh)
                                      : ScreenRect(sx + f * sw, sy, sx + (f + 1) * sw, sy + sh);
    CopyScreenRect(pSurface, ScreenRect(dx, dy, dx + sw, dy + sh), pSurface, rcSrc, D3DX_FILTER_POINT);
    return;
  }
  // A moving part: the background tile to the right of frame 0 erases it at its old offset, then
  // frame 0 is drawn at the new one. Without a full-travel value the part stays where it is.
  const double k = b.fBB_100PercentVal != 0.0 ? b.iBB_100PercentPix / b.fBB_100PercentVal : 0.0;
  const int64_t o = SaturatedInt(k * b.m_iPrevState / 100.0), n = SaturatedInt(k * b.m_iState / 100.0);
  auto Dest = [&](int64_t iOffset) {
    return b.bBB_Vertical ? ScreenRect(dx, dy + iOffset, dx + sw, dy + iOffset + sh)
                          : ScreenRect(dx + iOffset, dy, dx + iOffset + sw, dy + sh);
  };
  CopyScreenRect(pSurface, Dest(o), pSurface, ScreenRect(sx + sw, sy, sx + 2 * sw, sy + sh),
                 D3DX_FILTER_POINT);
  CopyScreenRect(pSurface, Dest(n), pSurface, ScreenRect(sx, sy, sx + sw, sy + sh), D3DX_FILTER_POINT);
}

int CERCScreen::IsMovingPart(int j) const {
  // An index outside the list counts as no moving part.
  return j >= 0 && j < int(m_vBitmapBoxes.size()) ? m_vBitmapBoxes[j].iBB_IsMoveOrRotPar : 0;
}

// ---- Text boxes ----

void CERCScreen::SetTextBoxColour(int j, int iColour) {
  std::lock_guard<std::recursive_mutex> lock(m_hTextBoxMutex);
  // Only stores the colour; UpdateTextBox compares it with m_iDrawnColour and redraws.
  if (j >= 0 && j < int(m_vTextBoxes.size())) m_vTextBoxes[j].m_iColour = iColour;
}

bool CERCScreen::UpdateTextBox(int j, double dValue, std::vector<int>* pChanged) {
  std::lock_guard<std::recursive_mutex> lock(m_hTextBoxMutex);
  if (j < 0 || j >= int(m_vTextBoxes.size())) return false;
  SScreenTextBox& t = m_vTextBoxes[j];
  bool bColourChanged = false;
  if (t.m_iDrawnColour != t.m_iColour) {
    t.m_iDrawnColour = t.m_iColour;
    bColourChanged = true;
  }
  // A colour change forces a redraw even when the value is the same.
  if (dValue == t.m_dLastValue && !bColourChanged) return false;
  t.m_dLastValue = dValue;
  std::string sText;
  // A refused format is reported once per box. sText still holds the format's plain text and is
  // drawn.
  if (!FormatScreenText(t.sSTB_Format, dValue, t.fSTB_Scale, sText) && !t.m_bFormatReported) {
    // A format from the scene description that printf could misread is shown as plain text.
    t.m_bFormatReported = true;
    const std::string sReport = std::string("ScreenTextBox '") + t.sSTB_Tolv2D_VarName + "': the format \"" +
                                t.sSTB_Format +
                                "\" does not take exactly one number (or one text in list mode); it is shown "
                                "as it stands.";
    MessageBoxA(nullptr, sReport.c_str(), "ERROR", MB_ICONWARNING);
  }
  // Leaves room for the terminator in the 4096-byte buffer.
  if (sText.size() > sizeof(t.m_szText) - 1) sText.resize(sizeof(t.m_szText) - 1);
  // A new value that formats to the same text draws nothing: with "%.1f", 1.01 and 1.02 both give
  // "1.0". The value is still stored.
  if (sText == t.m_szText && !bColourChanged) return false;
  std::memcpy(t.m_szText, sText.c_str(), sText.size() + 1);
  DrawScreenText(t.m_iPanel, t.m_szText, t.iSTB_X, t.iSTB_Y, t.iSTB_Width, t.m_iColour, t.m_iAlign,
                 t.iSTB_HeightReduce, t.iSTB_FontNo);
  AddChanged(pChanged, t.m_iPanel);
  return true;
}

void CERCScreen::DrawScreenText(int iPanel, const char* szText, int x, int y, int iWidth, int iColour,
                                int iAlign, int iHeightChange, int iFontNo) {
  // Font numbers 1 to LCD_FONT_SLOTS map to slots 0 upward of each device's fonts. Any other
  // number reports under index 0.
  const bool bSlot = iFontNo >= 1 && iFontNo <= LCD_FONT_SLOTS;
  DrawOnPanel(iPanel, [&](IDirect3DSurface9* pSurface, int d) {
    if (CLCDFont* pFont = bSlot ? m_apFont[d][iFontNo - 1] : nullptr) {
      pFont->DrawText(szText, x, y, iWidth, iColour, iAlign, pSurface, iHeightChange);
    } else if (!m_abFontReported[bSlot ? iFontNo : 0]) {
      // Once per screen and slot: a changing value would raise it every frame.
      m_abFontReported[bSlot ? iFontNo : 0] = true;
      MessageBoxA(nullptr, "LCDFont not found! \nPlaese check the ScreenTextBoxes iSTB_FontNo.", "ERROR",
                  MB_ICONWARNING);
    }
  });
}
