// CSimModuleHostData: the host's pointers and configuration values handed to every simulation module.
#pragma once

class CRoom;
class CMyTransformObjectContainter;
class CMyUVObjectContainter;
class CMySpriteButtonsContainter;
class CMyD3DApplication;
class CSharedValue;

// One record of the host, filled before the modules are created and again after a reload, and
// passed by pointer to each module's creation and Init. The field order is shared with the
// plug-in.
struct CSimModuleHostData {
  CRoom* pRooms = nullptr;                                       // the room table
  CMyTransformObjectContainter* pTransformObjects = nullptr;     // of the main scene entity
  CMyUVObjectContainter* pUVObjects = nullptr;                   // of the main scene entity
  CMySpriteButtonsContainter* pSpriteButtons_diagram = nullptr;  // of the current room; may be null
  CMyD3DApplication* pApp = nullptr;
  int iCOMx = 0;
  int iHardwareVersion = 0;
  int iMasterSlaveInstr = 0;  // station role
  int iSlavesCount = 0;
  int iBroltVersion = 0;
  bool bNetworkVersion = false;
  bool bMultiMonitor3D = false;
  int iMonitorCount = 0;  // monitors in use
  bool bMultiMonitorsSwap = false;
  int iDontLoadThisRoomIndex = -1;  // the room the scene description marks as not loaded
  bool bStandAloneCBTModule = false;
  int iIntegrationServerVar = 0;
  int iXStationsNo = 0;
  int bRussian = 0;                       // 1 when the configured language is "rus"
  CSharedValue* pSharedValues = nullptr;  // slot 0 of the shared value table
};
