// Tests of the device settings dialog, driven without blocking over fake adapters.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/PlatformDialogTestHooks.h"
#include "platform/Win32TestObservers.h"
#include "platform/Windows.h"
#include "framework/CD3DApplication.h"
#include "framework/CDeviceSettingsDialog.h"
#include "CFakeDirect3D.h"

namespace {

// Drives the modal device settings dialog step by step and checks both what its lists show and the
// settings it returns. Each test builds the application over a CFakeDirect3D whose adapters it
// describes, enumerates them and chooses initial settings (Choose). It then creates the dialog
// from those settings and hands Run a list of lambdas. Run installs a driver that calls one lambda
// each time the dialog goes idle, so each step sees the controls as the previous step's messages
// left them. Items and Selected read combo box text, and Pick and Click imitate the user by
// sending the notifications the controls would send.
std::vector<std::string> Items(HWND hDlg, int iId) {
  std::vector<std::string> items;
  const int iCount = static_cast<int>(SendMessageA(GetDlgItem(hDlg, iId), CB_GETCOUNT, 0, 0));
  for (int i = 0; i < iCount; ++i) {
    // Zero-initialised so that a failed CB_GETLBTEXT gives an empty string rather than stack
    // garbage.
    char szText[512] = "";
    SendMessageA(GetDlgItem(hDlg, iId), CB_GETLBTEXT, static_cast<WPARAM>(i),
                 reinterpret_cast<LPARAM>(szText));
    items.push_back(szText);
  }
  return items;
}

std::string Selected(HWND hDlg, int iId) {
  const LRESULT lIndex = SendMessageA(GetDlgItem(hDlg, iId), CB_GETCURSEL, 0, 0);
  // CB_GETCURSEL returns CB_ERR, a negative value, when nothing is selected; the empty string
  // stands for that, and tests check it with empty().
  if (lIndex < 0) return "";
  char szText[512] = "";
  SendMessageA(GetDlgItem(hDlg, iId), CB_GETLBTEXT, static_cast<WPARAM>(lIndex),
               reinterpret_cast<LPARAM>(szText));
  return szText;
}

// What the user does: picks the item of that text, and the list tells the dialog.
void Pick(HWND hDlg, int iId, const std::string& sText) {
  // A start index of -1 searches the whole list from the top, and only an item whose whole text
  // matches is found; the match ignores case.
  const LRESULT lIndex = SendMessageA(GetDlgItem(hDlg, iId), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                      reinterpret_cast<LPARAM>(sText.c_str()));
  // An ASSERT in a void helper returns only from Pick, not from the test, so a missing item ends
  // this step while later steps still run.
  ASSERT_GE(lIndex, 0) << sText;
  SendMessageA(GetDlgItem(hDlg, iId), CB_SETCURSEL, static_cast<WPARAM>(lIndex), 0);
  // CB_SETCURSEL sends no notification, so the CBN_SELCHANGE that a real choice would produce is
  // sent by hand for the dialog to react to.
  SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(iId, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(GetDlgItem(hDlg, iId)));
}

void Click(HWND hDlg, int iId) {
  // A real click on a radio button checks it before the notification arrives, so the pair is
  // updated first; other buttons only get the notification.
  if (iId == IDC_WINDOW || iId == IDC_FULLSCREEN) CheckRadioButton(hDlg, IDC_WINDOW, IDC_FULLSCREEN, iId);
  SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(iId, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(hDlg, iId)));
}

class DeviceSettingsDialog : public ::testing::Test {
 protected:
  // The application and its enumerator share one fresh fake, which TearDown releases.
  void Choose(std::vector<SFakeAdapter> adapters, bool bUsesDepthBuffer = true) {
    m_pD3D = new CFakeDirect3D(std::move(adapters));
    m_App.m_pD3D = m_pD3D;
    m_App.m_Enumerator.m_pD3D = m_pD3D;
    m_App.m_Enumerator.m_bUsesDepthBuffer = bUsesDepthBuffer;
    // Adapters must be enumerated before initial settings can be chosen from them.
    ASSERT_EQ(S_OK, m_App.m_Enumerator.BuildAdapterList());
    // Quality 0 gives D3DMULTISAMPLE_NONE in the initial settings, as the render quality cases in
    // DeviceSelectionTest show.
    m_App.m_HostConfig.iRenderQuality = 0;
    ASSERT_EQ(S_OK, m_App.ChooseInitialDeviceSettings());
  }
  // Runs the dialog; each time its queue is empty the next step runs, and after the last the
  // dialog is cancelled.
  INT_PTR Run(CDeviceSettingsDialog& dialog, std::vector<std::function<void(HWND)>> steps) {
    // The driver captures uStep and steps by reference; both outlive it because it is removed
    // before Run returns.
    size_t uStep = 0;
    PlatformSetDialogDriver([&](HWND hDlg) {
      if (uStep < steps.size())
        steps[uStep++](hDlg);
      else
        PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    // Blocks until a step, or the final cancel, posts IDOK or IDCANCEL; the result is that
    // command.
    const INT_PTR iResult = dialog.ShowModal(nullptr);
    // Removing the driver keeps a lambda that refers to this frame's locals from being called
    // after Run returns.
    PlatformSetDialogDriver(nullptr);
    return iResult;
  }
  void TearDown() override {
    // The adapter list is cleared and the application's pointer nulled before the fake's last
    // reference goes, so nothing is left pointing at the deleted object.
    m_App.m_Enumerator.ClearAdapterList();
    m_App.m_pD3D = nullptr;
    if (m_pD3D) m_pD3D->Release();
  }

  CD3DApplication m_App;
  CFakeDirect3D* m_pD3D = nullptr;
};

TEST_F(DeviceSettingsDialog, ListsTheAdaptersAndReturnsTheChosenSettings) {
  SFakeAdapter first, second;
  // The first adapter keeps the default 1280x1024 desktop as its only mode; the second has three
  // X8R8G8B8 modes.
  second.desktop = {1920, 1080, 60, D3DFMT_X8R8G8B8};
  second.modes = {
      {800, 600, 60, D3DFMT_X8R8G8B8}, {1920, 1080, 60, D3DFMT_X8R8G8B8}, {1920, 1080, 75, D3DFMT_X8R8G8B8}};
  Choose({first, second});
  CDeviceSettingsDialog dialog(&m_App.m_Enumerator, m_App.m_Settings);
  // Constructing the dialog registers it in the global pointer.
  EXPECT_EQ(&dialog, g_pDeviceSettingsDialog);

  const INT_PTR iResult = Run(
      dialog,
      {
          [](HWND hDlg) {
            // The first step checks the initial choice: D24X8 and pure hardware vertex processing
            // are what ChooseInitialDeviceSettings picks when the fake allows them.
            EXPECT_EQ((std::vector<std::string>{"Fake adapter 1", "Fake adapter 2"}),
                      Items(hDlg, IDC_ADAPTER_COMBO));
            EXPECT_EQ("Fake adapter 1", Selected(hDlg, IDC_ADAPTER_COMBO));
            EXPECT_EQ("D3DDEVTYPE_HAL", Selected(hDlg, IDC_DEVICE_COMBO));
            EXPECT_EQ(static_cast<UINT>(BST_CHECKED), IsDlgButtonChecked(hDlg, IDC_WINDOW));
            EXPECT_EQ("D3DFMT_X8R8G8B8", Selected(hDlg, IDC_BACKBUFFERFORMAT_COMBO));
            EXPECT_EQ("D3DFMT_D24X8", Selected(hDlg, IDC_DEPTHSTENCILBUFFERFORMAT_COMBO));
            EXPECT_EQ("PURE_HARDWARE_VP", Selected(hDlg, IDC_VERTEXPROCESSING_COMBO));
            EXPECT_EQ("D3DPRESENT_INTERVAL_IMMEDIATE", Selected(hDlg, IDC_PRESENTINTERVAL_COMBO));
            // The dialog refills the dependent lists in response to each Pick, so the next step
            // reads the refilled lists.
            Pick(hDlg, IDC_ADAPTER_COMBO, "Fake adapter 2");
          },
          [](HWND hDlg) { Click(hDlg, IDC_FULLSCREEN); },
          [](HWND hDlg) {
            // Full screen enables the resolution list, which windowed mode leaves disabled, as the
            // next test shows.
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(hDlg, IDC_RESOLUTION_COMBO)));
            // Sorted as text, as the list control sorts.
            EXPECT_EQ((std::vector<std::string>{"1920 by 1080", "800 by 600"}),
                      Items(hDlg, IDC_RESOLUTION_COMBO));
            Pick(hDlg, IDC_RESOLUTION_COMBO, "1920 by 1080");
          },
          [](HWND hDlg) {
            // Only the rates of 1920 by 1080 are listed; 800 by 600 adds none.
            EXPECT_EQ((std::vector<std::string>{"60 Hz", "75 Hz"}), Items(hDlg, IDC_REFRESHRATE_COMBO));
            Pick(hDlg, IDC_REFRESHRATE_COMBO, "75 Hz");
            Pick(hDlg, IDC_MULTISAMPLE_COMBO, "D3DMULTISAMPLE_4_SAMPLES");
          },
          [](HWND hDlg) {
            // The fake reports three quality levels for every type but NONE, so the list reads 0,
            // 1 and 2.
            EXPECT_EQ((std::vector<std::string>{"0", "1", "2"}), Items(hDlg, IDC_MULTISAMPLE_QUALITY_COMBO));
            Pick(hDlg, IDC_MULTISAMPLE_QUALITY_COMBO, "2");
            // Posting IDOK ends the dialog with OK before the driver would cancel it.
            PostMessageA(hDlg, WM_COMMAND, IDOK, 0);
          },
      });

  ASSERT_EQ(IDOK, iResult);
  const SMonitorDeviceSettings& s = dialog.GetSettings();
  EXPECT_FALSE(s.bWindowed);
  // The full-screen adapter is the second enumerated record, ordinal 1.
  EXPECT_EQ(m_App.m_Enumerator.m_apAdapters[1].get(), s.pFullscreenAdapter);
  EXPECT_EQ(1u, s.AdapterOrdinal(0));
  EXPECT_EQ(1920u, s.FullscreenDisplayMode.Width);
  EXPECT_EQ(1080u, s.FullscreenDisplayMode.Height);
  EXPECT_EQ(75u, s.FullscreenDisplayMode.RefreshRate);
  EXPECT_EQ(D3DMULTISAMPLE_4_SAMPLES, s.FullscreenMultisampleType);
  EXPECT_EQ(2u, s.dwFullscreenMultisampleQuality);
  // The application's own settings are a separate copy.
  EXPECT_TRUE(m_App.m_Settings.bWindowed);
}

TEST_F(DeviceSettingsDialog, WindowedShowsTheDesktopAsSingleDisabledItemsAndCancelKeepsNothing) {
  // A default adapter: its desktop, 1280x1024 at 60 Hz in X8R8G8B8, is its only mode.
  Choose({SFakeAdapter()});
  CDeviceSettingsDialog dialog(&m_App.m_Enumerator, m_App.m_Settings);
  const INT_PTR iResult =
      Run(dialog, {[](HWND hDlg) {
            EXPECT_EQ((std::vector<std::string>{"D3DFMT_X8R8G8B8"}), Items(hDlg, IDC_ADAPTERFORMAT_COMBO));
            EXPECT_EQ((std::vector<std::string>{"1280 by 1024"}), Items(hDlg, IDC_RESOLUTION_COMBO));
            EXPECT_EQ((std::vector<std::string>{"60 Hz"}), Items(hDlg, IDC_REFRESHRATE_COMBO));
            // While windowed, these lists hold only the desktop's value and are disabled, yet each
            // still has a selection.
            for (int iId : {IDC_ADAPTERFORMAT_COMBO, IDC_RESOLUTION_COMBO, IDC_REFRESHRATE_COMBO}) {
              EXPECT_FALSE(IsWindowEnabled(GetDlgItem(hDlg, iId))) << iId;
              EXPECT_FALSE(Selected(hDlg, iId).empty()) << iId;
            }
            // A change made before cancelling still gives IDCANCEL as the result.
            Pick(hDlg, IDC_BACKBUFFERFORMAT_COMBO, "D3DFMT_X8R8G8B8");
            PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
          }});
  EXPECT_EQ(IDCANCEL, iResult);
}

TEST_F(DeviceSettingsDialog, DeviceWithOnlyFullScreenCombinationsSelectsFullScreen) {
  SFakeAdapter adapter;
  // The fake then refuses every windowed CheckDeviceType, so this adapter has only full-screen
  // combinations.
  adapter.bWindowed = false;
  Choose({adapter});
  CDeviceSettingsDialog dialog(&m_App.m_Enumerator, m_App.m_Settings);
  Run(dialog, {[](HWND hDlg) {
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(hDlg, IDC_WINDOW)));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(hDlg, IDC_FULLSCREEN)));
        EXPECT_EQ(static_cast<UINT>(BST_CHECKED), IsDlgButtonChecked(hDlg, IDC_FULLSCREEN));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(hDlg, IDC_RESOLUTION_COMBO)));
      }});
}

TEST_F(DeviceSettingsDialog, MultisampleTypesThatConflictWithTheDepthFormatAreLeftOut) {
  SFakeAdapter adapter;
  // The fake fails CheckDeviceMultiSampleType for D24X8 with 4 samples, so enumeration records
  // that pair as a conflict.
  adapter.depthMultisampleConflicts = {{D3DFMT_D24X8, D3DMULTISAMPLE_4_SAMPLES}};
  Choose({adapter});
  // D24X8 is the initial depth format, so the conflict applies to the first listing.
  ASSERT_EQ(D3DFMT_D24X8, m_App.m_Settings.DepthStencilFormat(0));
  CDeviceSettingsDialog dialog(&m_App.m_Enumerator, m_App.m_Settings);
  Run(dialog, {[](HWND hDlg) {
                 EXPECT_EQ(
                     (std::vector<std::string>{"D3DMULTISAMPLE_NONE", "D3DMULTISAMPLE_2_SAMPLES",
                                               "D3DMULTISAMPLE_8_SAMPLES", "D3DMULTISAMPLE_16_SAMPLES"}),
                     Items(hDlg, IDC_MULTISAMPLE_COMBO));
                 // D16 has no conflict, so after this change all five types are listed again.
                 Pick(hDlg, IDC_DEPTHSTENCILBUFFERFORMAT_COMBO, "D3DFMT_D16");
               },
               [](HWND hDlg) { EXPECT_EQ(5u, Items(hDlg, IDC_MULTISAMPLE_COMBO).size()); }});
}

TEST_F(DeviceSettingsDialog, WithoutDepthBufferTheDepthListReadsNotUsed) {
  // Enumerates without depth buffers.
  Choose({SFakeAdapter()}, false);
  CDeviceSettingsDialog dialog(&m_App.m_Enumerator, m_App.m_Settings);
  Run(dialog, {[](HWND hDlg) {
        EXPECT_EQ((std::vector<std::string>{"(not used)"}), Items(hDlg, IDC_DEPTHSTENCILBUFFERFORMAT_COMBO));
        EXPECT_EQ("(not used)", Selected(hDlg, IDC_DEPTHSTENCILBUFFERFORMAT_COMBO));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(hDlg, IDC_DEPTHSTENCILBUFFERFORMAT_COMBO)));
        // Multisample types are still offered when no depth format can conflict with them.
        EXPECT_FALSE(Items(hDlg, IDC_MULTISAMPLE_COMBO).empty());
      }});
}

// Each name function returns a fixed unknown text for a value outside its list, such as 17 for a
// multisample type or 9 for vertex processing.
TEST(DeviceSettingsNames, TextsOfTheListedValues) {
  EXPECT_STREQ("D3DDEVTYPE_REF", DeviceTypeName(D3DDEVTYPE_REF));
  // NULLREF is a declared device type, yet it has no name here.
  EXPECT_STREQ("Unknown devType", DeviceTypeName(D3DDEVTYPE_NULLREF));
  EXPECT_STREQ("D3DMULTISAMPLE_NONMASKABLE", MultisampleTypeName(D3DMULTISAMPLE_NONMASKABLE));
  EXPECT_STREQ("D3DMULTISAMPLE_13_SAMPLES", MultisampleTypeName(D3DMULTISAMPLE_13_SAMPLES));
  EXPECT_STREQ("Unknown Multisample Type", MultisampleTypeName(static_cast<D3DMULTISAMPLE_TYPE>(17)));
  EXPECT_STREQ("MIXED_VP", VertexProcessingTypeName(MIXED_VP));
  EXPECT_STREQ("Unknown VertexProcessingType",
               VertexProcessingTypeName(static_cast<EVertexProcessingType>(9)));
  EXPECT_STREQ("D3DPRESENT_INTERVAL_FOUR", PresentIntervalName(D3DPRESENT_INTERVAL_FOUR));
  EXPECT_STREQ("D3DPRESENT_INTERVAL_IMMEDIATE", PresentIntervalName(D3DPRESENT_INTERVAL_IMMEDIATE));
  // The present-interval constants are single bit flags plus IMMEDIATE, so 3 matches none of them.
  EXPECT_STREQ("Unknown PresentInterval", PresentIntervalName(3));
}

}  // namespace
