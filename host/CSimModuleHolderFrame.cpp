// CSimModuleHolder: the per-frame exchange between a module's 2D engine and the 3D scene.
#include "host/CSimModuleHolder.h"

#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "platform/PathResolution.h"
#include "config/CommandLineSwitches.h"
#include "scene/CMyTransformObjectContainter.h"
#include "scene/CMyUVObjectContainter.h"
#include "host/HostApplication.h"
#include "host/InformationFiles.h"

namespace {

// Set at start: the first holder with a module that runs a frame writes the module
// information file (on request) and clears it.
bool g_bModuleInfoFilePending = true;

// The names of an object text: with ";" the non-empty pieces between separators, otherwise the
// whole text as one name.
std::vector<std::string> SplitObjectNames(const char* szText) {
  std::vector<std::string> names;
  if (!std::strchr(szText, ';')) {
    names.emplace_back(szText);
    return names;
  }
  std::string sName;
  for (const char* p = szText;; ++p) {
    if (*p == ';' || *p == '\0') {
      if (!sName.empty()) names.push_back(sName);
      sName.clear();
      if (*p == '\0') break;
    } else {
      sName += *p;
    }
  }
  return names;
}

// The names of a second-object text: split as an object text, except that every ";" at its
// very beginning first adds an empty name (so the lists can be aligned from their ends).
std::vector<std::string> SplitSecondObjectNames(const char* szText) {
  if (!std::strchr(szText, ';')) return {std::string(szText)};
  std::vector<std::string> names;
  const char* p = szText;
  for (; *p == ';'; ++p) names.emplace_back();
  std::vector<std::string> rest = SplitObjectNames(p);
  if (!std::strchr(p, ';') && rest.size() == 1 && rest[0].empty()) rest.clear();
  names.insert(names.end(), rest.begin(), rest.end());
  return names;
}

// A parameter value as a dipstick level: truncated towards zero, within the range of int.
int TruncateToInt(float fValue) {
  if (!(std::fabs(fValue) < 2147483520.0f)) return 0;
  return static_cast<int>(fValue);
}

}  // namespace

void CSimModuleHolder::WriteModuleInformationFile() {
  const CSimModule& m = *m_pSimModule;
  const char* szName = m_pfnGetSimModulePluginName ? m_pfnGetSimModulePluginName() : nullptr;
  std::ostringstream file;
  file << "SIMMODULE_NAME: " << (szName ? szName : "") << "\n"
       << "Serializable_Name: " << m.m_sSerializableName << "\n"
       << "SMD_File_Name: " << m.m_sSimModulesDllFileName << "\n"
       << "Tolvek2D_Qt_File_Name: " << m.m_sTolvek2DQtFileName << "\n"
       << "XLS_File_Name: " << m.m_sSimModule_QDTDescriptionsXlsFileName << "\n"
       << "Tolvek2D_Qt_Path: " << m.m_sTolvek2DQtPath << "\n"
       << "For_Tolvek3D: v" << FormatDouble(TOLVEK3D_VERSION) << "\n"
       << "\n"
       << "IMPORTS: \n"
       << m.m_sImports << "\n"
       << "EXPORTS: \n"
       << m.m_sExports;
  WriteInformationFile(m.m_sSimModulesDllFileName + " - Info.txt", file.str());
}

void CSimModuleHolder::UpdateFrame(float fSeconds) {
  if (!m_pSimModule) return;
  CSimModule& module = *m_pSimModule;

  if (g_bModuleInfoFilePending) {
    if (CommandLineAsksForInfo()) WriteModuleInformationFile();
    g_bModuleInfoFilePending = false;
  }

  CQtDataTable_Interface* pTable = module.m_pQDT;
  CMyTransformObjectContainter* pTransforms = module.m_pTransformObjects;
  CMyUVObjectContainter* pUVs = module.m_pUVObjects;
  if (pTable && pTable->GetStatesCount() != 0) {
    ApplyChangedStates(*pTable);
    ApplyChangedParameters(*pTable);
  }

  if (!g_bNo3D) {
    // The module steps once the scene is bound to the first device (the first transform object
    // has its joint frame), or, for module 0, when the diagram is forced on.
    const bool bSceneBound = pTransforms && pTransforms->m_pFirst && pTransforms->m_pFirst->m_pJointFrame[0];
    const bool bForced = g_pApp && g_pApp->m_HostConfig.bForceShowDiagram && module.m_iModuleNo == 0;
    if (!bSceneBound && !bForced) return;
  } else {
    Sleep(50);
  }

  module.UpdateFrame(fSeconds);

  pTable = module.m_pQDT;
  if (pTable && pTransforms) {
    pTransforms->UpdateDataTable(pTable, module.m_sSerializableName.c_str());
    if (pUVs) {
      pUVs->SendChangedStates(pTable, module.m_sSerializableName.c_str());
      pUVs->SendButtonEvents(pTable, module.m_sSerializableName.c_str());
    }
  }
}

bool CSimModuleHolder::SceneTakesChanges() const {
  // Without any scene container (a station without 3D, or no scene yet) the queued records are
  // taken and dropped.
  return !g_bNo3D && (m_pSimModule->m_pTransformObjects || m_pSimModule->m_pUVObjects);
}

void CSimModuleHolder::ApplyChangedStates(CQtDataTable_Interface& table) {
  CMyTransformObjectContainter* pTransforms = m_pSimModule->m_pTransformObjects;
  CMyUVObjectContainter* pUVs = m_pSimModule->m_pUVObjects;
  const bool bApply = SceneTakesChanges();
  int iType = 0;
  for (;;) {
    SChangedStateRecord record = table.PopChangedState();
    record.szObjects[sizeof(record.szObjects) - 1] = '\0';
    if (record.szObjects[0] == '\0') break;
    if (!bApply) continue;
    for (const std::string& sName : SplitObjectNames(record.szObjects)) {
      const char* szName = sName.c_str();
      if (pTransforms && pTransforms->FindTOType(szName, m_pSimModule->m_iModuleNo, &iType)) {
        pTransforms->SetStateImmediate(szName, record.iValue);
        pTransforms->ClearChangeFlags(szName);
        table.MarkMissingObject(record.szObjects, true);
      } else if (pUVs && pUVs->GetUVType(szName, &iType)) {
        // A button's state belongs to the button's own press protocol.
        if (record.bButton) continue;
        const int iState =
            iType == MUVO_TYPE_UV_DIPSTICK ? record.iValue : pUVs->DataTableValueToUVState(record.iValue);
        pUVs->SetState(szName, iState);
        pUVs->ClearChangedFlag(szName);
        table.MarkMissingObject(record.szObjects, true);
      } else {
        table.MarkMissingObject(record.szObjects, false);
      }
    }
  }
}

void CSimModuleHolder::ApplyChangedParameters(CQtDataTable_Interface& table) {
  CMyTransformObjectContainter* pTransforms = m_pSimModule->m_pTransformObjects;
  CMyUVObjectContainter* pUVs = m_pSimModule->m_pUVObjects;
  const bool bApply = SceneTakesChanges();
  int iType = 0;
  for (;;) {
    SChangedParameterRecord record = table.PopChangedParameter();
    record.szObjects[sizeof(record.szObjects) - 1] = '\0';
    record.sz2ndObjects[sizeof(record.sz2ndObjects) - 1] = '\0';
    if (record.szObjects[0] == '\0') break;
    if (!bApply) continue;
    const std::vector<std::string> firsts = SplitObjectNames(record.szObjects);
    const std::vector<std::string> seconds = SplitSecondObjectNames(record.sz2ndObjects);
    size_t iNextSecond = 0;
    for (size_t i = 0; i < firsts.size(); ++i) {
      // The second list is taken from its end: it pairs with the first names that remain.
      std::string sSecond;
      if (seconds.size() - iNextSecond == firsts.size() - i) sSecond = seconds[iNextSecond++];
      const char* szFirst = firsts[i].c_str();
      if (pTransforms && pTransforms->FindTOType(szFirst, -1, &iType)) {
        const bool bSecondFound = !sSecond.empty() && pTransforms->FindTOType(sSecond.c_str(), -1, &iType);
        if (!(bSecondFound && pTransforms->GetStateNo(sSecond.c_str(), -1) == 0))
          pTransforms->SetState(szFirst, MTO_STATE_UNUSED, record.fValue, -1);
        pTransforms->ClearChangeFlags(szFirst);
        table.MarkMissingObject(record.szObjects, sSecond.empty() ? true : bSecondFound);
      } else if (pUVs && pUVs->GetUVType(szFirst, &iType)) {
        if (iType != MUVO_TYPE_UV_DIPSTICK) continue;
        pUVs->SetState(szFirst, TruncateToInt(record.fValue));
        pUVs->ClearChangedFlag(szFirst);
        table.MarkMissingObject(record.szObjects, true);
      } else {
        table.MarkMissingObject(record.szObjects, false);
      }
    }
  }
}
