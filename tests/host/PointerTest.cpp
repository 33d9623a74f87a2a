// Touch and pen through pointer messages, with the pointer and interaction-context functions replaced by
// fakes that hand out synthetic pointer frames and manipulations.
#include <map>
#include <string>
#include <vector>

#include "HostFrameSupport.h"

namespace {

std::map<UINT32, POINTER_INFO> g_Pointers;  // the pointers the fake knows, by id
// Every create, add, remove, process and destroy call in order, which the tests compare whole.
std::vector<std::string> g_asCalls;
std::vector<INTERACTION_CONTEXT_OUTPUT> g_aOutputs;  // delivered by the next frame processing
std::map<HINTERACTIONCONTEXT, std::pair<INTERACTION_CONTEXT_OUTPUT_CALLBACK, void*>> g_Callbacks;
// FakeCreate raises this before using it as the handle, so contexts are numbered 1, 2, and so on,
// as Id prints them.
int g_iContexts = 0;

std::string Id(HINTERACTIONCONTEXT h) { return std::to_string(reinterpret_cast<intptr_t>(h)); }

BOOL FakeGetPointerInfo(UINT32 id, POINTER_INFO* pInfo) {
  // An unknown id returns FALSE and leaves pInfo untouched.
  auto it = g_Pointers.find(id);
  if (it == g_Pointers.end()) return FALSE;
  *pInfo = it->second;
  return TRUE;
}
// One entry: the pointers of the asked pointer's frame.
BOOL FakeGetPointerFrameInfoHistory(UINT32 id, UINT32* pEntries, UINT32* pPointers, POINTER_INFO* pInfo) {
  std::vector<POINTER_INFO> frame;
  // Gathers every known pointer that shares the asked pointer's frameId, in id order because
  // g_Pointers is a std::map.
  for (const auto& p : g_Pointers)
    if (p.second.frameId == g_Pointers[id].frameId) frame.push_back(p.second);
  *pEntries = 1;
  *pPointers = static_cast<UINT32>(frame.size());
  // A null pInfo only asks for the counts; otherwise the buffer must hold frame.size() entries.
  if (pInfo) std::copy(frame.begin(), frame.end(), pInfo);
  return TRUE;
}
HRESULT FakeCreate(HINTERACTIONCONTEXT* ph) {
  *ph = reinterpret_cast<HINTERACTIONCONTEXT>(static_cast<intptr_t>(++g_iContexts));
  g_asCalls.push_back("create " + Id(*ph));
  return S_OK;
}
HRESULT FakeSetProperty(HINTERACTIONCONTEXT, INTERACTION_CONTEXT_PROPERTY, UINT32) { return S_OK; }
HRESULT FakeConfigure(HINTERACTIONCONTEXT, UINT32, const INTERACTION_CONTEXT_CONFIGURATION*) { return S_OK; }
HRESULT FakeRegister(HINTERACTIONCONTEXT h, INTERACTION_CONTEXT_OUTPUT_CALLBACK pfn, void* pData) {
  g_Callbacks[h] = {pfn, pData};
  return S_OK;
}
HRESULT FakeAdd(HINTERACTIONCONTEXT h, UINT32 id) {
  g_asCalls.push_back("add " + Id(h) + " " + std::to_string(id));
  return S_OK;
}
HRESULT FakeRemove(HINTERACTIONCONTEXT h, UINT32 id) {
  g_asCalls.push_back("remove " + Id(h) + " " + std::to_string(id));
  return S_OK;
}
HRESULT FakeProcess(HINTERACTIONCONTEXT h, UINT32 uEntries, UINT32 uPointers, const POINTER_INFO* pInfo) {
  // Records the entry and pointer counts and the first pointer's frame, for example "process 1 1x1
  // frame 10".
  g_asCalls.push_back("process " + Id(h) + " " + std::to_string(uEntries) + "x" + std::to_string(uPointers) +
                      " frame " + std::to_string(pInfo[0].frameId));
  std::vector<INTERACTION_CONTEXT_OUTPUT> outputs;
  // Swapping empties the queue before the callbacks run, so each queued output reaches exactly one
  // processing.
  outputs.swap(g_aOutputs);
  // Calls the callback and data that FakeRegister stored for this handle.
  for (const INTERACTION_CONTEXT_OUTPUT& o : outputs) g_Callbacks[h].first(g_Callbacks[h].second, &o);
  return S_OK;
}
HRESULT FakeDestroy(HINTERACTIONCONTEXT h) {
  g_asCalls.push_back("destroy " + Id(h));
  return S_OK;
}

// Only the scale delta is set; x and y are screen points, so with the window at (300, 200) the
// point (350, 260) lies at client (50, 60).
INTERACTION_CONTEXT_OUTPUT Manipulation(float fScale, int iFlags, float x, float y) {
  INTERACTION_CONTEXT_OUTPUT o = {};
  o.interactionId = INTERACTION_ID_MANIPULATION;
  o.interactionFlags = static_cast<INTERACTION_FLAGS>(iFlags);
  o.inputType = PT_TOUCH;
  o.x = x;
  o.y = y;
  o.arguments.manipulation.delta.scale = fScale;
  return o;
}

class PointerTest : public CHostFrameTest {
 protected:
  void SetUp() override {
    CHostFrameTest::SetUp();
    // The fakes' state is global and would otherwise carry over between tests.
    g_Pointers.clear();
    g_asCalls.clear();
    g_aOutputs.clear();
    g_Callbacks.clear();
    g_iContexts = 0;
    CMyD3DApplication& a = *m_pApp;
    // Every pointer and interaction-context entry of the application is bound to a fake, so
    // HandlePointerMessage only reaches this file's code.
    a.m_pfnGetPointerInfo = FakeGetPointerInfo;
    a.m_pfnGetPointerFrameInfoHistory = FakeGetPointerFrameInfoHistory;
    a.m_pfnCreateInteractionContext = FakeCreate;
    a.m_pfnSetPropertyInteractionContext = FakeSetProperty;
    a.m_pfnSetInteractionConfigurationInteractionContext = FakeConfigure;
    a.m_pfnRegisterOutputCallbackInteractionContext = FakeRegister;
    a.m_pfnAddPointerInteractionContext = FakeAdd;
    a.m_pfnRemovePointerInteractionContext = FakeRemove;
    a.m_pfnProcessPointerFramesInteractionContext = FakeProcess;
    a.m_pfnDestroyInteractionContext = FakeDestroy;
    // Moves the window to (300, 200) so that the manipulation points have a known offset from
    // client coordinates.
    SetWindowPos(m_hMainWindow, nullptr, 300, 200, 200, 200, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // A pointer of that device in that frame, then its message.
  void Pointer(UINT uMsg, UINT32 id, int iDevice, UINT32 frameId) {
    POINTER_INFO& p = g_Pointers[id];
    // The record is rebuilt, so an earlier frame or device of the same id does not survive.
    p = POINTER_INFO();
    p.pointerType = PT_TOUCH;
    p.pointerId = id;
    p.frameId = frameId;
    // Devices 0 and 1 give the distinct handles 0x100 and 0x101; the second handle is what makes
    // the test open a second context.
    p.sourceDevice = reinterpret_cast<HANDLE>(static_cast<intptr_t>(0x100 + iDevice));
    p.hwndTarget = m_hMainWindow;
    m_pApp->HandlePointerMessage(m_hMainWindow, uMsg, id, 0);
  }
};

// Counts stay 1x1 because a pointer's frame changes only with its own message, so at each
// processing the sender is alone in its frame.
TEST_F(PointerTest, EachFrameIsFedOnceAndPointersLeaveTheirDevicesContextOnUp) {
  Pointer(WM_POINTERDOWN, 1, 0, 10);
  Pointer(WM_POINTERDOWN, 2, 0, 10);    // same frame: added, not fed again
  Pointer(WM_POINTERUPDATE, 1, 0, 11);  // the frame's first pointer feeds it
  Pointer(WM_POINTERUPDATE, 2, 0, 11);
  Pointer(WM_POINTERDOWN, 7, 1, 12);    // a second device: a context of its own
  Pointer(WM_POINTERUPDATE, 1, 0, 13);  // the first device keeps its context
  // Pointer 9 was never put down, so its up reaches no fake.
  Pointer(WM_POINTERUP, 9, 0, 14);      // not active: nothing
  Pointer(WM_POINTERUP, 1, 0, 15);
  Pointer(WM_POINTERUPDATE, 1, 0, 16);  // no longer active
  EXPECT_EQ(g_asCalls, (std::vector<std::string>{"create 1", "add 1 1", "process 1 1x1 frame 10", "add 1 2",
                                                 "process 1 1x1 frame 11", "create 2", "add 2 7",
                                                 "process 2 1x1 frame 12", "process 1 1x1 frame 13",
                                                 "process 1 1x1 frame 15", "remove 1 1"}));
  // Pointer 2 never got an up, so it is still active, while pointer 1 was removed at frame 15.
  EXPECT_TRUE(m_pApp->IsActivePointer(2));
  EXPECT_FALSE(m_pApp->IsActivePointer(1));
  g_asCalls.clear();
  m_pApp->DestroyInteractionContexts();
  // Both contexts are destroyed, in the order they were created.
  EXPECT_EQ(g_asCalls, (std::vector<std::string>{"destroy 1", "destroy 2"}));
}

TEST_F(PointerTest, PinchInGoesBackAndPinchOutClicksWithoutAnyBox) {
  // Called first so that the check at the end sees only the boxes from this test.
  TakeRecordedBoxes();
  Pointer(WM_POINTERDOWN, 1, 0, 1);
  // Fingers moving together, three frames: one step back each.
  for (UINT32 f = 2; f <= 4; ++f) {
    m_pApp->m_sCommand.clear();
    // A scale below 1 means the fingers moved together; each such frame asks for one step back.
    g_aOutputs = {Manipulation(0.9f, 0, 350, 260)};
    Pointer(WM_POINTERUPDATE, 1, 0, f);
    EXPECT_EQ(m_pApp->m_sCommand, "3DApp_OnRButtonDown") << f;
  }
  // Fingers moving apart: a left click at the point in the window's own coordinates; a scale of
  // exactly 1 does nothing.
  m_pApp->m_sCommand.clear();
  m_pApp->m_Messages.clear();
  // 1.2 produces the click at (350 - 300, 260 - 200) = (50, 60); the following 1.0 produces
  // nothing.
  g_aOutputs = {Manipulation(1.2f, 0, 350, 260), Manipulation(1.0f, 0, 360, 270)};
  Pointer(WM_POINTERUPDATE, 1, 0, 5);
  EXPECT_EQ(m_pApp->m_sCommand, "");
  std::vector<CFrameTestApp::SMessage> clicks;
  for (const CFrameTestApp::SMessage& m : m_pApp->m_Messages)
    if (m.uMsg == WM_LBUTTONDOWN) clicks.push_back(m);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].wParam, static_cast<WPARAM>(MK_LBUTTON));
  EXPECT_EQ(clicks[0].lParam, MAKELPARAM(50, 60));
  EXPECT_TRUE(TakeRecordedBoxes().empty());
}

TEST_F(PointerTest, TheEndOfAGestureArmsATimerOfItsOwn) {
  Pointer(WM_POINTERDOWN, 1, 0, 1);
  g_aOutputs = {Manipulation(0.9f, INTERACTION_FLAG_END, 350, 260)};
  Pointer(WM_POINTERUPDATE, 1, 0, 2);
  EXPECT_EQ(m_pApp->m_iGestureTimerId, GestureTimerId());
  EXPECT_NE(GestureTimerId(), 0u);
  // Its tick ends it; the joystick's timer 0 is left alone.
  EXPECT_TRUE(KillTimer(m_hMainWindow, GestureTimerId()));
}

TEST_F(PointerTest, UnboundPointerFunctionsStopEveryPointerMessage) {
  // Without GetPointerInfo, pointer messages are not handled at all: no context is created and no
  // pointer becomes active.
  m_pApp->m_pfnGetPointerInfo = nullptr;
  Pointer(WM_POINTERDOWN, 1, 0, 1);
  EXPECT_TRUE(g_asCalls.empty());
  EXPECT_FALSE(m_pApp->IsActivePointer(1));
}

TEST(MouseMessageSource, OnlyTouchSynthesisedMessagesCountAsTouch) {
  const struct {
    uint32_t uExtra;
    bool bTouch;
  } rows[] = {{0xFF515780, true},  {0xFF515781, true}, {0xFF515700, false},
              {0xFF51577F, false}, {0, false},         {0x12345680, false}};
  for (const auto& r : rows)
    EXPECT_EQ(IsTouchMessageExtraInfo(static_cast<LPARAM>(r.uExtra)), r.bTouch) << r.uExtra;
}

}  // namespace
