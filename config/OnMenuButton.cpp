// OnMenuButton: the command function of the map, navigation and page-list buttons.
#include "config/OnMenuButton.h"

PFN_SPRITEBUTTON_COMMAND g_pfnMenuButtonHandler = nullptr;

int OnMenuButton(const char* szCommand, const char* szBoxView, bool bForray, bool bResetBoxes, int iGroup,
                 bool bKeepPushed) {
  if (!g_pfnMenuButtonHandler) return 0;
  return g_pfnMenuButtonHandler(szCommand, szBoxView, bForray, bResetBoxes, iGroup, bKeepPushed);
}
