// CVostrel_Module: the per-frame exchange between the shared value table, the 2D engine and the scene.
#include "simmodule/CVostrel_Module.h"

#include <cstring>

#include "config/CMyD3DApplication.h"
#include "shared/CQtDataTable_Interface.h"
#include "shared/CSharedValue.h"
#include "scene/CMyUVObjectContainter.h"
#include "scene/CStringGajger.h"

namespace {

// Slots of the module's block.
enum {
  // Each slot is an offset from m_pSharedBlock. Slots 1 and 2 are one-shot requests that are
  // cleared once acted on, 3 to 8 are inputs pushed to the 2D engine, and 10 to 12 are outputs
  // rewritten each frame.
  SLOT_SHOW_IAS = 1,
  SLOT_CLOSE_IAS = 2,
  SLOT_MODE = 3,
  SLOT_POWER = 5,
  SLOT_OVERBOARD = 6,
  SLOT_BALLAST_PUMP_ON = 7,
  SLOT_WATER_IN = 8,
  SLOT_CLARIMAR = 10,
  SLOT_POWER_OUT = 11,
  SLOT_ALARM = 12,
};

// The opposite default to OnUnlessZero: an unset slot counts as off here.
bool IsSetAndNonZero(const CSharedValue& slot) {
  return slot.Type() != SHARED_VALUE_UNSET && slot.Value() != 0.0;
}
// On unless written as 0: an unset slot counts as on.
int OnUnlessZero(const CSharedValue& slot) {
  // For example, an unset slot gives 1, a slot written as 0 gives 0, and a slot written as 2.5
  // gives 1.
  return slot.Type() != SHARED_VALUE_UNSET && slot.Value() == 0.0 ? 0 : 1;
}

// Read-out i shows parameter i, so this order must match the indices of m_pStringGajger.
const char* const kReadoutParameters[VOSTREL_READOUT_COUNT] = {
    "p_FW_3way_TT", "p_FW_3way_pos", "p_SW_Cooler_TT", "p_SW_Pump_over_PT", "p_SW_Pump_PT", "p_SW_Temp",
};

}  // namespace

// Without a 2D engine the frame ends after the link update, and command posting, touch checks, the
// alarm light and read-outs all stop.
void CVostrel_Module::UpdateFrame(float fElapsedSeconds) {
  // What the stations sent is applied here, on the main thread, and what goes to them composed.
  UpdateLink();
  if (!m_pQDT) return;

  // The flag is set before the range check, so a block number that fails is not tried again and
  // the slot exchange is skipped on every later frame.
  if (!m_bSharedBlockLocated) {
    m_bSharedBlockLocated = true;
    // A block number outside the table has no slots.
    if (m_pSharedValues && m_i_gDT_ID >= 0 && m_i_gDT_ID < SHARED_VALUE_BLOCKS)
      m_pSharedBlock = m_pSharedValues + m_i_gDT_ID * SHARED_VALUES_PER_BLOCK;
  }

  if (CSharedValue* b = m_pSharedBlock) {
    m_pQDT->SS("sdll_mode", IsSetAndNonZero(b[SLOT_MODE]) ? 1 : 0, true, false, false, false);
    m_pQDT->SS("sdll_power", OnUnlessZero(b[SLOT_POWER]), true, false, false, false);
    m_pQDT->SS("sdll_overboard", OnUnlessZero(b[SLOT_OVERBOARD]), true, false, false, false);
    m_pQDT->SS("sdll_ballast_pump_on", OnUnlessZero(b[SLOT_BALLAST_PUMP_ON]), true, false, false, false);
    m_pQDT->SS("sdll_water_in", OnUnlessZero(b[SLOT_WATER_IN]), true, false, false, false);

    // The request slot is cleared before acting, so each nonzero write opens or closes the window
    // once.
    if (IsSetAndNonZero(b[SLOT_SHOW_IAS])) {
      b[SLOT_SHOW_IAS].SetBool(false);
      m_pQDT->ShowIAS();
    }
    if (IsSetAndNonZero(b[SLOT_CLOSE_IAS])) {
      b[SLOT_CLOSE_IAS].SetBool(false);
      m_pQDT->CloseIAS();
    }

    // The outputs are written on every frame, whether or not they changed.
    b[SLOT_CLARIMAR].SetInt(m_pQDT->GS("sdll_clarimar"));
    b[SLOT_POWER_OUT].Set(m_pQDT->GP("pdll_power"));
    b[SLOT_ALARM].SetInt(m_pQDT->GS("sCL_Alarm"));
  }

  // While a command is pending the host's window gets the command message, at most every 0.25 s.
  m_fCommandTimer += fElapsedSeconds;
  // The timer restarts whether or not anything is pending. With 0.1 s frames it reaches 0.3 on the
  // third frame, so a pending command is posted on every third frame.
  if (m_fCommandTimer > 0.25f) {
    m_fCommandTimer = 0.0f;
    if (m_pApp && (!m_pApp->m_sCommand.empty() || m_pApp->m_bStartReceivedScenarioPending ||
                   m_pApp->m_bLoadInstructorSetupPending))
      PostMessageA(m_pApp->m_ahMonitorWindow[0], WM_USER, HOST_COMMAND_MESSAGE, 0);
  }

  CheckTouchCommands(fElapsedSeconds);
  // The signal word is cleared on each frame before UpdateAlarmLight may set its bit, so the
  // light's bit drops as soon as the light is off.
  if (m_bStandAloneCBTModule && m_pApp) m_pApp->m_iSignalWord = 0;
  UpdateAlarmLight(fElapsedSeconds);

  for (int i = 0; i < VOSTREL_READOUT_COUNT; ++i)
    if (m_pStringGajger[i]) m_pStringGajger[i]->SetDestValue(m_pQDT->GP(kReadoutParameters[i]));
  for (CStringGajger* pReadout : m_pStringGajger)
    if (pReadout) pReadout->Update(fElapsedSeconds, m_pTransformObjects);
}

void CVostrel_Module::CheckTouchCommands(float) {
  if (!m_pApp) return;
  if (m_pUVObjects && m_pUVObjects->IsButtonReleased("ECR_Touch"))
    m_pApp->m_sCommand = "IAS_Show";
  else if (m_pApp->m_sCommand == "2D_Window_Show")
    m_pApp->m_sCommand = "IAS_Show";
}

void CVostrel_Module::UpdateAlarmLight(float fElapsedSeconds) {
  m_dAlarmLightPhase += fElapsedSeconds;
  bool bEvaluate = false;
  // The phase starts at 0 with the window closed, so the first second is dark. With 0.05 s frames,
  // the frame where the phase reaches 1.0 and the next frame (phase 0.05) are evaluated, and at
  // 0.10 the window closes.
  if (m_dAlarmLightPhase >= 1.0) {
    m_bAlarmLightWindow = true;
    m_dAlarmLightPhase = 0.0;
    bEvaluate = true;
  } else if (m_dAlarmLightPhase >= 0.1) {
    m_bAlarmLightWindow = false;
  } else {
    bEvaluate = m_bAlarmLightWindow;
  }

  bool bOn = false;
  // Both conditions are required: the trainee must be in one of the two rooms and the engine's
  // sCL_Alarm state must be on.
  if (bEvaluate && m_pQDT && m_pQDT->IsAnyAlarmUnsilenced() && m_pApp) {
    const char* szRoom = m_pApp->m_szCurrentRoomName;
    if ((std::strcmp(szRoom, "ballast_sys") == 0 || std::strcmp(szRoom, "EG_Room") == 0) &&
        m_pQDT->IsOn("sCL_Alarm"))
      bOn = true;
  }
  // 16 is bit 4 of the signal word.
  if (m_bStandAloneCBTModule && m_pApp && bOn) m_pApp->m_iSignalWord |= 16;
}
