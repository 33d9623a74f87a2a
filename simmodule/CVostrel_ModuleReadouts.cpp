// CVostrel_Module: the texts of the module's numeric read-outs and their drawing.
#include "simmodule/CVostrel_Module.h"

#include <cstdio>

#include "platform/D3DXFont.h"

#include "scene/CStringGajger.h"

void FormatReadoutText(char* szOut, size_t nSize, double dValue, int iPrecision, const char* szUnit) {
  static const char* const kFormats[] = {"%.0f %s\n", "%.1f %s\n", "%.2f %s\n", "%.3f %s\n", "%.4f %s\n"};
  // With nSize of 0 not even the terminator fits, so szOut is left untouched.
  if (nSize == 0) return;
  szOut[0] = '\0';
  // An out-of-range precision leaves the empty text written above. snprintf truncates any text
  // that does not fit nSize.
  if (iPrecision < 0 || iPrecision > 4) return;
  std::snprintf(szOut, nSize, kFormats[iPrecision], dValue, szUnit ? szUnit : "");
}

// Skipped read-outs leave no gaps, so entries 0 to iCount-1 are filled. Read-outs with a screen x
// of -1 are skipped, and so are those marked hide-unless-all when bAll is false. For a value of
// 0.5, a scale of 100, precision 1 and unit "%", the text is "50.0 %" and a line break.
int CVostrel_Module::CollectReadoutTexts(int x, int y, bool bAll,
                                         SReadoutText aOut[VOSTREL_READOUT_COUNT]) const {
  int iCount = 0;
  for (const CStringGajger* pReadout : m_pStringGajger) {
    if (!pReadout || pReadout->m_iScreenX == -1) continue;
    if (pReadout->m_bHideUnlessAll && !bAll) continue;
    SReadoutText& out = aOut[iCount++];
    FormatReadoutText(out.szText, sizeof(out.szText), pReadout->m_fCurrValue * pReadout->m_fScale,
                      pReadout->m_iPrecision, pReadout->m_szUnit);
    out.rc.left = x + pReadout->m_iScreenX;
    out.rc.top = y + pReadout->m_iScreenY;
    // The box is a fixed 100 by 28 from the read-out's offset position.
    out.rc.right = out.rc.left + 100;
    out.rc.bottom = out.rc.top + 28;
  }
  return iCount;
}

void CVostrel_Module::RenderText(ID3DXFont* pFont, int x, int y, bool bAll) {
  if (!pFont) return;
  SReadoutText aTexts[VOSTREL_READOUT_COUNT];
  // Only the first iCount entries of aTexts are filled and drawn.
  const int iCount = CollectReadoutTexts(x, y, bAll, aTexts);
  // Opaque blue, from the top left of the rectangle, without word wrap.
  for (int i = 0; i < iCount; ++i)
    pFont->DrawTextA(nullptr, aTexts[i].szText, -1, &aTexts[i].rc, 0, 0xFF0000FF);
}
