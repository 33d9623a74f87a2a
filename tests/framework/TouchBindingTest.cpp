// Tests of the run-time binding of the touch and pointer functions and of their wrappers.
#include <gtest/gtest.h>

#include "framework/CD3DApplication.h"

namespace {

// Every pair at or below 10.0 SP0 passes, including 6.3 SP5, because a lower major.minor version
// wins whatever its service pack. 10.0 SP1, 10.1 and 11.0 fail.
TEST(TouchBinding, SystemVersionIsWindows10) {
  struct SCase {
    int iMajor, iMinor, iServicePack;
    bool bExpected;
  };
  const SCase cases[] = {{6, 1, 0, true},   {6, 2, 0, true},   {10, 0, 0, true}, {6, 3, 5, true},
                         {10, 0, 1, false}, {10, 1, 0, false}, {11, 0, 0, false}};
  for (const SCase& c : cases)
    EXPECT_EQ(c.bExpected, IsOsVersionAtLeast(c.iMajor, c.iMinor, c.iServicePack))
        << c.iMajor << "." << c.iMinor << " SP" << c.iServicePack;
  EXPECT_TRUE(IsWindows7OrLater());
  EXPECT_TRUE(IsWindows8OrLater());
}

// Before BindTouchApi runs, no function pointer is bound. The BOOL wrappers return FALSE, the
// HRESULT wrappers return failure codes, and hContext is never written.
TEST(TouchBinding, UnboundWrappersDoNothingAndReportFailure) {
  CD3DApplication app;
  POINTER_INFO info;
  UINT32 entries = 0, pointers = 0;
  HINTERACTIONCONTEXT hContext = nullptr;
  TOUCHINPUT input;
  EXPECT_FALSE(app.SafeGetPointerInfo(2, &info));
  EXPECT_FALSE(app.SafeGetPointerFrameInfoHistory(2, &entries, &pointers, nullptr));
  EXPECT_FALSE(app.SafeGetTouchInputInfo(nullptr, 1, &input, sizeof(input)));
  EXPECT_FALSE(app.SafeCloseTouchInputHandle(nullptr));
  EXPECT_FALSE(app.SafeRegisterTouchWindow(nullptr, TWF_WANTPALM));
  // The interaction-context wrappers must not report a call that did not happen as success.
  EXPECT_TRUE(FAILED(app.SafeCreateInteractionContext(&hContext)));
  EXPECT_EQ(nullptr, hContext);
  EXPECT_TRUE(FAILED(app.SafeAddPointerInteractionContext(hContext, 2)));
  EXPECT_TRUE(FAILED(
      app.SafeSetPropertyInteractionContext(hContext, INTERACTION_CONTEXT_PROPERTY_FILTER_POINTERS, 1)));
  EXPECT_TRUE(FAILED(app.SafeSetInteractionConfigurationInteractionContext(hContext, 0, nullptr)));
  EXPECT_TRUE(FAILED(app.SafeRegisterOutputCallbackInteractionContext(hContext, nullptr, nullptr)));
  EXPECT_TRUE(FAILED(app.SafeProcessPointerFramesInteractionContext(hContext, 0, 0, nullptr)));
  EXPECT_TRUE(FAILED(app.SafeRemovePointerInteractionContext(hContext, 2)));
  EXPECT_TRUE(FAILED(app.SafeDestroyInteractionContext(hContext)));
}

// bTouchInWin8As7 selects the Windows 7 mode. Only user32 is loaded, and only its three
// touch-message functions are bound. The ninput library, the pointer functions and the
// interaction-context functions stay unset, so the pointer wrapper still fails after binding.
TEST(TouchBinding, Windows7ModeBindsOnlyTheTouchMessages) {
  CD3DApplication app;
  app.m_HostConfig.bTouchInWin8As7 = true;
  EXPECT_TRUE(app.IsTouchWindows7Mode());
  EXPECT_FALSE(app.IsTouchPointerMode());
  app.BindTouchApi();
  EXPECT_NE(nullptr, app.m_hUser32);
  EXPECT_EQ(nullptr, app.m_hNinput);
  EXPECT_NE(nullptr, app.m_pfnGetTouchInputInfo);
  EXPECT_NE(nullptr, app.m_pfnCloseTouchInputHandle);
  EXPECT_NE(nullptr, app.m_pfnRegisterTouchWindow);
  EXPECT_EQ(nullptr, app.m_pfnGetPointerInfo);
  EXPECT_EQ(nullptr, app.m_pfnCreateInteractionContext);
  POINTER_INFO info;
  EXPECT_FALSE(app.SafeGetPointerInfo(2, &info));
}

// With the flag off the pointer mode is used. Both libraries are loaded, and the pointer and
// interaction-context functions are bound while the touch-message ones stay null.
TEST(TouchBinding, PointerModeBindsPointerAndInteractionFunctions) {
  CD3DApplication app;
  app.m_HostConfig.bTouchInWin8As7 = false;
  EXPECT_FALSE(app.IsTouchWindows7Mode());
  EXPECT_TRUE(app.IsTouchPointerMode());
  app.BindTouchApi();
  EXPECT_NE(nullptr, app.m_hUser32);
  EXPECT_NE(nullptr, app.m_hNinput);
  EXPECT_NE(nullptr, app.m_pfnGetPointerInfo);
  EXPECT_NE(nullptr, app.m_pfnGetPointerFrameInfoHistory);
  EXPECT_NE(nullptr, app.m_pfnAddPointerInteractionContext);
  EXPECT_NE(nullptr, app.m_pfnCreateInteractionContext);
  EXPECT_NE(nullptr, app.m_pfnSetPropertyInteractionContext);
  EXPECT_NE(nullptr, app.m_pfnDestroyInteractionContext);
  EXPECT_NE(nullptr, app.m_pfnRemovePointerInteractionContext);
  EXPECT_NE(nullptr, app.m_pfnProcessPointerFramesInteractionContext);
  EXPECT_NE(nullptr, app.m_pfnSetInteractionConfigurationInteractionContext);
  EXPECT_NE(nullptr, app.m_pfnRegisterOutputCallbackInteractionContext);
  EXPECT_EQ(nullptr, app.m_pfnGetTouchInputInfo);
  EXPECT_EQ(nullptr, app.m_pfnRegisterTouchWindow);

  HINTERACTIONCONTEXT hContext = nullptr;
  // The context is created, configured and destroyed in this order through the bound functions,
  // and each step must return S_OK.
  ASSERT_EQ(S_OK, app.SafeCreateInteractionContext(&hContext));
  EXPECT_NE(nullptr, hContext);
  EXPECT_EQ(S_OK,
            app.SafeSetPropertyInteractionContext(hContext, INTERACTION_CONTEXT_PROPERTY_FILTER_POINTERS, 1));
  EXPECT_EQ(S_OK, app.SafeDestroyInteractionContext(hContext));
  // The touch-window registration stays unbound in this mode, so it fails here too.
  EXPECT_FALSE(app.SafeRegisterTouchWindow(nullptr, TWF_WANTPALM));
}

}  // namespace
