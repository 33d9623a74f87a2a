// CMyD3DApplication: the host's application object, shared with the plug-in that reads its members.
#pragma once

#include <string>
#include <vector>

#include <boost/property_tree/ptree_fwd.hpp>

#include "platform/Windows.h"
#include "config/CHostConfig.h"
#include "config/CSimModuleDescription.h"
#include "framework/CD3DApplication.h"

class CMyD3DApplication : public CD3DApplication {
 public:
  // Creates the module-list mutex, loads the resource library "data.smr", takes the
  // configuration path from the command line ("-sci" or "/sci", else "Config.sci") and reads
  // the configuration, binds the touch functions and sets the framework's start-up choices
  // (depth buffer, windowed start, device cursor in full screen).
  CMyD3DApplication();
  ~CMyD3DApplication() override;
  CMyD3DApplication(const CMyD3DApplication&) = delete;
  CMyD3DApplication& operator=(const CMyD3DApplication&) = delete;

  // The host's overrides of the framework's virtual operations, in slot order; those that the
  // host's own operations fill later start as hooks that do nothing.
  HRESULT CheckDeviceCaps(const D3DCAPS9*, DWORD, D3DFORMAT) override { return S_OK; }  // every device
  HRESULT InitApplication() override { return S_OK; }
  HRESULT CreateDeviceObjects() override { return S_OK; }
  HRESULT LoadSimModules() override { return S_OK; }
  HRESULT ResetDeviceObjects() override { return S_OK; }
  HRESULT UpdateFrame() override { return S_OK; }
  HRESULT RenderFrame() override { return S_OK; }
  HRESULT ReleaseDeviceObjects() override { return S_OK; }
  HRESULT DestroyDeviceObjects() override { return S_OK; }
  HRESULT ShutdownApplication() override { return S_OK; }
  void SetRecording(bool) override {}
  int IsPlaying() override { return 0; }
  void StartPlayback(int, int, int) override {}
  void LoadRecording(const char*) override {}
  void SetDataFolderName() override {}
  void GetRecorderStatus(int*, int*, int*, int*, int*, int64_t*, int64_t*, int64_t*, SViewBlock*,
                         int*) override {}
  void DeleteRecord(const char*) override {}
  // The host handles its own messages first; every message then goes to the framework.
  LRESULT HandleWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override {
    return CD3DApplication::HandleWindowMessage(hWnd, uMsg, wParam, lParam);
  }
  void PauseRendering(bool bPause) override { CD3DApplication::PauseRendering(bPause); }
  void LoadSetup(const char*) override {}
  void SaveSetup(const char*) override {}
  void ReturnToSavedRoom() override {}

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

  // The configuration itself is the framework's m_HostConfig.
  // One entry per module to load, in configuration order; guarded by m_hSimModulesMutex.
  std::vector<CSimModuleDescription> m_SimModuleDescriptions;
  HANDLE m_hSimModulesMutex = nullptr;  // unnamed, recursive for its owner thread
  // The working value of fMultiMonitorsSwap2Mons: the configured value at start, changed at run
  // time and put back over the value a reload reads.
  double m_dMultiMonitorsSwap2Mons = 0.0;
};

// Start mode: 0 = 3D station, 1 = one plain window without Direct3D (station roles 200 to 299).
// The configuration reader switches it on, never off.
extern int g_bNo3D;

// The resource library "data.smr", null when it is absent.
extern HMODULE g_hResourceLibrary;
