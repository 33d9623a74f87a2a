// CSceneSerializable: the serialisable base of the scene objects, whose data-file hooks do nothing.
#pragma once

#include "shared/CSerializable.h"

// The host calls the data-file hooks of the station exchange only on simulation modules, which
// give them their meaning; a scene object answers 0 from the three file hooks and false from
// the reserved one without looking at the arguments. The interface keeps them pure, so that a
// module must say what they do. This class adds no virtual operation and no data: the virtual
// table and the layout stay the interface's.
class CSceneSerializable : public CalborClasses::CSerializable {
 public:
  int WriteDataFile(const char*, const char*) override { return 0; }
  int ProcessMasterFiles(const char*, const char*) override { return 0; }
  int WriteRecord(const char*, const char*) override { return 0; }
  bool ReservedHook(int, int) override { return false; }
};
