// Host frame test helpers: an application that records its set-up and recorder calls, rooms with box views,
// menu buttons, module holders on stub plug-ins, and frames over a fake clock.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/HostApplication.h"
#include "scene/CMySpriteButtonsContainter.h"
#include "scene/CRoom.h"
#include "host/CSimModuleHolder.h"
#include "HostTestSupport.h"
#include "tests/support/SceneTestSupport.h"

// The application with its set-up and recorder operations recorded.
class CFrameTestApp : public CMyD3DApplication {
 public:
  void LoadSetup(const char* szFile) override {
    m_asLoaded.push_back(szFile);
    m_bFramesActiveWhileLoading = m_bFramesActive;
  }
  void SaveSetup(const char* szFile) override { m_asSaved.push_back(szFile); }
  void GetRecorderStatus(int*, int*, int*, int*, int*, int64_t*, int64_t*, int64_t*, SViewBlock*,
                         int*) override {
    ++m_iRecorderStatusCalls;
  }

  // Every message the application receives is logged; the framework's quit command (which would
  // ask and close the test's window) goes no further.
  LRESULT HandleWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override {
    m_Messages.push_back({uMsg, wParam, lParam});
    if (uMsg == WM_COMMAND && LOWORD(wParam) == IDM_EXIT) return 0;
    return CMyD3DApplication::HandleWindowMessage(hWnd, uMsg, wParam, lParam);
  }

  struct SMessage {
    UINT uMsg;
    WPARAM wParam;
    LPARAM lParam;
  };
  std::vector<std::string> m_asLoaded, m_asSaved;
  bool m_bFramesActiveWhileLoading = true;
  int m_iRecorderStatusCalls = 0;
  std::vector<SMessage> m_Messages;
};

// A 2D engine that records what the frame asks of it.
class CPauseTable : public CQtDataTable_Interface {
 public:
  int GetStatesCount() override { return 5; }
  void SetPause(bool bPaused) override { m_abPause.push_back(bPaused); }
  int GS(const char* szName) override {
    ++m_iReads;
    return std::string(szName) == "sMasterPause_ForSlaves" ? m_iMasterPause : 0;
  }
  std::vector<bool> m_abPause;
  int m_iMasterPause = 0;
  int m_iReads = 0;
};

// A room of the table, emptied, with name and group.
CRoom& SetRoom(int iRoom, const char* szName, const char* szGroup);
// Appends a box view to the room: positions and looks for monitor 0 (and 1 when given).
SBoxView& AddBoxView(int iRoom, const char* szName, const char* szParent, const D3DXVECTOR3& vPos,
                     const D3DXVECTOR3& vLook, float fSpeed = 1.0f, int iModule = 0);

// A button with id iId at (x, y) of size w x h, clickable, in draw group 1, with the command
// and box view texts given to the command callback (one that does nothing unless given).
CMySpriteButton* AddButton(CMySpriteButtonsContainter& container, int iId, int x = 0, int y = 0, int w = 0,
                           int h = 0, const char* szCommand = "", const char* szBoxView = "",
                           PFN_SPRITEBUTTON_COMMAND pfnCommand = nullptr,
                           PFN_SPRITEBUTTON_CALLBACK pfnCallback = nullptr);

// A test in its own folder with a one-monitor configuration (plus szConfig inside the section),
// a main window, the application as g_pApp, and cameras for the configured 3D monitors.
class CHostFrameTest : public CHostTest {
 protected:
  void SetUp() override { SetUpWith(ConfigKeys()); }
  void SetUpWith(const std::string& sConfig);
  // Keys of the configuration section that a fixture adds, one per line.
  virtual std::string ConfigKeys() const { return ""; }
  void TearDown() override;

  // One frame of dt seconds on the fake clock.
  void Frame(float dt);
  // Frames of 20 ms (about real time, for the picking thread) until the condition holds; false
  // after 5 s.
  bool FramesUntil(const std::function<bool()>& done);
  // Messages of that kind waiting for the main window, taken from its queue.
  int TakePosted(UINT uMsg, WPARAM wParam);
  // A holder of a stub plug-in module named szName whose 2D engine is the given table. The
  // modules share a scene bound to the first device, so they step.
  CSimModuleHolder* AddModule(const char* szName, CQtDataTable_Interface* pTable);
  // A sprite container without a device (its sheet is an empty file of the folder).
  CMySpriteButtonsContainter* MakeContainer();

  std::unique_ptr<CFrameTestApp> m_pApp;
  HWND m_hMainWindow = nullptr;
  CSimModuleFactory m_Factory;
  CSimModuleHostData m_HostData;
  CFrameTree m_ModuleFrames;
  CMyTransformObjectContainter m_ModuleObjects{true};
  std::vector<std::unique_ptr<CMySpriteButtonsContainter>> m_apContainers;
};
