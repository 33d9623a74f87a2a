// Simulation-module test helpers: a 2D engine that answers from maps and records what it is told.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "shared/CQtDataTable_Interface.h"
#include "shared/CSharedValue.h"

// Stands in for a 2D engine. SS and SP store the value in a map and append one text line per call,
// so tests can check the order of sets. GS, GP and IsOn read through operator[], so a name never
// set reads as 0 and is added to the map. The using lines keep the base class's other overloads of
// these names visible beside the overrides.
class CModuleTable : public CQtDataTable_Interface {
 public:
  using CQtDataTable_Interface::GP;
  using CQtDataTable_Interface::GS;
  using CQtDataTable_Interface::SP;
  using CQtDataTable_Interface::SS;

  // For example SS("a", 2, true, false, false, true) records "SS a 2 1001": three flag digits from
  // Flags, then forceTableRow.
  void SS(const char* name, int value, bool updateWidgets, bool from3D, bool noTableRow,
          bool forceTableRow) override {
    m_States[name] = value;
    m_Sets.push_back("SS " + std::string(name) + " " + std::to_string(value) +
                     Flags(updateWidgets, from3D, noTableRow) + (forceTableRow ? "1" : "0"));
  }
  // std::to_string writes six decimals, so SP("p", 1.5, false, true, false) records "SP p 1.500000
  // 010".
  void SP(const char* name, double value, bool updateWidgets, bool from3D, bool noTableRow) override {
    m_Parameters[name] = value;
    m_Sets.push_back("SP " + std::string(name) + " " + std::to_string(value) +
                     Flags(updateWidgets, from3D, noTableRow));
  }
  int GS(const char* name) override { return m_States[name]; }
  double GP(const char* name) override { return m_Parameters[name]; }
  // Only a state of exactly 1 counts as on; 2 or -1 does not.
  bool IsOn(const char* name) override { return m_States[name] == 1; }
  bool IsAnyAlarmUnsilenced() override { return m_bUnsilencedAlarm; }
  void ShowIAS() override { ++m_iShowIAS; }
  void CloseIAS() override { ++m_iCloseIAS; }

  std::map<std::string, int> m_States;
  std::map<std::string, double> m_Parameters;
  std::vector<std::string> m_Sets;
  bool m_bUnsilencedAlarm = false;
  int m_iShowIAS = 0;
  int m_iCloseIAS = 0;

 private:
  static std::string Flags(bool a, bool b, bool c) {
    return std::string(" ") + (a ? "1" : "0") + (b ? "1" : "0") + (c ? "1" : "0");
  }
};

// A value table laid out as the host's: the lock byte, then every slot.
struct SValueTable {
  // Every slot gets the address of the one shared lock byte.
  SValueTable() {
    for (CSharedValue& slot : aSlots) slot.Init(&cLock);
  }
  // Index is block × SHARED_VALUES_PER_BLOCK + slot, with no range check.
  CSharedValue& Slot(int iBlock, int iSlot) { return aSlots[iBlock * SHARED_VALUES_PER_BLOCK + iSlot]; }
  char cLock = 0;
  CSharedValue aSlots[SHARED_VALUE_COUNT];
};
