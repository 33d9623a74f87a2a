// CSimModule_BoostIntegrationUDP: a simulation module with an integration link to other stations.
#pragma once

#include <atomic>
#include <map>
#include <string>

#include "shared/CSimModule.h"

class CQtDataTable_Interface;
class CUdpStationLink;

class CSimModule_BoostIntegrationUDP : public CSimModule {
 public:
  CSimModule_BoostIntegrationUDP() = default;
  ~CSimModule_BoostIntegrationUDP() override = default;

  // Collects the 2D-engine names the rooms' console screens show, with their values, into the
  // table. No screen is collected yet: the table is left as it is.
  virtual void MergeRoomMaps(std::map<std::string, double>& names, CQtDataTable_Interface* pTable) {}

  // The link to the other stations; null while the module has none (nothing creates one yet).
  // Its worker clears the pointer when it ends.
  std::atomic<CUdpStationLink*> m_pLink{nullptr};
};
