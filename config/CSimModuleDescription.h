// CSimModuleDescription: one simulation module of the configuration (plug-in, scene, 2D engine).
#pragma once

#include <string>
#include <vector>

#include <boost/property_tree/ptree_fwd.hpp>

#include "platform/Windows.h"

class CSimModuleDescription {
 public:
  CSimModuleDescription(const std::string& sSimModulePath, const std::string& sSimModulesDllFileName,
                        const std::string& sSerializableName, const std::string& sSceneINFOFileName,
                        const std::string& sTolvek2DQtFileName,
                        const std::string& sSimModule_QDTDescriptionsXlsFileName,
                        const std::string& sUseTolvek2DQtFromSM, const std::string& sTolvek2DQtPath,
                        int i_gDT_ID)
      : m_sSimModulePath(sSimModulePath),
        m_sSimModulesDllFileName(sSimModulesDllFileName),
        m_sSerializableName(sSerializableName),
        m_sSceneINFOFileName(sSceneINFOFileName),
        m_sTolvek2DQtFileName(sTolvek2DQtFileName),
        m_sSimModule_QDTDescriptionsXlsFileName(sSimModule_QDTDescriptionsXlsFileName),
        m_sUseTolvek2DQtFromSM(sUseTolvek2DQtFromSM),
        m_sTolvek2DQtPath(sTolvek2DQtPath),
        m_i_gDT_ID(i_gDT_ID) {}

  std::string m_sSimModulePath;          // module folder: base of its scene description and files
  std::string m_sSimModulesDllFileName;  // plug-in file (.smd)
  std::string m_sSerializableName;       // the module's name in set-ups and scene objects
  std::string m_sSceneINFOFileName;      // scene description (.sdi)
  std::string m_sTolvek2DQtFileName;     // 2D engine library; empty = no 2D engine
  std::string m_sSimModule_QDTDescriptionsXlsFileName;  // description file for the 2D engine
  std::string m_sUseTolvek2DQtFromSM;                   // module whose 2D engine this one shares; empty = own
  std::string m_sTolvek2DQtPath;                        // folder tried for the 2D engine after its bare name
  int m_i_gDT_ID;                                       // block of the shared value table
};

// Rebuilds the module list from the root's section SimModules_DLL while holding hMutex: every
// enabled entry in file order, or, when iLoadOnlySimModule is not -1, only the entry at that
// position (enabled or not).
void ReadSimModuleDescriptions(const boost::property_tree::ptree& root, int iLoadOnlySimModule, HANDLE hMutex,
                               std::vector<CSimModuleDescription>& descriptions);
