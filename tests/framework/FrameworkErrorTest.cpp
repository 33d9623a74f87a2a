// Tests of the framework's error boxes: texts, icons, and a single exit box per process.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "framework/CD3DApplication.h"
#include "tests/support/TestSupport.h"

namespace {

// SetUp sets the title that each box uses as its caption. It also takes any boxes recorded
// earlier, so each test sees only its own.
class FrameworkError : public ::testing::Test {
 protected:
  void SetUp() override {
    std::strcpy(m_App.m_HostConfig.sWindowTitle, "Engine Room");
    TakeRecordedBoxes();
  }
  CD3DApplication m_App;
};

TEST_F(FrameworkError, ShowsTheTextOfEachCodeWithTheWindowTitle) {
  struct SCase {
    HRESULT hr;
    const char* szStart;
  };
  const SCase cases[] = {
      {FWE_DIRECT3D_INIT_FAILED, "Could not initialize Direct3D. You may\nwant to check"},
      {FWE_NO_COMPATIBLE_DEVICES, "Could not find any compatible Direct3D\ndevices."},
      {FWE_NONZERO_REFERENCE_COUNT, "A D3D object has a non-zero reference\ncount"},
      {FWE_RESET_FAILED, "Could not reset the Direct3D device."},
      {FWE_REDUCED_REFERENCE_DEVICE, "Warning: Nothing will be rendered.\n"},
      {D3DERR_OUTOFVIDEOMEMORY, "Not enough video memory."},
      {E_OUTOFMEMORY, "Not enough memory."},
      {E_FAIL, "Generic application error. Enable\ndebug output for detailed information."},
  };
  // Each code, shown as a warning, is returned unchanged and makes exactly one box. Masking uType
  // with 0xF0 keeps only the icon bits of the MB_ flags.
  for (const SCase& c : cases) {
    EXPECT_EQ(c.hr, ShowFrameworkError(c.hr, ERR_ACTION_WARN));
    auto boxes = TakeRecordedBoxes();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(0u, boxes[0].sText.find(c.szStart)) << boxes[0].sText;
    EXPECT_EQ("Engine Room", boxes[0].sCaption);
    EXPECT_EQ(static_cast<UINT>(MB_ICONWARNING), boxes[0].uType & 0xF0);
  }
}

// The reference-rasterizer explanation follows the error's own text after a blank line.
TEST_F(FrameworkError, SwitchToReferenceExplainsTheSoftwareDevice) {
  ShowFrameworkError(E_FAIL, ERR_ACTION_SWITCH_TO_REF);
  auto boxes = TakeRecordedBoxes();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_NE(std::string::npos,
            boxes[0].sText.find("\n\nSwitching to the reference rasterizer,\na software device"));
}

TEST_F(FrameworkError, AfterAnExitBoxLaterErrorsPassSilently) {
  EXPECT_EQ(FWE_RESET_FAILED, ShowFrameworkError(FWE_RESET_FAILED, ERR_ACTION_EXIT));
  auto boxes = TakeRecordedBoxes();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ("Could not reset the Direct3D device.\n\nThis sample will now exit.", boxes[0].sText);
  EXPECT_EQ(static_cast<UINT>(MB_ICONERROR), boxes[0].uType & 0xF0);

  // Once an exit box has been shown, later calls still return their code but add no box, whether
  // they exit or warn.
  EXPECT_EQ(E_OUTOFMEMORY, ShowFrameworkError(E_OUTOFMEMORY, ERR_ACTION_EXIT));
  EXPECT_EQ(FWE_RESET_FAILED, ShowFrameworkError(FWE_RESET_FAILED, ERR_ACTION_WARN));
  EXPECT_TRUE(TakeRecordedBoxes().empty());
}

}  // namespace
