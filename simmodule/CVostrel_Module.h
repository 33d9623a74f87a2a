// CVostrel_Module: the simulation module of this plug-in, tying the plant's states to the scene and the value
// table.
#pragma once

#include <boost/property_tree/ptree_fwd.hpp>

#include "platform/Windows.h"
#include "simmodule/CSimModule_BoostIntegrationUDP.h"

class CStringGajger;

// The module's name: the key of its creator in the host's factory.
extern const char g_szVostrelModuleName[];
// The host version the plug-in is built for.
const double VOSTREL_TOLVEK3D_VERSION = 1.27;
// Number of numeric read-outs of the module.
const int VOSTREL_READOUT_COUNT = 6;

// One read-out as it is drawn: its text and rectangle.
struct SReadoutText {
  char szText[260];
  RECT rc;
};

class CVostrel_Module : public CSimModule_BoostIntegrationUDP {
 public:
  // The texts are the serializable name, the plug-in file, the module directory, the 2D engine
  // file, the description file and the 2D engine directory. Runs Init with the host data.
  CVostrel_Module(int iModuleNo, const char* szSerializableName, const char* szSimModulesDllFileName,
                  const char* szSimModulePath, const char* szTolvek2DQtFileName,
                  const char* szSimModule_QDTDescriptionsXlsFileName, const char* szTolvek2DQtPath,
                  int i_gDT_ID, CSimModuleHostData* pHostData);
  ~CVostrel_Module() override;

  // ISimModule
  void UpdateFrame(float fElapsedSeconds) override;
  void Init(CSimModuleHostData* pHostData) override;
  void ReleaseObjects() override {}
  void RenderText(ID3DXFont* pFont, int x, int y, bool bAll) override;
  int CreateDeviceObjects(void* hResourceLibrary, bool bGraphicsFromResource) override;
  int StopWorkers() override;
  void OnSceneLoaded() override {}
  int OnAudioUpdate(int) override { return 0; }
  // A stand-alone module carries out the host's pending command on WM_USER with wParam 1001;
  // every other message is ignored. Always 0.
  int HandleWindowMessage(void* hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;

  // CSerializable: the once-a-second data-file hooks do nothing.
  int WriteDataFile(int, const char*) override { return 0; }
  int ProcessMasterFiles(int, const char*) override { return 0; }
  int WriteRecord(int, const char*) override { return 0; }
  bool ReservedHook(int, int) override { return false; }
  // The module's part of a set-up: the child szKey of the tree holds the 2D engine's states
  // ("Tolvek2D_Module", unless the engine belongs to another module), the module's transform
  // objects, sprite buttons and UV objects, and its six read-outs ("m_pStringGajger__000" ...).
  void Save(boost::property_tree::ptree& tree, const char* szKey) override;
  void Load(const boost::property_tree::ptree& tree, const char* szKey) override;
  // Takes the module's part out of the tree again after the file was written: its children, then
  // the child szKey itself.
  void RemoveFromTree(boost::property_tree::ptree& tree, const char* szKey) override;

  // Carries out m_sCommand and the host's pending instructor set-up and received scenario: set-up
  // files through the host (file dialogs, the default set-ups), 2D windows, faults and scenarios
  // through the 2D engine; then empties m_sCommand. Frames are paused meanwhile. A command message
  // that arrives while a command runs (a dialog's loop hands it on) waits for the next message.
  void ExecuteHostCommand();
  // A modal information box owned by the host's first window that closes itself after the time,
  // unless the user closes it first; a box of this module with the same caption still up goes first.
  void ShowTimedMessage(const char* szText, const char* szCaption, int iMilliseconds);
  // Timer 100 of the host's first window: closes the timed box this module opened, if it is up.
  static void CloseTimedMessageProc(HWND hWnd, UINT uMsg, UINT_PTR idEvent, DWORD dwTime);
  // The hook of the module's file dialogs: centres the dialog on its owner and repaints the owner
  // behind it.
  static UINT_PTR CentreFileDialogHook(HWND hHookWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

  // A "2D_Window_Show" command, or a release of the touch object "ECR_Touch", becomes "IAS_Show".
  void CheckTouchCommands(float fElapsedSeconds);
  // The alarm light: lit for the first 0.1 s of every second while an unsilenced alarm of the
  // cooling water is up and the trainee is in one of its rooms; a stand-alone module shows it as
  // bit 4 of the host's signal word.
  void UpdateAlarmLight(float fElapsedSeconds);
  // The texts and rectangles of the read-outs to draw (at most six, in order), offset by (x, y).
  int CollectReadoutTexts(int x, int y, bool bAll, SReadoutText aOut[VOSTREL_READOUT_COUNT]) const;

  CStringGajger* m_pStringGajger[VOSTREL_READOUT_COUNT] = {};

  // Exchange state of this module, kept from one frame to the next.
  CSharedValue* m_pSharedBlock = nullptr;  // the module's block of the shared value table
  bool m_bSharedBlockLocated = false;      // the block is located once, on the first frame
  float m_fCommandTimer = 0.0f;            // seconds since the command message was last posted
  double m_dAlarmLightPhase = 0.0;         // seconds into the alarm light's cycle
  bool m_bAlarmLightWindow = false;        // within the lit part of the cycle
  bool m_bExecutingHostCommand = false;    // ExecuteHostCommand is on the stack
};

// The text of a read-out value: the value with iPrecision decimals (0 to 4), a blank, the unit
// and a line break; empty for any other precision.
void FormatReadoutText(char* szOut, size_t nSize, double dValue, int iPrecision, const char* szUnit);
