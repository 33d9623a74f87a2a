// OnMenuButton: the host's command function of the map buttons.
#include "config/OnMenuButton.h"

#include <cstring>

#include "platform/Windows.h"
#include "framework/CD3DApplication.h"
#include "config/CMyD3DApplication.h"

int OnMenuButton(const char* szCommand, const char* /*szBoxView*/, bool /*bForray*/, bool /*bResetBoxes*/,
                 int /*iGroup*/, bool /*bKeepPushed*/) {
  CMyD3DApplication* pApp = dynamic_cast<CMyD3DApplication*>(g_pFrameworkApp);
  if (!szCommand || !pApp) return 0;
  if (std::strcmp(szCommand, "Assessment") == 0 || std::strcmp(szCommand, "Options") == 0 ||
      std::strcmp(szCommand, "Setup") == 0)
    return 0;
  if (std::strcmp(szCommand, "Exit") == 0) {
    if (pApp->m_hMainWindow) SendMessageA(pApp->m_hMainWindow, WM_COMMAND, IDM_EXIT, 0);
    return -1;
  }
  pApp->m_sCommand = szCommand;
  return 0;
}
