// CHostConfig: the host configuration read from Config.sci, one field per key, and its derived values.
#pragma once

#include <string>

// Every field holds the default of its key; the application object sets the few fields whose
// value before the first read differs (it also decides whether the first read looks in the
// resource library). Texts of fixed capacity keep what fits; strings keep the whole value.
struct CHostConfig {
  char sSimNameOrStation[260] = "";
  char sSimulatorVersion[260] = "";
  bool bGFXFromResource = false;
  bool bDoNotLoadTextures = false;
  bool bLoadUncompressedXFiles = false;
  int iLoadMapsDDSToGraphMem = 0;
  int iLoadXDDSToGraphMem = 0;
  bool bPlaySounds = true;
  float fCameraNearPlane = 0.1f;
  float fCameraFarPlane = 75.0f;
  float fLightningPercent = 100.0f;
  float fCMKScreenZOffset = 0.0f;
  int iZoomOutBtXOffset = 0;
  int iZoomOutBtYOffset = 0;
  int iReverseBlackOutOnRS232 = 0;
  char sWindowTitle[260] = "Marbeck";
  char sResolution[10] = "Auto";
  char sResolution2nd[10] = "Auto";
  float fCameraFovyDiv = 4.0f;
  std::string sNavButtonsFileName = "[sNavButtonsFileName]";
  char sLanguage[4] = "eng";
  char sLoadSetupOnStart[260] = "";
  std::string sLoadingBmpFileName;
  char SetArrowAtSetupMapButtonCommand[260] = "";
  int iMultiMonitorsMaxCount = 2;
  bool bMultiMonitorsSet = true;
  bool bMultiMonitorsSwap = false;
  double fMultiMonitorsSwap2Mons = 1.1;
  bool bMultiMonitor3D = false;
  int iWindowsWithBorder = 0;
  int iDoNotUse1stMonitor = 0;
  int iTaskbarOverlay = 1;
  bool bTouchScreenHelp = false;
  bool bBlackBackGround = false;
  int iMapBackGround = 0;
  bool bForceShowDiagram = false;
  bool bTouchInWin8As7 = true;
  bool bDiagToFullscreen = false;
  bool bDiagToLowRes = true;
  bool bHideRightExitButton = false;
  bool bHideHelpAndMapButtons = false;
  bool bHelpEnabledOnStartup = true;
  bool bShowBackButton = false;
  bool bShowZoomOutButton = false;
  bool bShowTechDocButton = false;
  bool bShowPauseButton = false;
  bool bHideMapButton = false;
  bool bBottomButtonsToLastMonitor = false;
  bool bMonitorSynchro = false;
  bool bNormaFrameRateInBG = false;
  bool bLookForDuplicated3DObjects = false;
  bool bIgnoreIfNotFound = false;
  bool bLoadAllRoomsForAllMonitors = false;
  int iLoadRoomNoForAllMonitors1 = 0;
  int iLoadRoomNoForAllMonitors2 = 0;
  int iLoadRoomNoForAllMonitors3 = 0;
  int iLoadRoomNoForAllMonitors4 = 0;
  bool bDoNotShowTolvek2DQtNotFoundMessages = false;
  bool bCheckForDuplicatedAssigmentsInXLS = false;
  int iIntegrationServerVar = 0;
  int iXStationsNo = -1;
  int iUI4kScale_ManualSetup = 0;
  int iLoadOnlySimModule = -1;
  int iLoadOnlyFollowingRoom = -1;
  bool bNetworkVersion = false;
  bool bResetDXDeviceHack = false;
  int iCOMx = 0;
  int iHardwareVersion = 0;
  int iSlavesCount = 99;
  int iMasterSlaveInstr = 0;
  int iShowIASOnStartup = 0;
  int iIgnoreExitQuestion = 0;
  int iBroltVersion = 0;
  bool bShowComputerButton = false;
  bool bShowMonitoringButton = false;
  bool bShowEWorkPointButton = false;
  bool bShowFaultsButton = false;
  int iShowCustom1Button82x26 = 0;
  int iShowCustom2Button82x26 = 0;
  int iShowCustom3Button82x26 = 0;
  int iShowCustom9Button82x26 = 0;
  int iShowRecordsButton82x26 = 0;
  int iShowStatusButton82x26 = 0;  // also read from iShowOverviewButton82x26 when 0
  int iShowButtons30x30 = 0;       // also read from iShowParvikButtons30x30 when 0
  std::string sComputerZoomBoxName;
  int iComputer2DWindow = 0;
  bool bRenderWithoutTextures = false;
  bool bStandAloneCBTModule = true;
  bool bUseFX = false;
  int iRenderQuality = 10;
  int iStartRoomNo = 0;
  int iHideYellow3DZoomBoxes = 0;
  bool bTurnOffDelphiPatch = false;

  // Derived values.
  // Configured size of each monitor from sResolution_Mon1..16, sResolution and sResolution2nd;
  // -1 means the monitor's own size.
  int iResolutionWidth[16] = {1024, 1024, 1024, 1024, 1024, 1024, 1024, 1024,
                              1024, 1024, 1024, 1024, 1024, 1024, 1024, 1024};
  int iResolutionHeight[16] = {768, 768, 768, 768, 768, 768, 768, 768,
                               768, 768, 768, 768, 768, 768, 768, 768};
  float fCameraFovy = 3.1415927f / 4.0f;  // vertical field of view in radians
  bool bNoRecordingAtStart = false;       // iMasterSlaveInstr was configured as 400
  char sConfigPath[260] = "";             // the configuration file, kept for reloads
};
