// CMyD3DApplication: operations and state of later host steps that the frame, input and rooms call; they do
// nothing yet.
#include "host/HostApplication.h"

int CMyD3DApplication::ReloadConfigAndScene() { return 0; }

void CMyD3DApplication::UpdateSound() {}

HRESULT CMyD3DApplication::PollJoystick(HWND) { return S_OK; }

void CMyD3DApplication::ReleaseDirectInput() {}

void CMyD3DApplication::AcquireJoystick() {}

void CMyD3DApplication::HandlePointerMessage(HWND, UINT, WPARAM, LPARAM) {}

bool GetMouseMessageSource() { return false; }
