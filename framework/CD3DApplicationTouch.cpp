// CD3DApplication: run-time binding of the touch and pointer functions, and the wrappers that call them.
#include "framework/CD3DApplication.h"

#include <cstring>

bool IsOsVersionAtLeast(int iMajor, int iMinor, int iServicePackMajor) {
  OSVERSIONINFOEXW info;
  std::memset(&info, 0, sizeof(info));
  info.dwOSVersionInfoSize = sizeof(info);
  info.dwMajorVersion = static_cast<DWORD>(iMajor);
  info.dwMinorVersion = static_cast<DWORD>(iMinor);
  info.wServicePackMajor = static_cast<WORD>(iServicePackMajor);
  ULONGLONG mask = 0;
  mask = VerSetConditionMask(mask, VER_MAJORVERSION, VER_GREATER_EQUAL);
  mask = VerSetConditionMask(mask, VER_MINORVERSION, VER_GREATER_EQUAL);
  mask = VerSetConditionMask(mask, VER_SERVICEPACKMAJOR, VER_GREATER_EQUAL);
  return VerifyVersionInfoW(&info, VER_MAJORVERSION | VER_MINORVERSION | VER_SERVICEPACKMAJOR, mask) != FALSE;
}

bool IsWindows7OrLater() { return IsOsVersionAtLeast(6, 1, 0); }

bool IsWindows8OrLater() { return IsOsVersionAtLeast(6, 2, 0); }

bool CD3DApplication::IsTouchWindows7Mode() const {
  const bool bAs7 = m_HostConfig.bTouchInWin8As7;
  return (IsWindows7OrLater() || bAs7) && (!IsWindows8OrLater() || bAs7);
}

bool CD3DApplication::IsTouchPointerMode() const {
  return IsWindows8OrLater() && !m_HostConfig.bTouchInWin8As7;
}

namespace {
template <typename T>
void Bind(T& pfn, HMODULE hModule, const char* szName) {
  pfn = reinterpret_cast<T>(GetProcAddress(hModule, szName));
}
}  // namespace

void CD3DApplication::BindTouchApi() {
  if (IsTouchWindows7Mode()) {
    m_hUser32 = LoadLibraryA("user32.dll");
    if (m_hUser32) {
      Bind(m_pfnGetTouchInputInfo, m_hUser32, "GetTouchInputInfo");
      Bind(m_pfnCloseTouchInputHandle, m_hUser32, "CloseTouchInputHandle");
      Bind(m_pfnRegisterTouchWindow, m_hUser32, "RegisterTouchWindow");
    }
  } else if (IsTouchPointerMode()) {
    m_hUser32 = LoadLibraryA("user32.dll");
    if (m_hUser32) {
      Bind(m_pfnGetPointerInfo, m_hUser32, "GetPointerInfo");
      Bind(m_pfnGetPointerFrameInfoHistory, m_hUser32, "GetPointerFrameInfoHistory");
    }
    m_hNinput = LoadLibraryA("Ninput.dll");
    if (m_hNinput) {
      Bind(m_pfnAddPointerInteractionContext, m_hNinput, "AddPointerInteractionContext");
      Bind(m_pfnCreateInteractionContext, m_hNinput, "CreateInteractionContext");
      Bind(m_pfnSetPropertyInteractionContext, m_hNinput, "SetPropertyInteractionContext");
      Bind(m_pfnDestroyInteractionContext, m_hNinput, "DestroyInteractionContext");
      Bind(m_pfnRemovePointerInteractionContext, m_hNinput, "RemovePointerInteractionContext");
      Bind(m_pfnProcessPointerFramesInteractionContext, m_hNinput, "ProcessPointerFramesInteractionContext");
      Bind(m_pfnSetInteractionConfigurationInteractionContext, m_hNinput,
           "SetInteractionConfigurationInteractionContext");
      Bind(m_pfnRegisterOutputCallbackInteractionContext, m_hNinput,
           "RegisterOutputCallbackInteractionContext");
    }
  }
}

// A wrapper whose function is not bound does nothing: FALSE for the functions that return a
// success flag, and a failure code (not S_OK) for the interaction-context functions, so that a
// caller never takes a call that did not happen for a success.

BOOL CD3DApplication::SafeGetPointerInfo(UINT32 pointerId, POINTER_INFO* pPointerInfo) {
  return m_pfnGetPointerInfo ? m_pfnGetPointerInfo(pointerId, pPointerInfo) : FALSE;
}

BOOL CD3DApplication::SafeGetPointerFrameInfoHistory(UINT32 pointerId, UINT32* pEntriesCount,
                                                     UINT32* pPointerCount, POINTER_INFO* pPointerInfo) {
  return m_pfnGetPointerFrameInfoHistory
             ? m_pfnGetPointerFrameInfoHistory(pointerId, pEntriesCount, pPointerCount, pPointerInfo)
             : FALSE;
}

HRESULT CD3DApplication::SafeAddPointerInteractionContext(HINTERACTIONCONTEXT hContext, UINT32 pointerId) {
  return m_pfnAddPointerInteractionContext ? m_pfnAddPointerInteractionContext(hContext, pointerId)
                                           : TOUCH_E_NOT_BOUND;
}

HRESULT CD3DApplication::SafeCreateInteractionContext(HINTERACTIONCONTEXT* phContext) {
  return m_pfnCreateInteractionContext ? m_pfnCreateInteractionContext(phContext) : TOUCH_E_NOT_BOUND;
}

HRESULT CD3DApplication::SafeSetPropertyInteractionContext(HINTERACTIONCONTEXT hContext,
                                                           INTERACTION_CONTEXT_PROPERTY property,
                                                           UINT32 value) {
  return m_pfnSetPropertyInteractionContext ? m_pfnSetPropertyInteractionContext(hContext, property, value)
                                            : TOUCH_E_NOT_BOUND;
}

HRESULT CD3DApplication::SafeDestroyInteractionContext(HINTERACTIONCONTEXT hContext) {
  return m_pfnDestroyInteractionContext ? m_pfnDestroyInteractionContext(hContext) : TOUCH_E_NOT_BOUND;
}

HRESULT CD3DApplication::SafeRemovePointerInteractionContext(HINTERACTIONCONTEXT hContext, UINT32 pointerId) {
  return m_pfnRemovePointerInteractionContext ? m_pfnRemovePointerInteractionContext(hContext, pointerId)
                                              : TOUCH_E_NOT_BOUND;
}

HRESULT CD3DApplication::SafeProcessPointerFramesInteractionContext(HINTERACTIONCONTEXT hContext,
                                                                    UINT32 entriesCount, UINT32 pointerCount,
                                                                    const POINTER_INFO* pPointerInfo) {
  return m_pfnProcessPointerFramesInteractionContext
             ? m_pfnProcessPointerFramesInteractionContext(hContext, entriesCount, pointerCount, pPointerInfo)
             : TOUCH_E_NOT_BOUND;
}

HRESULT CD3DApplication::SafeSetInteractionConfigurationInteractionContext(
    HINTERACTIONCONTEXT hContext, UINT32 configurationCount,
    const INTERACTION_CONTEXT_CONFIGURATION* pConfiguration) {
  return m_pfnSetInteractionConfigurationInteractionContext
             ? m_pfnSetInteractionConfigurationInteractionContext(hContext, configurationCount,
                                                                  pConfiguration)
             : TOUCH_E_NOT_BOUND;
}

HRESULT CD3DApplication::SafeRegisterOutputCallbackInteractionContext(
    HINTERACTIONCONTEXT hContext, INTERACTION_CONTEXT_OUTPUT_CALLBACK pfnCallback, void* pClientData) {
  return m_pfnRegisterOutputCallbackInteractionContext
             ? m_pfnRegisterOutputCallbackInteractionContext(hContext, pfnCallback, pClientData)
             : TOUCH_E_NOT_BOUND;
}

BOOL CD3DApplication::SafeGetTouchInputInfo(HTOUCHINPUT hTouchInput, UINT cInputs, PTOUCHINPUT pInputs,
                                            int cbSize) {
  return m_pfnGetTouchInputInfo ? m_pfnGetTouchInputInfo(hTouchInput, cInputs, pInputs, cbSize) : FALSE;
}

BOOL CD3DApplication::SafeCloseTouchInputHandle(HTOUCHINPUT hTouchInput) {
  return m_pfnCloseTouchInputHandle ? m_pfnCloseTouchInputHandle(hTouchInput) : FALSE;
}

BOOL CD3DApplication::SafeRegisterTouchWindow(HWND hWnd, ULONG ulFlags) {
  return m_pfnRegisterTouchWindow ? m_pfnRegisterTouchWindow(hWnd, ulFlags) : FALSE;
}
