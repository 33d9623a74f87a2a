// The DirectInput-shaped joystick over SDL2, fed by SDL virtual joysticks: enumeration, axis ranges, buttons,
// the hat, acquisition, the constant-force effect and a controller pulled out.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/DInput8.h"

namespace {

// Counts the devices an enumeration reports and keeps the instance GUID of the first one only.
struct SFound {
  int iCount = 0;
  GUID guid{};
};

BOOL CountDevice(LPCDIDEVICEINSTANCEA pInstance, LPVOID pContext) {
  SFound& found = *static_cast<SFound*>(pContext);
  // The post-increment makes only the first device seen store its GUID; later devices just raise
  // the count, and returning DIENUM_CONTINUE lets the enumeration visit them all so the count
  // covers every match.
  if (found.iCount++ == 0) found.guid = pInstance->guidInstance;
  return DIENUM_CONTINUE;
}

// Tallies the device's objects by kind; pDevice must be set before EnumObjects, because the
// callback sets each axis range through it.
struct SObjects {
  int iAxes = 0, iButtons = 0, iPovs = 0, iActuators = 0;
  IDirectInputDevice8A* pDevice = nullptr;
};

// Counts actuators apart from the type test, so one object may count both as an actuator and as an
// axis. The axis bit is tested before POV and button, so an object carrying several of these bits
// counts only once, under the first that matches.
BOOL SetAxisRange(LPCDIDEVICEOBJECTINSTANCEA pObject, LPVOID pContext) {
  SObjects& objects = *static_cast<SObjects*>(pContext);
  if (pObject->dwFlags & DIDOI_FFACTUATOR) ++objects.iActuators;
  if (pObject->dwType & DIDFT_AXIS) {
    ++objects.iAxes;
    DIPROPRANGE range;
    range.diph.dwSize = sizeof(DIPROPRANGE);
    range.diph.dwHeaderSize = sizeof(DIPROPHEADER);
    range.diph.dwHow = DIPH_BYID;
    // With DIPH_BYID the object's own type word names it, so each axis gets the range -1000..1000.
    range.diph.dwObj = pObject->dwType;
    range.lMin = -1000;
    range.lMax = 1000;
    EXPECT_EQ(objects.pDevice->SetProperty(DIPROP_RANGE, &range.diph), DI_OK);
  } else if (pObject->dwType & DIDFT_POV) {
    ++objects.iPovs;
  } else if (pObject->dwType & DIDFT_PSHBUTTON) {
    ++objects.iButtons;
  }
  return DIENUM_CONTINUE;
}

// A plain joystick (no controller mapping) of 6 axes, 12 buttons and a hat, attached while the test runs.
class DirectInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    // A plain joystick with 6 axes, 12 buttons and 1 hat; a negative index means SDL refused it.
    m_iIndex = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 6, 12, 1);
    ASSERT_GE(m_iIndex, 0) << SDL_GetError();
    m_pVirtual = SDL_JoystickOpen(m_iIndex);
    ASSERT_NE(m_pVirtual, nullptr);
    ASSERT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8A,
                                 reinterpret_cast<void**>(&m_pDI), nullptr),
              DI_OK);
  }
  // Releases the device before the DirectInput object and closes the joystick before detaching it;
  // a test that already unplugged the joystick has cleared m_pVirtual and m_iIndex, so those steps
  // are skipped here.
  void TearDown() override {
    if (m_pDevice) m_pDevice->Release();
    if (m_pDI) m_pDI->Release();
    if (m_pVirtual) SDL_JoystickClose(m_pVirtual);
    if (m_iIndex >= 0) SDL_JoystickDetachVirtual(m_iIndex);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  }
  int m_iIndex = -1;
  SDL_Joystick* m_pVirtual = nullptr;
  IDirectInput8A* m_pDI = nullptr;
  IDirectInputDevice8A* m_pDevice = nullptr;
};

TEST_F(DirectInputTest, TheAttachedJoystickIsReadInTheRangesTheProgramSet) {
  SFound found;
  // Counts only attached game controllers, so the virtual joystick should be the one match.
  ASSERT_EQ(m_pDI->EnumDevices(DI8DEVCLASS_GAMECTRL, CountDevice, &found, DIEDFL_ATTACHEDONLY), DI_OK);
  ASSERT_EQ(found.iCount, 1);
  ASSERT_EQ(m_pDI->CreateDevice(found.guid, &m_pDevice, nullptr), DI_OK);
  // The DIJOYSTATE2 format is what lets GetDeviceState below fill a DIJOYSTATE2 record.
  ASSERT_EQ(m_pDevice->SetDataFormat(&c_dfDIJoystick2), DI_OK);
  EXPECT_EQ(m_pDevice->SetCooperativeLevel(nullptr, DISCL_EXCLUSIVE | DISCL_FOREGROUND), DI_OK);
  SObjects objects;
  objects.pDevice = m_pDevice;
  ASSERT_EQ(m_pDevice->EnumObjects(SetAxisRange, &objects, DIDFT_ALL), DI_OK);
  EXPECT_EQ(objects.iAxes, 6);
  EXPECT_EQ(objects.iButtons, 12);
  EXPECT_EQ(objects.iPovs, 1);
  EXPECT_EQ(objects.iActuators, 0);

  DIJOYSTATE2 state;
  // Before Acquire, both reading calls are expected to refuse with DIERR_NOTACQUIRED rather than
  // return data.
  EXPECT_EQ(m_pDevice->Poll(), DIERR_NOTACQUIRED);
  EXPECT_EQ(m_pDevice->GetDeviceState(sizeof(state), &state), DIERR_NOTACQUIRED);
  ASSERT_EQ(m_pDevice->Acquire(), DI_OK);

  // SDL's extremes map onto the range set above: -32768 reads as lMin -1000 in lX, 32767 as lMax
  // 1000 in lZ (axis 2), and 0 as the midpoint 0 in lRz (axis 5).
  SDL_JoystickSetVirtualAxis(m_pVirtual, 0, -32768);
  SDL_JoystickSetVirtualAxis(m_pVirtual, 2, 32767);
  SDL_JoystickSetVirtualAxis(m_pVirtual, 5, 0);
  // A pressed button reads as 0x80, the high bit, in its slot; button 5 stays 0.
  SDL_JoystickSetVirtualButton(m_pVirtual, 4, 1);
  // Right-up reads as 4500 hundredths of a degree clockwise from up; the second POV, which the
  // joystick lacks, reads 0xFFFFFFFF.
  SDL_JoystickSetVirtualHat(m_pVirtual, 0, SDL_HAT_RIGHTUP);
  ASSERT_EQ(m_pDevice->Poll(), DI_OK);
  ASSERT_EQ(m_pDevice->GetDeviceState(sizeof(state), &state), DI_OK);
  EXPECT_EQ(state.lX, -1000);
  EXPECT_EQ(state.lZ, 1000);
  EXPECT_EQ(state.lRz, 0);
  EXPECT_EQ(state.rgbButtons[4], 0x80);
  EXPECT_EQ(state.rgbButtons[5], 0);
  EXPECT_EQ(state.rgdwPOV[0], 4500u);
  EXPECT_EQ(state.rgdwPOV[1], 0xFFFFFFFFu);

  SDL_JoystickSetVirtualHat(m_pVirtual, 0, SDL_HAT_CENTERED);
  ASSERT_EQ(m_pDevice->Poll(), DI_OK);
  ASSERT_EQ(m_pDevice->GetDeviceState(sizeof(state), &state), DI_OK);
  // Only the low word is checked for the centred value.
  EXPECT_EQ(state.rgdwPOV[0] & 0xFFFF, 0xFFFFu);

  // Without a motor there is no constant force.
  DICONSTANTFORCE force = {0};
  DIEFFECT effect = {};
  effect.dwSize = sizeof(effect);
  effect.cbTypeSpecificParams = sizeof(force);
  effect.lpvTypeSpecificParams = &force;
  LPDIRECTINPUTEFFECT pEffect = nullptr;
  // The joystick has no actuator, so the effect is refused and the output pointer stays null.
  EXPECT_EQ(m_pDevice->CreateEffect(GUID_ConstantForce, &effect, &pEffect, nullptr), DIERR_UNSUPPORTED);
  EXPECT_EQ(pEffect, nullptr);

  // Pulled out: the poll and the read report the loss, and acquiring does not wait for it.
  SDL_JoystickClose(m_pVirtual);
  // Cleared so that TearDown neither closes nor detaches the joystick a second time.
  m_pVirtual = nullptr;
  SDL_JoystickDetachVirtual(m_iIndex);
  m_iIndex = -1;
  // After removal, Poll reports lost input and Acquire fails with DIERR_UNPLUGGED rather than
  // waiting for the device.
  EXPECT_EQ(m_pDevice->Poll(), DIERR_INPUTLOST);
  EXPECT_EQ(m_pDevice->Acquire(), DIERR_UNPLUGGED);
}

TEST_F(DirectInputTest, ARangeNeedsItsWholeRecordAndAnAxis) {
  SFound found;
  // The result goes unchecked; CreateDevice below fails if nothing was found.
  m_pDI->EnumDevices(DI8DEVCLASS_GAMECTRL, CountDevice, &found, DIEDFL_ATTACHEDONLY);
  ASSERT_EQ(m_pDI->CreateDevice(found.guid, &m_pDevice, nullptr), DI_OK);
  DIPROPRANGE range;
  range.diph.dwSize = sizeof(DIPROPRANGE);
  range.diph.dwHeaderSize = sizeof(DIPROPHEADER);
  range.diph.dwHow = DIPH_BYID;
  // A button has no range, so it is not found as a target.
  range.diph.dwObj = DIDFT_PSHBUTTON | DIDFT_MAKEINSTANCE(0);
  range.lMin = -1000;
  range.lMax = 1000;
  EXPECT_EQ(m_pDevice->SetProperty(DIPROP_RANGE, &range.diph), DIERR_OBJECTNOTFOUND);
  // Instance 9 is past the six axes.
  range.diph.dwObj = DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(9);
  EXPECT_EQ(m_pDevice->SetProperty(DIPROP_RANGE, &range.diph), DIERR_OBJECTNOTFOUND);
  range.diph.dwObj = DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(1);
  // A size smaller than the whole DIPROPRANGE record is refused even though the target is an axis.
  range.diph.dwSize = 20;
  EXPECT_EQ(m_pDevice->SetProperty(DIPROP_RANGE, &range.diph), DIERR_INVALIDPARAM);
  range.diph.dwSize = sizeof(DIPROPRANGE);
  // Equal bounds leave an empty range, which is refused.
  range.lMin = 5;
  range.lMax = 5;
  EXPECT_EQ(m_pDevice->SetProperty(DIPROP_RANGE, &range.diph), DIERR_INVALIDPARAM);
}

}  // namespace
