// Tests of the monitor rules: the configured set-up clamped to the adapters of fake monitor lists,
// rendered monitors, device entries, the main window and the virtual slot order.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <vector>

#include "platform/PlatformTestHooks.h"
#include "framework/CD3DApplication.h"

namespace {

// Builds iCount monitors of 1280 by 1024 in one row, each starting where the previous one ends.
// For i = 2 the rectangle is {2560, 0, 3840, 1024}. Only the first monitor is marked primary.
std::vector<SFakeMonitor> SideBySide(int iCount) {
  std::vector<SFakeMonitor> monitors;
  for (int i = 0; i < iCount; ++i) {
    SFakeMonitor m;
    m.rcMonitor = {i * 1280, 0, (i + 1) * 1280, 1024};
    m.bPrimary = i == 0;
    monitors.push_back(m);
  }
  return monitors;
}

// The application with the Direct3D object over the fake monitors and its adapters listed.
class CMonitorApp : public CD3DApplication {
 public:
  // The fake monitors are set before Direct3DCreate9, so the adapter list built next follows them:
  // one adapter per monitor, as the test's first assertion requires. The enumerator is given the
  // same Direct3D pointer the application holds.
  explicit CMonitorApp(int iMonitors) {
    PlatformSetFakeMonitors(SideBySide(iMonitors));
    m_pD3D = Direct3DCreate9(D3D_SDK_VERSION);
    m_Enumerator.m_pD3D = m_pD3D;
    m_Enumerator.BuildAdapterList();
  }
  // Teardown runs in the reverse order of construction. The adapter list is cleared while the
  // Direct3D object it was built from is still held. The object is then released, and the fake
  // list is emptied so later tests start without monitors.
  ~CMonitorApp() override {
    m_Enumerator.ClearAdapterList();
    if (m_pD3D) m_pD3D->Release();
    PlatformSetFakeMonitors({});
  }
};

// One row of the table. It holds the adapter count and the configured values going into
// ClampMonitorSettings, then the values expected after it and the count RenderedMonitorCount must
// report.
struct SMonitorCase {
  int iAdapters;
  // Configured: count, set, 3D, swap, leave out the first monitor.
  int iCount;
  bool bSet, b3D, bSwap;
  int iDoNotUse1st;
  // After clamping, and the rendered monitors.
  int iCountAfter;
  bool bSetAfter, b3DAfter, bSwapAfter;
  int iDoNotUse1stAfter;
  int iRendered;
};

// gtest prints a parameter through this overload in failure messages. Only the input side of a
// case is written, e.g. "3 adapters, count 5 set swap".
void PrintTo(const SMonitorCase& c, std::ostream* out) {
  *out << c.iAdapters << " adapters, count " << c.iCount << (c.bSet ? " set" : "") << (c.b3D ? " 3D" : "")
       << (c.bSwap ? " swap" : "") << (c.iDoNotUse1st ? " without the first" : "");
}

class MonitorRules : public ::testing::TestWithParam<SMonitorCase> {};

TEST_P(MonitorRules, ClampMonitorSettingsFitsTheSetUpToTheAdapters) {
  const SMonitorCase& c = GetParam();
  CMonitorApp app(c.iAdapters);
  // Every expected value below assumes this many adapters. A fake list that produced a different
  // count would make the clamp results meaningless, so the test stops here.
  ASSERT_EQ(static_cast<size_t>(c.iAdapters), app.m_Enumerator.m_apAdapters.size());
  CHostConfig& config = app.m_HostConfig;
  config.iMultiMonitorsMaxCount = c.iCount;
  config.bMultiMonitorsSet = c.bSet;
  config.bMultiMonitor3D = c.b3D;
  config.bMultiMonitorsSwap = c.bSwap;
  config.iDoNotUse1stMonitor = c.iDoNotUse1st;

  // The configuration is changed in place, so each field is read back from the same object.
  app.ClampMonitorSettings();

  EXPECT_EQ(c.iCountAfter, config.iMultiMonitorsMaxCount);
  EXPECT_EQ(c.bSetAfter, config.bMultiMonitorsSet);
  EXPECT_EQ(c.b3DAfter, config.bMultiMonitor3D);
  EXPECT_EQ(c.bSwapAfter, config.bMultiMonitorsSwap);
  EXPECT_EQ(c.iDoNotUse1stAfter, config.iDoNotUse1stMonitor);
  EXPECT_EQ(c.iRendered, app.RenderedMonitorCount());
}

// Example of reading a row: {3, 5, true, false, true, 0, ...} has three adapters with five
// monitors configured, set on, 3D off and swap on. The count is cut to 3, set stays on, the swap
// is dropped because there are more than two slots, and 2 are rendered because the last slot is
// kept for 2D.
INSTANTIATE_TEST_SUITE_P(FakeMonitorLists, MonitorRules,
                         ::testing::Values(
                             // Without bMultiMonitorsSet one monitor is used, whatever the count.
                             SMonitorCase{3, 3, false, false, false, 0, 1, false, false, false, 0, 1},
                             SMonitorCase{3, 3, false, true, true, 0, 1, false, false, false, 0, 1},
                             // 3D on every monitor: both rendered, bMultiMonitorsSet reads off, no swap.
                             SMonitorCase{2, 2, true, true, true, 0, 2, false, true, false, 0, 2},
                             // The last monitor kept for 2D: two slots, one rendered, swap kept.
                             SMonitorCase{2, 2, true, false, true, 0, 2, true, false, true, 0, 1},
                             // More monitors configured than adapters; more than two slots drop the swap.
                             SMonitorCase{3, 5, true, false, true, 0, 3, true, false, false, 0, 2},
                             SMonitorCase{4, 3, true, false, false, 1, 3, true, false, false, 1, 2},
                             // One adapter: one slot, nothing of the multi-monitor set-up stays.
                             SMonitorCase{1, 2, true, true, true, 1, 1, false, false, false, 0, 1},
                             SMonitorCase{2, 1, true, false, false, 0, 1, false, false, false, 0, 1}));

// DeviceEntry maps a slot to its device entry. No adapters are needed because only the
// configuration is read.
TEST(MonitorSlots, SwapExchangesTheFirstTwoDeviceEntries) {
  CD3DApplication app;
  app.m_HostConfig.iMultiMonitorsMaxCount = 3;
  app.m_HostConfig.bMultiMonitorsSwap = false;
  EXPECT_EQ((std::vector<int>{0, 1, 2}),
            (std::vector<int>{app.DeviceEntry(0), app.DeviceEntry(1), app.DeviceEntry(2)}));
  app.m_HostConfig.iMultiMonitorsMaxCount = 2;
  // With two slots and the swap on, slots 0 and 1 trade entries.
  app.m_HostConfig.bMultiMonitorsSwap = true;
  EXPECT_EQ((std::vector<int>{1, 0}), (std::vector<int>{app.DeviceEntry(0), app.DeviceEntry(1)}));
  // With a single slot the swap flag is still on, yet slot 0 keeps entry 0.
  app.m_HostConfig.iMultiMonitorsMaxCount = 1;
  EXPECT_EQ(0, app.DeviceEntry(0));
}

// Only with bMultiMonitorsSet on and 3D off does the choice depend on the two flags. Each of the
// last two cases turns one of those conditions off and gets slot 0 even with bHideRight on.
TEST(MonitorSlots, MainWindowIsTheLastWhenExactlyOneOfHideRightExitAndSwapIsOn) {
  struct SCase {
    bool b3D, bSet, bHideRight, bSwap;
    int iExpected;
  };
  const SCase cases[] = {{false, true, false, false, 0}, {false, true, true, false, 1},
                         {false, true, false, true, 1},  {false, true, true, true, 0},
                         {true, true, true, false, 0},   {false, false, true, false, 0}};
  CD3DApplication app;
  // Two distinct made-up handles, so the result shows which slot GetMainWindow picked. They are
  // only compared.
  HWND aWindows[2] = {reinterpret_cast<HWND>(0x1000), reinterpret_cast<HWND>(0x2000)};
  app.m_ahMonitorWindow[0] = aWindows[0];
  app.m_ahMonitorWindow[1] = aWindows[1];
  app.m_HostConfig.iMultiMonitorsMaxCount = 2;
  for (const SCase& c : cases) {
    app.m_HostConfig.bMultiMonitor3D = c.b3D;
    app.m_HostConfig.bMultiMonitorsSet = c.bSet;
    app.m_HostConfig.bHideRightExitButton = c.bHideRight;
    app.m_HostConfig.bMultiMonitorsSwap = c.bSwap;
    // The four flags are streamed on failure so the failing row can be identified.
    EXPECT_EQ(aWindows[c.iExpected], app.GetMainWindow()) << c.b3D << c.bSet << c.bHideRight << c.bSwap;
  }
  // Empties both slots before the application is destroyed at the end of the test, so its end
  // finds no made-up handles.
  app.m_ahMonitorWindow[0] = app.m_ahMonitorWindow[1] = nullptr;
}

// The virtual operations keep their slot order; the destructor takes two entries under g++.
template <typename F>
size_t SlotOf(F f) {
  // In the Itanium C++ ABI a member-function pointer is two words: a pointer field and a
  // this-adjustment. For a virtual function the pointer field holds 1 plus the byte offset of its
  // vtable entry.
  static_assert(sizeof(F) == 2 * sizeof(void*), "Itanium member-function pointer");
  uintptr_t words[2];
  std::memcpy(words, &f, sizeof(words));
  // Undoes the ABI encoding. For slot 3 on a 64-bit build the field is 1 + 24 = 25, and (25 - 1) /
  // 8 = 3.
  return (words[0] - 1) / sizeof(void*);
}

// The virtual members must keep these exact indices. Adding, removing or reordering one shifts
// every later index and fails the checks that follow.
TEST(CD3DApplication, VirtualOperationsKeepTheirSlotOrder) {
  EXPECT_EQ(0u, SlotOf(&CD3DApplication::ApplyWindowStyle));
  EXPECT_EQ(1u, SlotOf(&CD3DApplication::UpdateFrameStats));
  EXPECT_EQ(2u, SlotOf(&CD3DApplication::CheckDeviceCaps));
  EXPECT_EQ(3u, SlotOf(&CD3DApplication::InitApplication));
  EXPECT_EQ(4u, SlotOf(&CD3DApplication::CreateDeviceObjects));
  EXPECT_EQ(5u, SlotOf(&CD3DApplication::LoadSimModules));
  EXPECT_EQ(6u, SlotOf(&CD3DApplication::ResetDeviceObjects));
  EXPECT_EQ(7u, SlotOf(&CD3DApplication::UpdateFrame));
  EXPECT_EQ(8u, SlotOf(&CD3DApplication::RenderFrame));
  EXPECT_EQ(9u, SlotOf(&CD3DApplication::ReleaseDeviceObjects));
  EXPECT_EQ(10u, SlotOf(&CD3DApplication::DestroyDeviceObjects));
  EXPECT_EQ(11u, SlotOf(&CD3DApplication::ShutdownApplication));
  EXPECT_EQ(12u, SlotOf(&CD3DApplication::SetRecording));
  EXPECT_EQ(13u, SlotOf(&CD3DApplication::IsPlaying));
  EXPECT_EQ(14u, SlotOf(&CD3DApplication::StartPlayback));
  EXPECT_EQ(15u, SlotOf(&CD3DApplication::LoadRecording));
  EXPECT_EQ(16u, SlotOf(&CD3DApplication::SetDataFolderName));
  EXPECT_EQ(17u, SlotOf(&CD3DApplication::GetRecorderStatus));
  EXPECT_EQ(18u, SlotOf(&CD3DApplication::DeleteRecord));
  EXPECT_EQ(19u, SlotOf(&CD3DApplication::CreateApplication));
  EXPECT_EQ(20u, SlotOf(&CD3DApplication::CreateApplicationWithout3D));
  EXPECT_EQ(21u, SlotOf(&CD3DApplication::RunMessageLoop));
  EXPECT_EQ(22u, SlotOf(&CD3DApplication::HandleWindowMessage));
  EXPECT_EQ(23u, SlotOf(&CD3DApplication::PauseRendering));
  // Slot 24, the destructor, takes entries 24 and 25.
  EXPECT_EQ(26u, SlotOf(&CD3DApplication::LoadSetup));
  EXPECT_EQ(27u, SlotOf(&CD3DApplication::SaveSetup));
  EXPECT_EQ(28u, SlotOf(&CD3DApplication::ReturnToSavedRoom));
}

}  // namespace
