// CMyD3DApplication: touch and pen through pointer messages and interaction contexts, and the source of a
// mouse message.
#include <algorithm>
#include <new>
#include <vector>

#include "host/HostApplication.h"

namespace {

// Window timer of the end of a gesture; timer 0 is the joystick's.
const UINT_PTR kGestureTimerId = 2;

// Pointer frames asked for at most: a larger history is refused.
const UINT32 kMaxFrameRecords = 4096;

// Called by the interaction context with the cell registered for it, so the output reaches both
// the application and the cell with its target window; a null cell, application or output is
// dropped.
void InteractionOutputCallback(void* pClientData, const INTERACTION_CONTEXT_OUTPUT* pOutput) {
  auto* pCell = static_cast<CMyD3DApplication::SInteractionCell*>(pClientData);
  if (pCell && pCell->pApp && pOutput) pCell->pApp->HandleInteraction(pOutput, pCell);
}

}  // namespace

UINT_PTR GestureTimerId() { return kGestureTimerId; }

// True only when the top 24 bits of the extra info equal 0xFF515700 and bit 0x80 is also set; a
// value with those top bits but bit 0x80 clear gives false.
bool IsTouchMessageExtraInfo(LPARAM lExtraInfo) {
  const DWORD e = static_cast<DWORD>(lExtraInfo);
  return (e & 0xFFFFFF00) == 0xFF515700 && (e & 0x80) != 0;
}

// Reads the extra info of the message being handled, so the answer is meaningful only while a
// mouse message is processed.
bool GetMouseMessageSource() { return IsTouchMessageExtraInfo(GetMessageExtraInfo()); }

// Duplicates are not checked: a pointer added twice needs two removals.
void CMyD3DApplication::AddActivePointer(int iPointerId, HANDLE hSourceDevice) {
  m_lActivePointers.emplace_back(iPointerId, hSourceDevice);
}

// Erases only the first entry with that id; an unknown id changes nothing.
void CMyD3DApplication::RemoveActivePointer(int iPointerId) {
  auto it = std::find_if(m_lActivePointers.begin(), m_lActivePointers.end(),
                         [iPointerId](const std::pair<int, HANDLE>& p) { return p.first == iPointerId; });
  if (it != m_lActivePointers.end()) m_lActivePointers.erase(it);
}

bool CMyD3DApplication::IsActivePointer(int iPointerId) const {
  return std::any_of(m_lActivePointers.begin(), m_lActivePointers.end(),
                     [iPointerId](const std::pair<int, HANDLE>& p) { return p.first == iPointerId; });
}

// A new device gets the map size before insertion as its index, e.g. 0 for the first, and its own
// context; for a known device the emplace leaves the map unchanged, and the context call gets the
// last index, which already has a cell and so returns 1.
void CMyD3DApplication::RegisterPointerDevice(const POINTER_INFO* pInfo) {
  const int iNext = static_cast<int>(m_mapPointerDevices.size());
  m_mapPointerDevices.emplace(pInfo->sourceDevice, iNext);
  CreatePointerInteractionContext(static_cast<int>(m_mapPointerDevices.size()) - 1, pInfo->hwndTarget);
}

int CMyD3DApplication::FindPointerDeviceIndex(const POINTER_INFO* pInfo) const {
  auto it = m_mapPointerDevices.find(pInfo->sourceDevice);
  return it == m_mapPointerDevices.end() ? -1 : it->second;
}

// Returns -1 for a negative index, 1 when the index already has a cell, otherwise the HRESULT of
// the first failing setup call or of the last one; the cell is stored before setup, so a failed
// setup still leaves it in the vector.
int CMyD3DApplication::CreatePointerInteractionContext(int iIndex, HWND hTarget) {
  if (iIndex < 0) return -1;
  if (iIndex < static_cast<int>(m_vInteractionContexts.size())) return 1;
  auto* pCell = new SInteractionCell;
  pCell->hTarget = hTarget;
  pCell->pApp = this;
  // Indices skipped by the resize hold null, which ProcessPointerFrames checks for.
  m_vInteractionContexts.resize(static_cast<size_t>(iIndex) + 1, nullptr);
  m_vInteractionContexts[static_cast<size_t>(iIndex)] = pCell;

  HRESULT hr = SafeCreateInteractionContext(&pCell->hContext);
  // Each step runs only while every earlier one returned a non-negative HRESULT.
  if (hr >= 0)
    hr = SafeSetPropertyInteractionContext(pCell->hContext, INTERACTION_CONTEXT_PROPERTY_FILTER_POINTERS, 1);
  if (hr >= 0) {
    const INTERACTION_CONTEXT_CONFIGURATION aConfiguration[] = {
        {INTERACTION_ID_MANIPULATION, 0xFF},
        {INTERACTION_ID_TAP, INTERACTION_CONFIGURATION_FLAG_TAP},
        {INTERACTION_ID_SECONDARY_TAP, INTERACTION_CONFIGURATION_FLAG_SECONDARY_TAP},
        {INTERACTION_ID_HOLD, INTERACTION_CONFIGURATION_FLAG_HOLD}};
    hr = SafeSetInteractionConfigurationInteractionContext(pCell->hContext, 4, aConfiguration);
  }
  if (hr >= 0)
    hr = SafeRegisterOutputCallbackInteractionContext(pCell->hContext, InteractionOutputCallback, pCell);
  return hr;
}

void CMyD3DApplication::ProcessPointerFrames(WPARAM, const POINTER_INFO& info, int iIndex) {
  // Every pointer of a frame carries the whole frame: it is fed once.
  if (static_cast<int>(info.frameId) == m_iLastPointerFrameId) return;
  // The frame id is stored before the index and cell checks, so a frame refused below is not tried
  // again for its other pointers.
  m_iLastPointerFrameId = static_cast<int>(info.frameId);
  if (iIndex < 0 || iIndex >= static_cast<int>(m_vInteractionContexts.size())) return;
  SInteractionCell* pCell = m_vInteractionContexts[static_cast<size_t>(iIndex)];
  if (!pCell || !pCell->hContext) return;
  if (info.hwndTarget) pCell->hTarget = info.hwndTarget;

  UINT32 uEntries = 0, uPointers = 0;
  // This first call passes no buffer and only learns the entry and pointer counts.
  if (!SafeGetPointerFrameInfoHistory(info.pointerId, &uEntries, &uPointers, nullptr)) return;
  // Dividing instead of multiplying keeps the bound free of overflow: with 3 pointers, 4096 / 3 =
  // 1365 entries pass and 1366 are refused.
  if (uEntries == 0 || uPointers == 0 || uEntries > kMaxFrameRecords / uPointers) return;
  std::vector<POINTER_INFO> frames;
  try {
    // A failed allocation drops the frame instead of letting the exception leave the message
    // handler.
    frames.resize(static_cast<size_t>(uEntries) * uPointers);
  } catch (const std::bad_alloc&) {
    return;
  }
  // The second call fills the buffer with the history.
  if (SafeGetPointerFrameInfoHistory(info.pointerId, &uEntries, &uPointers, frames.data()))
    SafeProcessPointerFramesInteractionContext(pCell->hContext, uEntries, uPointers, frames.data());
}

void CMyD3DApplication::HandleInteraction(const INTERACTION_CONTEXT_OUTPUT* pOutput,
                                          SInteractionCell* pCell) {
  // Tap, secondary tap and hold outputs are configured but dropped here.
  if (pOutput->interactionId != INTERACTION_ID_MANIPULATION) return;
  HandleManipulation(pOutput->arguments.manipulation, pOutput->x, pOutput->y, pCell);
  // At the end of a manipulation the gesture timer starts on the first monitor window; SetTimer
  // with the same window and id replaces a timer already running, so it restarts.
  if ((pOutput->interactionFlags & INTERACTION_FLAG_END) && m_ahMonitorWindow[0])
    m_iGestureTimerId = SetTimer(m_ahMonitorWindow[0], kGestureTimerId, 210, nullptr);
}

void CMyD3DApplication::HandleManipulation(const INTERACTION_ARGUMENTS_MANIPULATION& manipulation, float x,
                                           float y, SInteractionCell* pCell) {
  // Screen coordinates become client coordinates of the target window, while the button message
  // below goes to the first monitor window.
  POINT pt = {static_cast<LONG>(x), static_cast<LONG>(y)};
  if (pCell && pCell->hTarget) ScreenToClient(pCell->hTarget, &pt);
  const float fScale = manipulation.delta.scale;
  // A scale of exactly 1 triggers nothing.
  if (fScale < 1.0f) {
    // Fingers moving together: back, as the right button goes back.
    OnRButtonDown();
  } else if (fScale > 1.0f && m_ahMonitorWindow[0]) {
    SendMessageA(m_ahMonitorWindow[0], WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
  }
}

void CMyD3DApplication::HandlePointerMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM) {
  const UINT32 uId = GET_POINTERID_WPARAM(wParam);
  POINTER_INFO info;
  if (!SafeGetPointerInfo(uId, &info)) return;
  // A pointer without a target window gets the window that received the message.
  if (!info.hwndTarget) info.hwndTarget = hWnd;
  const int iId = static_cast<int>(uId);
  switch (uMsg) {
    case WM_POINTERDOWN: {
      // Registration runs on every down and changes nothing for a known device; a failed add below
      // leaves the pointer inactive, so its updates and up are ignored.
      RegisterPointerDevice(&info);
      const int iIndex = FindPointerDeviceIndex(&info);
      SInteractionCell* pCell = m_vInteractionContexts[static_cast<size_t>(iIndex)];
      if (SafeAddPointerInteractionContext(pCell ? pCell->hContext : nullptr, uId) < 0) return;
      AddActivePointer(iId, info.sourceDevice);
      ProcessPointerFrames(wParam, info, FindPointerDeviceIndex(&info));
      break;
    }
    case WM_POINTERUPDATE:
      if (IsActivePointer(iId)) ProcessPointerFrames(wParam, info, FindPointerDeviceIndex(&info));
      break;
    case WM_POINTERUP: {
      if (!IsActivePointer(iId)) return;
      const int iIndex = FindPointerDeviceIndex(&info);
      ProcessPointerFrames(wParam, info, iIndex);
      SInteractionCell* pCell = iIndex >= 0 && iIndex < static_cast<int>(m_vInteractionContexts.size())
                                    ? m_vInteractionContexts[iIndex]
                                    : nullptr;
      // The pointer stays active if removal from the context fails.
      if (SafeRemovePointerInteractionContext(pCell ? pCell->hContext : nullptr, uId) >= 0)
        RemoveActivePointer(iId);
      break;
    }
    default:
      break;
  }
}

void CMyD3DApplication::DestroyInteractionContexts() {
  // With the map emptied, the next device registered gets index 0 again and a new cell.
  m_mapPointerDevices.clear();
  for (SInteractionCell*& pCell : m_vInteractionContexts) {
    if (pCell && pCell->hContext) SafeDestroyInteractionContext(pCell->hContext);
    delete pCell;
    pCell = nullptr;
  }
  m_vInteractionContexts.clear();
}
