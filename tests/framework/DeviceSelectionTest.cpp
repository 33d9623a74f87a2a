// Tests of the device enumeration and of the initial device settings chosen from fake adapters.
#include <gtest/gtest.h>

#include <vector>

#include "framework/CD3DApplication.h"
#include "CFakeDirect3D.h"

namespace {

// An application whose device check can refuse pure devices.
class CSelectionApp : public CD3DApplication {
 public:
  // Tests enumeration and the initial choice of device settings over fake adapters. Enumerate
  // builds the adapter list from a new CFakeDirect3D with depth buffers and the enumeration
  // confirm callback. Tests then call ChooseInitialDeviceSettings or the windowed and full-screen
  // pickers and read m_Settings. CSelectionApp overrides CheckDeviceCaps so a test can make the
  // application refuse pure devices. Tests with several cases call TearDown themselves between
  // cases, because the fixture holds one application and one fake.
  HRESULT CheckDeviceCaps(const D3DCAPS9*, DWORD dwBehavior, D3DFORMAT) override {
    return (m_bRefusePure && (dwBehavior & D3DCREATE_PUREDEVICE)) ? E_FAIL : S_OK;
  }
  bool m_bRefusePure = false;
};

class DeviceSelection : public ::testing::Test {
 protected:
  void Enumerate(std::vector<SFakeAdapter> adapters) {
    m_pD3D = new CFakeDirect3D(std::move(adapters));
    m_App.m_pD3D = m_pD3D;
    m_App.m_Enumerator.m_pD3D = m_pD3D;
    // With this callback set, refusals from CheckDeviceCaps reach the enumerated vertex processing
    // types, as the second case of the vertex processing test shows.
    m_App.m_Enumerator.m_pfnConfirmDevice = ConfirmDeviceForEnumeration;
    m_App.m_Enumerator.m_bUsesDepthBuffer = true;
    ASSERT_EQ(S_OK, m_App.m_Enumerator.BuildAdapterList());
  }
  void TearDown() override {
    m_App.m_Enumerator.ClearAdapterList();
    m_App.m_pD3D = nullptr;
    if (m_pD3D) m_pD3D->Release();
    // Reset so that a second call, from gtest after a test's own call, cannot release the fake
    // twice.
    m_pD3D = nullptr;
  }
  // Returns the first combination of adapter 0 with the given windowed flag, searching the device
  // kinds in order, or nullptr if there is none; at(0) throws when no adapter was enumerated.
  const SFormatCombo* FindCombo(bool bWindowed) {
    for (auto& pKind : m_App.m_Enumerator.m_apAdapters.at(0)->apDeviceKinds)
      for (auto& pCombo : pKind->apFormatCombos)
        if (pCombo->bWindowed == bWindowed) return pCombo.get();
    return nullptr;
  }

  CSelectionApp m_App;
  CFakeDirect3D* m_pD3D = nullptr;
};

TEST_F(DeviceSelection, KeepsModesOfAtLeast640x480SortedBySize) {
  SFakeAdapter adapter;
  // Sizes are given unsorted and include 320x200 and 640x400, both below 640x480.
  for (auto size :
       {std::make_pair(800u, 600u), {640u, 480u}, {320u, 200u}, {1280u, 1024u}, {1024u, 768u}, {640u, 400u}})
    adapter.modes.push_back({size.first, size.second, 60, D3DFMT_X8R8G8B8});
  Enumerate({adapter});

  std::vector<std::pair<UINT, UINT>> sizes;
  for (const D3DDISPLAYMODE& m : m_App.m_Enumerator.m_apAdapters.at(0)->aDisplayModes)
    sizes.emplace_back(m.Width, m.Height);
  // The two small modes are dropped and the rest sorted ascending by size.
  EXPECT_EQ((std::vector<std::pair<UINT, UINT>>{{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}}), sizes);
}

TEST_F(DeviceSelection, OffersVertexProcessingTheApplicationAccepts) {
  struct SCase {
    DWORD dwDevCaps;
    bool bRefusePure;
    std::vector<EVertexProcessingType> expected;
  };
  const SCase cases[] = {
      {D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_PUREDEVICE,
       false,
       {PURE_HARDWARE_VP, HARDWARE_VP, SOFTWARE_VP}},
      {D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_PUREDEVICE, true, {HARDWARE_VP, SOFTWARE_VP}},
      {D3DDEVCAPS_HWTRANSFORMANDLIGHT, false, {HARDWARE_VP, SOFTWARE_VP}},
      {0, false, {SOFTWARE_VP}},
  };
  for (const SCase& c : cases) {
    // Each case enumerates a fresh fake; m_bRefusePure is set before Enumerate because it takes
    // effect during enumeration.
    TearDown();
    m_App.m_bRefusePure = c.bRefusePure;
    SFakeAdapter adapter;
    adapter.dwDevCaps = c.dwDevCaps;
    Enumerate({adapter});
    ASSERT_NE(nullptr, FindCombo(true));
    EXPECT_EQ(c.expected, FindCombo(true)->aVertexProcessingTypes) << "caps " << c.dwDevCaps;
  }
}

TEST_F(DeviceSelection, WindowedCombinationsNeverWaitForSeveralRetraces) {
  SFakeAdapter adapter;
  adapter.dwPresentIntervals = D3DPRESENT_INTERVAL_IMMEDIATE | D3DPRESENT_INTERVAL_ONE |
                               D3DPRESENT_INTERVAL_TWO | D3DPRESENT_INTERVAL_FOUR;
  Enumerate({adapter});
  // Windowed: TWO and FOUR are dropped, and DEFAULT is added after IMMEDIATE although the fake
  // reports no bit for it.
  EXPECT_EQ((std::vector<DWORD>{D3DPRESENT_INTERVAL_IMMEDIATE, D3DPRESENT_INTERVAL_DEFAULT,
                                D3DPRESENT_INTERVAL_ONE}),
            FindCombo(true)->aPresentIntervals);
  EXPECT_EQ((std::vector<DWORD>{D3DPRESENT_INTERVAL_IMMEDIATE, D3DPRESENT_INTERVAL_DEFAULT,
                                D3DPRESENT_INTERVAL_ONE, D3DPRESENT_INTERVAL_TWO, D3DPRESENT_INTERVAL_FOUR}),
            FindCombo(false)->aPresentIntervals);
}

TEST_F(DeviceSelection, RecordsDepthFormatsThatCannotBeMultisampled) {
  SFakeAdapter adapter;
  adapter.depthMultisampleConflicts = {{D3DFMT_D24S8, D3DMULTISAMPLE_4_SAMPLES}};
  Enumerate({adapter});
  const SFormatCombo* pCombo = FindCombo(true);
  EXPECT_TRUE(pCombo->IsConflict(D3DFMT_D24S8, D3DMULTISAMPLE_4_SAMPLES));
  EXPECT_FALSE(pCombo->IsConflict(D3DFMT_D24X8, D3DMULTISAMPLE_4_SAMPLES));
  // A quality count is stored for each multisample type.
  EXPECT_EQ(pCombo->aMultisampleTypes.size(), pCombo->aMultisampleQualities.size());
}

TEST_F(DeviceSelection, RenderQualityPicksTheMultisampleTypeAndIsHeldWithinRange) {
  // Five multisample types: NONE, 2, 4, 8, 16 samples.
  const std::pair<int, D3DMULTISAMPLE_TYPE> cases[] = {
      {10, D3DMULTISAMPLE_16_SAMPLES},  {5, D3DMULTISAMPLE_4_SAMPLES},   {0, D3DMULTISAMPLE_NONE},
      {3, D3DMULTISAMPLE_2_SAMPLES},    {15, D3DMULTISAMPLE_16_SAMPLES}, {-3, D3DMULTISAMPLE_NONE},
      {1000, D3DMULTISAMPLE_16_SAMPLES}};
  // From the cases: 10 and above give 16 samples, 5 gives 4, 3 gives 2, and 0 or below gives NONE,
  // so out-of-range qualities are clamped rather than failing.
  Enumerate({SFakeAdapter()});
  for (const auto& c : cases) {
    m_App.m_HostConfig.iRenderQuality = c.first;
    ASSERT_EQ(S_OK, m_App.ChooseInitialDeviceSettings());
    EXPECT_EQ(c.second, m_App.m_Settings.MultisampleType(0)) << "iRenderQuality " << c.first;
  }
}

TEST_F(DeviceSelection, InitialSettingsAreWindowedOnTheDesktopOfEachAdapter) {
  SFakeAdapter first, second;
  // The second desktop differs, so each slot must take its own adapter's desktop.
  second.desktop = {1920, 1080, 75, D3DFMT_X8R8G8B8};
  Enumerate({first, second});
  ASSERT_EQ(S_OK, m_App.ChooseInitialDeviceSettings());

  const SMonitorDeviceSettings& s = m_App.m_Settings;
  EXPECT_TRUE(s.bWindowed);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(m_App.m_Enumerator.m_apAdapters[i].get(), s.AdapterRecord(i));
    EXPECT_EQ(static_cast<UINT>(i), s.AdapterOrdinal(i));
    EXPECT_EQ(D3DDEVTYPE_HAL, s.DevType(i));
    EXPECT_EQ(D3DFMT_X8R8G8B8, s.BackBufferFormat(i));
    EXPECT_EQ(D3DFMT_D24X8, s.DepthStencilFormat(i));
    EXPECT_EQ(PURE_HARDWARE_VP, s.VertexProcessingType(i));
  }
  EXPECT_EQ(1920u, s.DisplayMode(1).Width);
  EXPECT_EQ(75u, s.DisplayMode(1).RefreshRate);
  // Windowed presentation is immediate unless bMonitorSynchro is set, as a later test shows.
  EXPECT_EQ(D3DPRESENT_INTERVAL_IMMEDIATE, s.PresentInterval());
  EXPECT_EQ(0u, s.MultisampleQuality());
  // The full-screen half is chosen too: the first adapter's desktop mode.
  EXPECT_EQ(1280u, s.FullscreenDisplayMode.Width);
  // The full-screen interval is DEFAULT while the windowed one is IMMEDIATE.
  EXPECT_EQ(D3DPRESENT_INTERVAL_DEFAULT, s.dwFullscreenPresentInterval);
}

TEST_F(DeviceSelection, DepthFormatFallsBackToTheFirstWhenD24X8IsNotUsable) {
  SFakeAdapter adapter;
  adapter.bRejectD24X8 = true;
  // D24X8 is both rejected and absent, so D16, first in the list, is chosen.
  adapter.depthFormats = {D3DFMT_D16, D3DFMT_D24S8};
  Enumerate({adapter});
  ASSERT_EQ(S_OK, m_App.ChooseInitialDeviceSettings());
  EXPECT_EQ(D3DFMT_D16, m_App.m_Settings.DepthStencilFormat(0));
}

TEST_F(DeviceSelection, AnAdapterWithoutWindowedCombinationKeepsItsSlot) {
  SFakeAdapter first, second;
  second.bWindowed = false;
  Enumerate({first, second});
  // A marker mode in slot 1 shows that the slot is left untouched when its adapter has no windowed
  // combination.
  m_App.m_Settings.aWindowedDesktopMode[1] = {123, 45, 6, D3DFMT_R5G6B5};
  ASSERT_EQ(S_OK, m_App.ChooseInitialDeviceSettings());
  EXPECT_EQ(nullptr, m_App.m_Settings.apWindowedFormatCombo[1]);
  EXPECT_EQ(123u, m_App.m_Settings.aWindowedDesktopMode[1].Width);
  EXPECT_NE(nullptr, m_App.m_Settings.apWindowedFormatCombo[0]);
}

TEST_F(DeviceSelection, FullScreenIsChosenWhenAskedOrWhenNothingRunsWindowed) {
  struct SCase {
    bool bStartInFullscreen;
    bool bWindowedCombos;
    bool bExpectWindowed;
  };
  // Full screen is chosen when asked for, or when the only adapter has no windowed combination
  // even though windowed was wanted.
  for (const SCase& c : {SCase{false, true, true}, SCase{true, true, false}, SCase{false, false, false}}) {
    TearDown();
    SFakeAdapter adapter;
    adapter.bWindowed = c.bWindowedCombos;
    Enumerate({adapter});
    m_App.m_bStartInFullscreen = c.bStartInFullscreen;
    ASSERT_EQ(S_OK, m_App.ChooseInitialDeviceSettings());
    EXPECT_EQ(c.bExpectWindowed, m_App.m_Settings.bWindowed);
  }
}

TEST_F(DeviceSelection, MonitorSynchroWaitsForTheRetrace) {
  Enumerate({SFakeAdapter()});
  m_App.m_HostConfig.bMonitorSynchro = true;
  ASSERT_EQ(S_OK, m_App.ChooseInitialDeviceSettings());
  EXPECT_EQ(static_cast<DWORD>(D3DPRESENT_INTERVAL_ONE), m_App.m_Settings.PresentInterval());
}

TEST_F(DeviceSelection, FullScreenModeMatchesTheDesktopOrTakesTheBestRefreshRate) {
  SFakeAdapter adapter;
  adapter.desktop = {1024, 768, 85, D3DFMT_X8R8G8B8};
  adapter.modes = {{800, 600, 60, D3DFMT_X8R8G8B8},
                   {1024, 768, 60, D3DFMT_X8R8G8B8},
                   {1024, 768, 85, D3DFMT_X8R8G8B8},
                   {1280, 1024, 60, D3DFMT_X8R8G8B8}};
  Enumerate({adapter});
  // The 1024x768 desktop at 85 Hz exists as a mode, so it wins over 1024x768 at 60 Hz.
  ASSERT_TRUE(m_App.PickFullscreenDeviceSettings(false, false));
  EXPECT_EQ(1024u, m_App.m_Settings.FullscreenDisplayMode.Width);
  EXPECT_EQ(85u, m_App.m_Settings.FullscreenDisplayMode.RefreshRate);
}

TEST_F(DeviceSelection, NoUsableAdapterIsNoCompatibleDevice) {
  SFakeAdapter adapter;
  // With no device types every check fails, so the adapter is left out and no compatible device
  // remains.
  adapter.deviceTypes.clear();
  Enumerate({adapter});
  EXPECT_TRUE(m_App.m_Enumerator.m_apAdapters.empty());
  EXPECT_EQ(FWE_NO_COMPATIBLE_DEVICES, m_App.ChooseInitialDeviceSettings());
}

TEST_F(DeviceSelection, ReferenceDevicesAreFoundOnlyWhenRequired) {
  SFakeAdapter adapter;
  adapter.deviceTypes = {D3DDEVTYPE_HAL, D3DDEVTYPE_REF};
  Enumerate({adapter});
  // REF is chosen over HAL only when the picker's second flag is set.
  ASSERT_TRUE(m_App.PickWindowedDeviceSettings(false, false));
  EXPECT_EQ(D3DDEVTYPE_HAL, m_App.m_Settings.DevType(0));
  ASSERT_TRUE(m_App.PickWindowedDeviceSettings(false, true));
  EXPECT_EQ(D3DDEVTYPE_REF, m_App.m_Settings.DevType(0));
}

}  // namespace
