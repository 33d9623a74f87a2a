// ReadHostConfig: the keys of Config.sci's configuration section read into the host configuration.
#include "config/ReadHostConfig.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <boost/property_tree/ptree.hpp>

namespace {

using boost::property_tree::ptree;

// The property tree's typed read with a default: a value that does not parse whole as the
// field's type gives the default.
template <typename T>
void ReadKey(const ptree& section, const char* szKey, T& field, const T& defaultValue) {
  field = section.get<T>(szKey, defaultValue);
}

// A text of at most iCapacity characters: the first characters of the value that fit.
std::string ReadText(const ptree& section, const char* szKey, const char* szDefault, size_t iCapacity) {
  return section.get<std::string>(szKey, szDefault).substr(0, iCapacity);
}

// A text field of fixed capacity keeps the first characters that fit.
template <size_t N>
void ReadKey(const ptree& section, const char* szKey, char (&field)[N], const char (&defaultValue)[N]) {
  std::snprintf(field, N, "%s", ReadText(section, szKey, defaultValue, N - 1).c_str());
}

// A size written as width, a lowercase "x" and height; each number is its text's leading sign
// and digits (0 when there are none). False when the text holds no "x".
bool ParseSize(const std::string& sText, int& iWidth, int& iHeight) {
  size_t x = sText.find('x');
  if (x == std::string::npos) return false;
  auto leadingInt = [](const std::string& s) {
    long lValue = std::strtol(s.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(lValue, INT32_MIN, INT32_MAX));
  };
  iWidth = leadingInt(sText.substr(0, x));
  iHeight = leadingInt(sText.substr(x + 1));
  return true;
}

}  // namespace

void ReadHostConfigKeys(const ptree& section, bool bDoNotUse1stMonitorSwitch, bool bWindows8OrLater,
                        CHostConfig& config) {
  static const CHostConfig kDefaults;
  // The key of each field is the field's own name.
#define READ_KEY(field) ReadKey(section, #field, config.field, kDefaults.field)
  READ_KEY(sSimNameOrStation);
  READ_KEY(sSimulatorVersion);
  READ_KEY(bGFXFromResource);
  READ_KEY(bDoNotLoadTextures);
  READ_KEY(bLoadUncompressedXFiles);
  READ_KEY(iLoadMapsDDSToGraphMem);
  READ_KEY(iLoadXDDSToGraphMem);
  READ_KEY(bPlaySounds);
  READ_KEY(fCameraNearPlane);
  READ_KEY(fCameraFarPlane);
  READ_KEY(fLightningPercent);
  READ_KEY(fCMKScreenZOffset);
  READ_KEY(iZoomOutBtXOffset);
  READ_KEY(iZoomOutBtYOffset);
  READ_KEY(iReverseBlackOutOnRS232);
  READ_KEY(sWindowTitle);
  READ_KEY(sResolution);
  READ_KEY(sResolution2nd);
  READ_KEY(fCameraFovyDiv);
  READ_KEY(sNavButtonsFileName);
  READ_KEY(sLanguage);
  READ_KEY(sLoadSetupOnStart);
  READ_KEY(sLoadingBmpFileName);
  READ_KEY(SetArrowAtSetupMapButtonCommand);
  READ_KEY(iMultiMonitorsMaxCount);
  READ_KEY(bMultiMonitorsSet);
  READ_KEY(bMultiMonitorsSwap);
  READ_KEY(fMultiMonitorsSwap2Mons);
  READ_KEY(bMultiMonitor3D);
  READ_KEY(iWindowsWithBorder);
  READ_KEY(iDoNotUse1stMonitor);
  if (bDoNotUse1stMonitorSwitch) config.iDoNotUse1stMonitor = 1;
  READ_KEY(iTaskbarOverlay);
  READ_KEY(bTouchScreenHelp);
  READ_KEY(bBlackBackGround);
  READ_KEY(iMapBackGround);
  READ_KEY(bForceShowDiagram);
  READ_KEY(bTouchInWin8As7);
  // The Windows 7 touch functions can only be chosen instead of the pointer functions.
  config.bTouchInWin8As7 = config.bTouchInWin8As7 && bWindows8OrLater;
  READ_KEY(bDiagToFullscreen);
  READ_KEY(bDiagToLowRes);
  READ_KEY(bHideRightExitButton);
  READ_KEY(bHideHelpAndMapButtons);
  READ_KEY(bHelpEnabledOnStartup);
  READ_KEY(bShowBackButton);
  READ_KEY(bShowZoomOutButton);
  READ_KEY(bShowTechDocButton);
  READ_KEY(bShowPauseButton);
  READ_KEY(bHideMapButton);
  READ_KEY(bBottomButtonsToLastMonitor);
  READ_KEY(bMonitorSynchro);
  READ_KEY(bNormaFrameRateInBG);
  READ_KEY(bLookForDuplicated3DObjects);
  READ_KEY(bIgnoreIfNotFound);
  READ_KEY(bLoadAllRoomsForAllMonitors);
  READ_KEY(iLoadRoomNoForAllMonitors1);
  READ_KEY(iLoadRoomNoForAllMonitors2);
  READ_KEY(iLoadRoomNoForAllMonitors3);
  READ_KEY(iLoadRoomNoForAllMonitors4);
  READ_KEY(bDoNotShowTolvek2DQtNotFoundMessages);
  READ_KEY(bCheckForDuplicatedAssigmentsInXLS);
  READ_KEY(iIntegrationServerVar);
  READ_KEY(iXStationsNo);
  READ_KEY(iUI4kScale_ManualSetup);
  READ_KEY(iLoadOnlySimModule);
  READ_KEY(iLoadOnlyFollowingRoom);
  READ_KEY(bNetworkVersion);
  READ_KEY(bResetDXDeviceHack);
  READ_KEY(iCOMx);
  READ_KEY(iHardwareVersion);
  // "true" and "1" both mean hardware variant 1.
  if (section.get<bool>("iHardwareVersion", false)) config.iHardwareVersion = 1;
  READ_KEY(iSlavesCount);
  READ_KEY(iMasterSlaveInstr);
  // Role 400 is a view follower (399) that does not start recording and has no slaves.
  config.bNoRecordingAtStart = config.iMasterSlaveInstr == 400;
  if (config.bNoRecordingAtStart) {
    config.iMasterSlaveInstr = 399;
    config.iSlavesCount = 0;
  }
  READ_KEY(iShowIASOnStartup);
  READ_KEY(iIgnoreExitQuestion);
  READ_KEY(iBroltVersion);
  READ_KEY(bShowComputerButton);
  READ_KEY(bShowMonitoringButton);
  READ_KEY(bShowEWorkPointButton);
  READ_KEY(bShowFaultsButton);
  READ_KEY(iShowCustom1Button82x26);
  READ_KEY(iShowCustom2Button82x26);
  READ_KEY(iShowCustom3Button82x26);
  READ_KEY(iShowCustom9Button82x26);
  READ_KEY(iShowRecordsButton82x26);
  READ_KEY(iShowStatusButton82x26);
  // Second names of the same values, read only when the first name gave 0.
  if (config.iShowStatusButton82x26 == 0)
    config.iShowStatusButton82x26 = section.get<int>("iShowOverviewButton82x26", 0);
  READ_KEY(iShowButtons30x30);
  if (config.iShowButtons30x30 == 0)
    config.iShowButtons30x30 = section.get<int>("iShowParvikButtons30x30", 0);
  READ_KEY(sComputerZoomBoxName);
  READ_KEY(iComputer2DWindow);
  READ_KEY(bRenderWithoutTextures);
  READ_KEY(bStandAloneCBTModule);
  READ_KEY(bUseFX);
  READ_KEY(iRenderQuality);
  READ_KEY(iStartRoomNo);
  READ_KEY(iHideYellow3DZoomBoxes);
  READ_KEY(bTurnOffDelphiPatch);
#undef READ_KEY
}

void ReadHostConfigResolutions(const ptree& section, int iSystemMonitors, CHostConfig& config) {
  const int iMonitors = std::clamp(config.iMultiMonitorsMaxCount, 0, 16);
  for (int i = 0; i < iMonitors; ++i) {
    char szKey[32];
    std::snprintf(szKey, sizeof(szKey), "sResolution_Mon%d", i + 1);
    // A size key holds at most 9 characters, as sResolution does.
    if (!ParseSize(ReadText(section, szKey, "Auto", sizeof(config.sResolution) - 1),
                   config.iResolutionWidth[i], config.iResolutionHeight[i])) {
      config.iResolutionWidth[i] = -1;
      config.iResolutionHeight[i] = -1;
    }
  }
  ParseSize(config.sResolution, config.iResolutionWidth[0], config.iResolutionHeight[0]);
  if (config.bMultiMonitorsSet && iSystemMonitors > 1)
    ParseSize(config.sResolution2nd, config.iResolutionWidth[1], config.iResolutionHeight[1]);
}
