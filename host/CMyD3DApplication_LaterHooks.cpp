// CMyD3DApplication: operations and state of later host steps that the frame, input and rooms call; they do
// nothing yet.
#include "host/HostApplication.h"

bool g_bOptionsPageOpen = false;
bool g_bSetupPageOpen = false;
bool g_bAssessmentPageOpen = false;
int g_iUIScale = 1;
bool g_bRecording = false;

int CMyD3DApplication::ReloadConfigAndScene() { return 0; }

void CMyD3DApplication::UpdateSound() {}

void CMyD3DApplication::SlaveDataExchange(const char*) {}

void CMyD3DApplication::MasterDataExchange(const char*) {}

void CMyD3DApplication::RecordDataExchange(const char*) {}

void CMyD3DApplication::SetViewMarker(int, int, int, int, int, int) {}

void CMyD3DApplication::CreateMenuButtons() {}

void CMyD3DApplication::SetHoverMarker(int, int, int, int, int, int) {}

bool CMyD3DApplication::HitTestHoverMarker(bool, bool, float, int, int, int, int, int, int, int, int) {
  return false;
}

float CMyD3DApplication::ComputeViewScale() { return 0.0f; }

void CMyD3DApplication::SetProjection(float, float) {}

HRESULT CMyD3DApplication::PollJoystick(HWND) { return S_OK; }

void CMyD3DApplication::ReleaseDirectInput() {}

void CMyD3DApplication::AcquireJoystick() {}

void CMyD3DApplication::HandlePointerMessage(HWND, UINT, WPARAM, LPARAM) {}

int OnMapButton() { return 0; }

int OnPauseButton() { return 0; }

int OnIASButton() { return 0; }

bool GetMouseMessageSource() { return false; }
