// CSimModuleHolder: the sound emitters of one module, driven from its 2D engine's states.
#include "host/CSimModuleHolder.h"

#include "host/HostApplication.h"

// Walks the application's whole emitter map each call and acts only on this module's emitters,
// reading its 2D engine's states and parameters by name; the module's own audio update runs
// whenever there is a module.
HRESULT CSimModuleHolder::UpdateSound(float fSeconds) {
  if (!m_pSimModule) return E_FAIL;
  CQtDataTable_Interface* pTable = m_pSimModule->m_pQDT;
  if (g_pApp && pTable && pTable->GetStatesCount() != 0) {
    for (const auto& entry : g_pApp->m_mapSoundEmitters) {
      const CSoundEmitterDescription& emitter = entry.second;
      if (emitter.m_sOwnerModuleName != m_sSerializableName) continue;
      if (!emitter.sQtDTStateVarName.empty())
        g_pApp->SetEmitterStatus(entry.first.c_str(), pTable->GS(emitter.sQtDTStateVarName.c_str()));
      // Without a pitch variable the scale alone is the input; a parameter of 2 with scale 0.5
      // gives 1.
      const float fInput = emitter.sQtDTPitchVarName.empty()
                               ? emitter.fQtDTPitchVarScale
                               : static_cast<float>(pTable->GP(emitter.sQtDTPitchVarName.c_str())) *
                                     emitter.fQtDTPitchVarScale;
      g_pApp->SetEmitterPitch(entry.first.c_str(), EmitterPitch(emitter, fInput));
    }
  }
  // The seconds are truncated, so a frame of 0.016 passes 0.
  return m_pSimModule->OnAudioUpdate(static_cast<int>(fSeconds));
}
