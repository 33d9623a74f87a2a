// CSimModuleDescription: one simulation module of the configuration (plug-in, scene, 2D engine).
#include "config/CSimModuleDescription.h"

#include <boost/property_tree/ptree.hpp>

void ReadSimModuleDescriptions(const boost::property_tree::ptree& root, int iLoadOnlySimModule, HANDLE hMutex,
                               std::vector<CSimModuleDescription>& descriptions) {
  // A static empty tree lets get_child return a reference that outlives this call; a missing
  // SimModules_DLL section then gives an empty loop.
  static const boost::property_tree::ptree kEmpty;
  const auto& section = root.get_child("SimModules_DLL", kEmpty);

  // The list is cleared and refilled under hMutex, so no other holder of hMutex sees it half
  // rebuilt.
  WaitForSingleObject(hMutex, INFINITE);
  descriptions.clear();
  int iEntry = 0;
  for (const auto& child : section) {
    const auto& entry = child.second;
    bool bEnabled = entry.get<bool>("bEnabled", true);
    // With -1, each enabled entry is taken. With 2, only the third child is taken, even if its
    // bEnabled is false.
    bool bTaken = iLoadOnlySimModule == -1 ? bEnabled : iLoadOnlySimModule == iEntry;
    if (bTaken) {
      // Missing keys become empty strings, and a missing i_gDT_ID becomes 24.
      descriptions.emplace_back(
          entry.get<std::string>("sSimModulePath", ""), entry.get<std::string>("sSimModulesDllFileName", ""),
          entry.get<std::string>("sSerializableName", ""), entry.get<std::string>("sSceneINFOFileName", ""),
          entry.get<std::string>("sTolvek2DQtFileName", ""),
          entry.get<std::string>("sSimModule_QDTDescriptionsXlsFileName", ""),
          entry.get<std::string>("sUseTolvek2DQtFromSM", ""), entry.get<std::string>("sTolvek2DQtPath", ""),
          entry.get<int>("i_gDT_ID", 24));
    }
    // Every child is counted, taken or not, so iEntry stays equal to the entry's position in the
    // file.
    ++iEntry;
  }
  ReleaseMutex(hMutex);
}
