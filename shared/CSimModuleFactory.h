// CSimModuleFactory: the host's map from module name to the creator a plug-in registered.
#pragma once

#include <map>
#include <string>

#include "shared/CCreator.h"
#include "shared/CSimModule.h"

// A member of the host's application object. The plug-ins' exports insert and erase their own
// entries in place, so host and plug-in share this declaration. The map owns its creators while
// they are in it: erasing an entry deletes its creator. Entries still present when the map goes
// away are left alone, because their code may live in a library that is already unloaded.
class CSimModuleFactory : public std::map<std::string, CCreatorBase<CSimModule>*> {
 public:
  // Inserts the creator under sName and returns true; when the name is taken, deletes the new
  // creator, keeps the entry and returns false.
  bool Register(std::string sName, CCreatorBase<CSimModule>* pCreator) {
    if (find(sName) != end()) {
      delete pCreator;
      return false;
    }
    insert(value_type(sName, pCreator));
    return true;
  }

  // Deletes the creator of sName and erases its entry; false when there is none.
  bool Unregister(std::string sName) {
    iterator it = find(sName);
    if (it == end()) return false;
    delete it->second;
    erase(it);
    return true;
  }

  // The module made by the creator of sName (every other argument passed on in order); null
  // when no creator has that name.
  CSimModule* Create(int iModuleNo, const std::string& sName, const char* szSerializableName,
                     const char* szSmdFileName, const char* szSimModulePath, const char* szTolvek2DQtFileName,
                     const char* szDescriptionsFileName, const char* szUseTolvek2DQtFromSM,
                     const char* szTolvek2DQtPath, int i_gDT_ID, CSimModuleHostData* pHostData) {
    iterator it = find(sName);
    if (it == end() || !it->second) return nullptr;
    return it->second->Create(iModuleNo, szSerializableName, szSmdFileName, szSimModulePath,
                              szTolvek2DQtFileName, szDescriptionsFileName, szUseTolvek2DQtFromSM,
                              szTolvek2DQtPath, i_gDT_ID, pHostData);
  }
};
