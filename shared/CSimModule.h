// CSimModule: the base class of every simulation module, whose data members the host reads and writes.
#pragma once

#include <string>

#include "shared/CSerializable.h"
#include "shared/ISimModule.h"

class CQtDataTable_Interface;
class CRoom;
class CMyTransformObjectContainter;
class CMyUVObjectContainter;
class CMySpriteButtonsContainter;
class CMyD3DApplication;
class CSharedValue;

// Entry points of a 2D engine library that the host stores in the module.
typedef void (*PFN_ToggleVisibleTolvek2QtDDLWindow)();
typedef double (*PFN_GetTolvek2QtDDLVersion)();
typedef void (*PFN_GetTolvek2Qt_RunApp)();

// Host and plug-in are built from this one declaration: the bases, the members and their order
// are shared. The identity texts (serializable name, plug-in file, module directory, 2D engine
// file, description file, 2D engine directory) are the CSerializable texts.
class CSimModule : public ISimModule, public CalborClasses::CSerializable {
 public:
  CSimModule() = default;
  ~CSimModule() override = default;
  CSimModule(const CSimModule&) = delete;
  CSimModule& operator=(const CSimModule&) = delete;

  const char* GetSerializableName() override { return m_sSerializableName.c_str(); }

  int m_iModuleNo = 0;  // position of the module in the host's load order
  int m_i_gDT_ID = 0;   // block of the shared value table (0 to 24)
  CRoom* m_pRooms = nullptr;
  CMyTransformObjectContainter* m_pTransformObjects = nullptr;
  CMyUVObjectContainter* m_pUVObjects = nullptr;
  CMySpriteButtonsContainter* m_pSpriteButtons_diagram = nullptr;  // may be null
  CMyD3DApplication* m_pApp = nullptr;
  std::string m_sImports;  // printed in the module information file
  std::string m_sExports;
  int m_iHardwareVersion = 0;
  bool m_bNetworkVersion = false;
  bool m_bMultiMonitor3D = false;
  int m_iDontLoadRoomIndex = -1;
  bool m_bStandAloneCBTModule = false;  // carries out host commands and drives the signal word
  int m_iRussianLanguage = 0;
  int m_iIntegrationServerVar = 0;
  int m_iXStationsNo = 0;
  CSharedValue* m_pSharedValues = nullptr;  // slot 0 of the shared value table
  // Written by the host.
  bool m_bNotRegistered = false;             // the plug-in's registration was refused
  CQtDataTable_Interface* m_pQDT = nullptr;  // the module's 2D engine; null until bound
  bool m_bQDTBypass = false;                 // the engine belongs to another module
  PFN_ToggleVisibleTolvek2QtDDLWindow m_pfnToggleVisibleTolvek2QtDDLWindow = nullptr;
  PFN_GetTolvek2QtDDLVersion m_pfnGetTolvek2QtDDLVersion = nullptr;
  PFN_GetTolvek2Qt_RunApp m_pfnGetTolvek2Qt_RunApp = nullptr;
};
