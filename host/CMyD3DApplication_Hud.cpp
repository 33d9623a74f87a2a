// CMyD3DApplication: the head-up texts (object hints, outlined texts, module read-outs, About text, developer
// overlay).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include <boost/format.hpp>

#include "platform/D3DXFont.h"
#include "framework/CFreeCamera.h"
#include "scene/CXfileEntity.h"
#include "framework/TextUtil.h"
#include "scene/CMyTransformObjectContainter.h"
#include "scene/CMyUVObjectContainter.h"
#include "scene/CRoom.h"
#include "scene/MyTransformObjectEnums.h"
#include "host/CSimModuleHolder.h"
#include "host/HostApplication.h"

namespace {

// The hint fade and the first line it belongs to; the developer overlay's object line and its age.
float g_fHintFadeTimer = 0.0f;
// Holds the first hint line that the fade timer belongs to; DrawHintBox restarts the fade whenever
// a different first line comes in.
char g_szHintFirstLine[260] = "";
// Advanced only on monitor 0's pass. When it passes 0.125 s the object line is rebuilt, so every
// monitor shows the same line and it refreshes about eight times a second.
float g_fDebugLineTimer = 0.0f;
// The cached developer object line, redrawn every frame between rebuilds and cut to 1023
// characters plus its terminator.
char g_szDebugObjectLine[1024] = "";

// Hint lines are measured by a fixed estimate, not by the font.
int HintTextWidth(const char* szText) { return static_cast<int>(std::strlen(szText) * 7.8); }

// Reads slot i of the back-buffer descriptions with no range check, so callers must pass a valid
// monitor slot.
LONG BackBufferWidth(const CMyD3DApplication& app, int i) {
  return static_cast<LONG>(app.m_aBackBufferDesc[i].Width);
}

}  // namespace

// Gathers one hint entry from room iRoom at column iEntry: the six hint lines, the object name
// from name slot iNameSlot, the joint name and the eight state texts.
CMyD3DApplication::SHintEntry CMyD3DApplication::HintEntryOf(int iRoom, int iEntry, int iNameSlot) {
  const CRoom& room = g_aRooms[iRoom];
  SHintEntry entry;
  for (int n = 0; n < 6; ++n) entry.aszLines[n] = room.sHintText[n][iEntry];
  entry.szObjectName = room.sObjectName[iNameSlot][iEntry];
  entry.szJointName = room.sObjectNameJ[iEntry];
  for (int s = 0; s < 8; ++s) entry.aszStateTexts[s] = room.sStateText[s][iEntry];
  return entry;
}

// Returns 0 when there is no main entity or the entry is not the clicked object, and -1 when a
// joint is named but its state is not found. Otherwise it returns 1, even when nothing is drawn
// because the object is hidden or on another monitor. The lines are copied into 260-byte buffers
// so a state suffix can be appended to them.
int CMyD3DApplication::ShowObjectHint(const SHintEntry& entry, float fElapsed, int x, int y, int iModule,
                                      int iMonitor) {
  if (!m_pMainEntity || std::strcmp(entry.szObjectName, m_szClickedObjectName) != 0) return 0;
  char aszLines[6][260];
  for (int n = 0; n < 6; ++n) CopyString(aszLines[n], entry.aszLines[n]);

  const char* szJoint = entry.szJointName;
  // An empty joint name, "NULL" or "-" means there is no joint, so the lines are shown without a
  // state suffix.
  if (szJoint[0] && std::strcmp(szJoint, "NULL") != 0 && std::strcmp(szJoint, "-") != 0) {
    CMyTransformObjectContainter* pObjects = m_pMainEntity->m_pTransformObjects;
    // A missing transform container counts the same as an unknown joint.
    const int s = pObjects ? pObjects->GetStateNo(szJoint, iModule) : MTO_STATE_NOT_FOUND;
    if (s == MTO_STATE_NOT_FOUND) return -1;
    // Only states 0 to 7 have texts; any other state gets an empty text and therefore no suffix.
    const char* szStateText = (s >= 0 && s <= 7) ? entry.aszStateTexts[s] : "";
    char szSuffix[320] = "";
    // An unused state shows the joint's value instead. For a 10-step dial, 3.46 gives "  (3.5)";
    // otherwise 0 gives "  (closed)" and 42.4 gives "  (42% open)".
    if (s == MTO_STATE_UNUSED) {
      const float v = pObjects->GetStateValue(szJoint, iModule);
      if (pObjects->GetTOType(szJoint, iModule) == MTO_TYPE_DIAL10)
        std::snprintf(szSuffix, sizeof(szSuffix), "  (%1.1f)", v);
      else if (v == 0.0f)
        std::snprintf(szSuffix, sizeof(szSuffix), "  (closed)");
      else
        std::snprintf(szSuffix, sizeof(szSuffix), "  (%1.0f%% open)", v);
    } else if (szStateText[0]) {
      std::snprintf(szSuffix, sizeof(szSuffix), "  (%s)", szStateText);
    }
    int iLine = 5;
    while (iLine > 0 && !aszLines[iLine][0]) --iLine;
    const size_t uUsed = std::strlen(aszLines[iLine]);
    // The room left is 259 minus the used length, so the suffix is cut rather than overflowing.
    // With 250 characters used, only 9 suffix characters fit.
    std::strncat(aszLines[iLine], szSuffix, sizeof(aszLines[iLine]) - 1 - uUsed);
  }

  // The box is drawn only on the monitor under the cursor, and never for an object the UV
  // container reports as hidden.
  if (iMonitor == m_iCursorMonitor &&
      !(m_pMainEntity->m_pUVObjects && m_pMainEntity->m_pUVObjects->IsHidden(entry.szObjectName))) {
    const char* const apLines[6] = {aszLines[0], aszLines[1], aszLines[2],
                                    aszLines[3], aszLines[4], aszLines[5]};
    DrawHintBox(apLines, fElapsed, x, y, false, iMonitor);
  }
  return 1;
}

// A reset, or a null line array, only zeroes the fade timer.
void CMyD3DApplication::DrawHintBox(const char* const aszLines[6], float fElapsed, int x, int y, bool bReset,
                                    int iMonitor) {
  if (bReset || !aszLines) {
    g_fHintFadeTimer = 0.0f;
    return;
  }
  if (std::strcmp(aszLines[0], g_szHintFirstLine) != 0) {
    g_fHintFadeTimer = 0.0f;
    CopyString(g_szHintFirstLine, aszLines[0]);
  }
  g_fHintFadeTimer += fElapsed;
  // Nothing is drawn for the first 0.1 s, so briefly hovered objects do not flash a hint.
  if (g_fHintFadeTimer <= 0.1f) return;
  // The fade reaches full alpha 0.2 s after the delay. At a timer of 0.2 s the alpha is (0.1 * 255
  // * 5) = 127; at 0.3 s or later it is capped at 255.
  const int iAlpha = std::min(255, static_cast<int>((g_fHintFadeTimer - 0.1f) * 255.0f * 5.0f));
  // If any non-empty line would run past the right edge, every line flips to the left of x so the
  // box stays aligned.
  bool bLeft = false;
  for (int n = 0; n < 6; ++n)
    if (aszLines[n][0] && HintLineCrossesRightEdge(aszLines[n], x, iMonitor)) bLeft = true;
  // Lines sit 20 px apart. Empty lines are skipped inside DrawHintLine but still keep their slot.
  for (int n = 0; n < 6; ++n)
    DrawHintLine(aszLines[n], iAlpha, x, y, n * 20, bLeft, iMonitor, 255, 255, 255, 0);
}

bool CMyD3DApplication::HintLineCrossesRightEdge(const char* szText, int x, int iMonitor) {
  // An invalid monitor never flips the box left.
  if (iMonitor < 0 || iMonitor >= MAX_MONITOR_SLOTS) return false;
  // The width is estimated at 7.8 px per character. At x = 1800 on a 1920-wide buffer, a
  // 20-character line gives 1800 + 156 + 20 = 1976, which crosses the edge.
  return x + HintTextWidth(szText) + 20 > BackBufferWidth(*this, iMonitor);
}

void CMyD3DApplication::DrawHintLine(const char* szText, int iAlpha, int x, int y, int iLineOffset,
                                     bool bLeft, int iMonitor, int iRed, int iGreen, int iBlue,
                                     int iFontSet) {
  // Monitors beyond those rendered are drawn only when they are the cursor's monitor.
  const int iRendered = std::min(RenderedMonitorCount(), MAX_MONITOR_SLOTS);
  if ((iMonitor >= iRendered && iMonitor != m_iCursorMonitor) || iMonitor < 0 ||
      iMonitor >= MAX_MONITOR_SLOTS)
    return;
  ID3DXFont* pFont = FontOf(iFontSet, iMonitor);
  if (!pFont || !szText[0]) return;
  // A 30 px tall box starting 20 px right of the pointer and 8 px below it, reaching the buffer's
  // right edge. The left-side placement starts the text so that it ends about 5 px left of x, and
  // sits 10 px lower.
  RECT rc = {x + 20, y + iLineOffset + 8, BackBufferWidth(*this, iMonitor), y + iLineOffset + 38};
  if (bLeft) {
    rc.left = x - HintTextWidth(szText) + 15;
    rc.top = y + iLineOffset + 18;
  }
  // The shadow's alpha falls with the square of the text's.
  const double dShadow = iAlpha / 15.968718528747559;
  // The shadow alpha is (iAlpha / 15.97)^2. For example, iAlpha 128 gives 8.02 squared, which
  // truncates to 64, so the shadow fades in more slowly than the text.
  const D3DCOLOR shadow = (static_cast<D3DCOLOR>(static_cast<int>(dShadow * dShadow)) << 24) | 0x00404040;
  // Four dark-grey copies, offset one pixel diagonally, are drawn under the text.
  static const int kShadowOffsets[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (const auto& offset : kShadowOffsets) {
    RECT rcShadow = {rc.left + offset[0], rc.top + offset[1], rc.right + offset[0], rc.bottom + offset[1]};
    pFont->DrawTextA(nullptr, szText, -1, &rcShadow, 0, shadow);
  }
  pFont->DrawTextA(nullptr, szText, -1, &rc, 0, D3DCOLOR_ARGB(iAlpha, iRed, iGreen, iBlue));
}

// A null text draws nothing, but an empty one is still passed to the font.
void CMyD3DApplication::DrawOutlinedText(const char* szText, int iMonitor, RECT rc, DWORD dwFormat,
                                         D3DCOLOR colour, int iFontSet) {
  ID3DXFont* pFont = FontOf(iFontSet, iMonitor);
  if (!pFont || !szText) return;
  // Grey copies at the four corners of a 2 px square, with the text drawn at their centre (+1,
  // +1), give a one-pixel outline all round.
  static const int kOutlineOffsets[4][2] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  for (const auto& offset : kOutlineOffsets) {
    RECT rcOutline = {rc.left + offset[0], rc.top + offset[1], rc.right + offset[0], rc.bottom + offset[1]};
    pFont->DrawTextA(nullptr, szText, -1, &rcOutline, dwFormat, 0xFF5C5C5C);
  }
  RECT rcText = {rc.left + 1, rc.top + 1, rc.right + 1, rc.bottom + 1};
  pFont->DrawTextA(nullptr, szText, -1, &rcText, dwFormat, colour);
}

void CMyD3DApplication::RenderModuleTexts(int iMonitor, int x, int y, bool bAll, int iModule) {
  // An out-of-range module index draws nothing.
  if (iModule < 0 || iModule >= static_cast<int>(g_SimModuleHolders.size())) return;
  auto it = g_SimModuleHolders.begin();
  // Steps the iterator to the iModule-th holder, which then draws its text with font set 4.
  std::advance(it, iModule);
  (*it)->RenderText(FontOf(4, iMonitor), x, y, bAll);
}

void CMyD3DApplication::DrawAboutText(int iMonitor) {
  const CHostConfig& c = m_HostConfig;
  ID3DXFont* pFont = FontOf(3, iMonitor);
  if (!pFont) return;
  // The monitor count is clamped to the range 1 to MAX_MONITOR_SLOTS so the modulo below never
  // divides by zero.
  const int iCount = std::min(std::max(c.iMultiMonitorsMaxCount, 1), MAX_MONITOR_SLOTS);
  // With monitors swapped, the panel comes from the next monitor's window. With a count of 2,
  // monitor 1 uses monitor 0's size.
  const int iShown = (c.bMultiMonitorsSet && c.bMultiMonitorsSwap) ? (iMonitor + 1) % iCount : iMonitor;
  // The text lies on the About panel, which the menus lay out on the same window size.
  const int a = (MonitorWindowSize(*this, iShown).cy - 768) / 2 + 251;
  std::string sText = std::string(c.sSimNameOrStation) + " " + c.sSimulatorVersion;
  // The name and version are cut to 99 characters.
  if (sText.size() > 99) sText.resize(99);
  // For a window 1080 high, a = (1080 - 768) / 2 + 251 = 407, so the text is centred in rows 590
  // to 618 with 20 px side margins.
  RECT rc = {20, a + 183, BackBufferWidth(*this, iMonitor) - 20, a + 211};
  pFont->DrawTextA(nullptr, sText.c_str(), -1, &rc, DT_CENTER, 0xFF323232);
}

void CMyD3DApplication::DrawDebugInfo(int iMonitor) {
  ID3DXFont* pFont = FontOf(0, iMonitor);
  if (!pFont) return;
  const LONG lWidth = BackBufferWidth(*this, iMonitor) - 20;
  const LONG h = static_cast<LONG>(m_aBackBufferDesc[iMonitor].Height);
  // Each line is drawn in yellow over a black copy shifted one pixel down and right.
  auto Line = [&](const char* szText, LONG lTop, LONG lBottom) {
    RECT rcShadow = {3, lTop + 1, lWidth + 1, lBottom + 1};
    pFont->DrawTextA(nullptr, szText, -1, &rcShadow, 0, 0xFF000000);
    RECT rc = {2, lTop, lWidth, lBottom};
    pFont->DrawTextA(nullptr, szText, -1, &rc, 0, 0xFFFFFF00);
  };
  // Frame stats take the second row; device stats take the top row.
  Line(m_aszFrameStats[iMonitor], 20, 48);
  Line(m_aszDeviceStats[iMonitor], 2, 30);

  char szText[256];
  // Camera position and look lines sit at the bottom, only for monitors with a camera.
  if (CFreeCamera* pCamera = m_apCameras[iMonitor]) {
    const D3DXVECTOR3& p = pCamera->GetPosition();
    const D3DXVECTOR3& l = pCamera->GetLook();
    std::snprintf(szText, sizeof(szText), "Camera Pos: %3.5f %3.5f %3.5f  (RoomNo: %d)", p.x, p.y, p.z,
                  g_iCurrentRoom);
    Line(szText, h - 18, h);
    std::snprintf(szText, sizeof(szText), "Camera Look: %3.5f %3.5f %3.5f", l.x, l.y, l.z);
    Line(szText, h - 36, h - 18);
  }

  if (iMonitor == 0) g_fDebugLineTimer += m_fFrameElapsed;
  if (g_fDebugLineTimer > 0.125f) {
    g_fDebugLineTimer = 0.0f;
    int iState = MTO_STATE_NOT_FOUND;
    CMyTransformObjectContainter* pObjects = m_pMainEntity ? m_pMainEntity->m_pTransformObjects : nullptr;
    // A failed lookup is treated as not found.
    if (!pObjects ||
        !pObjects->GetStateByClickableName(m_szClickedObjectName, m_iClickedObjectModule, &iState))
      iState = MTO_STATE_NOT_FOUND;
    char szState[32];
    // State names are stored from MTO_STATE_NOT_FOUND upward, hence the offset. States outside
    // that range are printed as numbers.
    if (iState >= MTO_STATE_NOT_FOUND && iState <= MTO_STATE_10)
      CopyString(szState, g_aszMTOStateNames[iState - MTO_STATE_NOT_FOUND]);
    else
      std::snprintf(szState, sizeof(szState), "%d", iState);
    // When the hit face is 0, both texture coordinates are shown mirrored as 1 - u and 1 - v.
    const bool bNoFace = m_iClickHitFace == 0;
    // The whole line, cut to the debug line's length.
    const std::string sLine = boost::str(boost::format("%s (%f, %f, %d), %s (%s)") % m_szClickedObjectName %
                                         (bNoFace ? 1.0f - m_fClickHitU : m_fClickHitU) %
                                         (bNoFace ? 1.0f - m_fClickHitV : m_fClickHitV) % m_iClickHitFace %
                                         m_szClickedJointNames % szState);
    CopyStringCch(g_szDebugObjectLine, sLine.c_str(), sizeof(g_szDebugObjectLine));
  }
  // The object line sits just above the two camera lines.
  Line(g_szDebugObjectLine, h - 54, h - 36);
}
