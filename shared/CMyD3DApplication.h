// CMyD3DApplication: the host's application object, shared with the plug-in that reads its members.
#pragma once

#include <string>
#include <vector>

#include <boost/property_tree/ptree_fwd.hpp>

#include "platform/Windows.h"
#include "config/CHostConfig.h"
#include "config/CSimModuleDescription.h"
#include "framework/CD3DApplication.h"
#include "shared/CNamedMutex.h"
#include "shared/CSimModuleFactory.h"

class CXfileEntity;
class CMySpriteButtonsContainter;
struct IDirect3DTexture9;

// The host program's version, which plug-ins are checked against and the information files name.
const double TOLVEK3D_VERSION = 1.27;

class CMyD3DApplication : public CD3DApplication {
 public:
  // Creates the module-list mutex, loads the resource library "data.smr", takes the
  // configuration path from the command line ("-sci" or "/sci", else "Config.sci") and reads
  // the configuration, binds the touch functions, sets the framework's start-up choices (depth
  // buffer, windowed start, device cursor in full screen) and takes the single-instance mutex
  // named by the window title, asking whether to go on when another instance holds it.
  CMyD3DApplication();
  CMyD3DApplication(const CMyD3DApplication&) = delete;
  CMyD3DApplication& operator=(const CMyD3DApplication&) = delete;

  // The host's overrides of the framework's virtual operations, in slot order; those that the
  // host's own operations fill later start as hooks that do nothing.
  HRESULT CheckDeviceCaps(const D3DCAPS9*, DWORD, D3DFORMAT) override { return S_OK; }  // every device
  // One-time start-up after the windows exist: the "-info" file, a repaint, the 33 ms timer.
  HRESULT InitApplication() override;
  // Binds the simulation modules and lets each create its device objects.
  HRESULT CreateDeviceObjects() override;
  // Binds every module of the module list with its plug-in and 2D engine.
  HRESULT LoadSimModules() override;
  HRESULT ResetDeviceObjects() override { return S_OK; }
  // Steps every module holder with the frame's elapsed time.
  HRESULT UpdateFrame() override;
  HRESULT RenderFrame() override { return S_OK; }
  HRESULT ReleaseDeviceObjects() override { return S_OK; }
  HRESULT DestroyDeviceObjects() override { return S_OK; }
  // Stops every module's workers and deletes the module holders.
  HRESULT ShutdownApplication() override;
  void SetRecording(bool) override {}
  int IsPlaying() override { return 0; }
  void StartPlayback(int, int, int) override {}
  void LoadRecording(const char*) override {}
  void SetDataFolderName() override {}
  void GetRecorderStatus(int*, int*, int*, int*, int*, int64_t*, int64_t*, int64_t*, SViewBlock*,
                         int*) override {}
  void DeleteRecord(const char*) override {}
  // Every message goes to every module holder, then to the framework.
  LRESULT HandleWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  void PauseRendering(bool bPause) override { CD3DApplication::PauseRendering(bPause); }
  ~CMyD3DApplication() override;
  void LoadSetup(const char*) override {}
  void SaveSetup(const char*) override {}
  void ReturnToSavedRoom() override {}
  // Operations the host adds (open to the modules through the application pointer).
  virtual void GoToRoom(const char*, bool, int, bool) {}
  virtual void JumpToBoxView(const char*, int, int, bool) {}
  virtual void D3DApp_ForceAndBlockRMB_RoomNameForMonitor(int, const char*) {}
  virtual void D3DApp_BlockLights_RoomNameForMonitor(int, const char*) {}
  virtual int AddEmitter(const wchar_t*, int, int, int, float, float, float, const wchar_t*, const wchar_t*,
                         const wchar_t*, float) {
    return 0;
  }
  virtual int SetEmitterStatus(const wchar_t*, int) { return 0; }
  virtual int SetEmitterPitch(const wchar_t*, float) { return 0; }
  virtual int SetEmitterVolume(const wchar_t*, float) { return 0; }
  virtual int IsRecording() { return 0; }

  // Reads the configuration file szPath (from the resource library while bGFXFromResource is
  // on) into m_HostConfig and rebuilds the module list, the map buttons and the navigation
  // groups. S_OK once read (also after a parse error, which is shown); E_FAIL when no full
  // path can be formed, and then nothing changes.
  HRESULT LoadConfig(const char* szPath);

  // Evaluates one sEnableOnlyOn condition word against the configuration; an empty or unknown
  // word gives true.
  bool CheckEnableOnlyOn(std::string sWord) const;

  // Parses the resource szName of type szType of hLibrary as INFO text into tree. Returns 1
  // when the resource cannot be used (the caller then reads the disk file) and 0 once its text
  // went to the parser; a parse error is shown and leaves the tree empty.
  static int ReadPTreeFromResource(HMODULE hLibrary, LPCSTR szName, const char* szType,
                                   boost::property_tree::ptree& tree);

  // Loads one of the common textures of the device objects: from the resource library while the
  // resource mode is on and the library lists the file, else from the file the media-path search
  // finds (in szFolder; a failed search is shown with the main window as owner). 2 when the
  // search fails, else the creating function's result.
  HRESULT LoadCommonTexture(IDirect3DDevice9* pDevice, const char* szFileName, IDirect3DTexture9** ppTexture,
                            const char* szFolder);

  // The configuration itself is the framework's m_HostConfig; its sConfigPath is the file read.
  // Pending command text of the menus and keys; the modules carry it out and clear it.
  std::string m_sCommand;
  // Module name to creator, changed in place by the plug-ins' registration functions.
  CSimModuleFactory m_SimModuleFactory;
  // One entry per module to load, in configuration order; guarded by m_hSimModulesMutex.
  std::vector<CSimModuleDescription> m_SimModuleDescriptions;
  HANDLE m_hSimModulesMutex = nullptr;  // unnamed, recursive for its owner thread
  // Named by the window title and held for the life of the application object.
  CNamedMutex m_SingleInstanceMutex;
  // The working value of fMultiMonitorsSwap2Mons: the configured value at start, changed at run
  // time and put back over the value a reload reads.
  double m_dMultiMonitorsSwap2Mons = 0.0;
  CXfileEntity* m_pMainEntity = nullptr;  // the scene; its object containers go to the modules
  char m_szCurrentRoomName[100] = "";
  // Signal bits handed to the room lights; a stand-alone module rewrites it every frame.
  int m_iSignalWord = 0;
  CMySpriteButtonsContainter* m_pMenuButtons = nullptr;
  CMySpriteButtonsContainter* m_pMapButtons = nullptr;
  bool m_bAboutShown = true;  // the About window is up
  double m_dAboutSeconds = 0.0;
  bool m_bDeveloperMode = false;  // developer keys, among them the F5 toggle of the 2D windows
  // Requests the modules serve: an instructor's set-up to load, a received scenario to start.
  bool m_bLoadInstructorSetupPending = false;
  bool m_bStartReceivedScenarioPending = false;
  char m_szCurrentBoxView[100] = "";  // the box view the camera is at
};

// Start mode: 0 = 3D station, 1 = one plain window without Direct3D (station roles 200 to 299).
// The configuration reader switches it on, never off.
extern int g_bNo3D;

// The resource library "data.smr", null when it is absent.
extern HMODULE g_hResourceLibrary;

// Texel fill callback of the device objects' white texture: every texel (1, 1, 1, 1).
void FillWhiteTexel(D3DXVECTOR4* pOut, const D3DXVECTOR2* pTexCoord, const D3DXVECTOR2* pTexelSize,
                    void* pData);

// The one application object of the host program (the plug-in reaches it through its module).
extern CMyD3DApplication* g_pApp;
