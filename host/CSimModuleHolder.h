// CSimModuleHolder: one simulation module with its plug-in library and its 2D engine library.
#pragma once

#include <list>
#include <memory>
#include <string>

#include "platform/Windows.h"
#include "shared/CQtDataTable_Interface.h"
#include "shared/CSimModule.h"
#include "shared/CSimModuleFactory.h"
#include "shared/CSimModuleHostData.h"

struct ID3DXFont;

// The holder binds its plug-in and the module's 2D engine when it is made and releases them when
// it is deleted. It is itself a state table whose operations all do nothing: a module whose
// entry names no 2D engine works against it. A plug-in or engine that cannot be bound shows an
// "Application error" box and asks the application to close; the holder then reports
// BindingFailed and nothing further is bound.
class CSimModuleHolder final : public CQtDataTable_Interface {
 public:
  typedef bool (*PFN_RegisterSimModulePlugin)(CSimModuleFactory*);
  typedef bool (*PFN_UnregisterSimModulePlugin)(CSimModuleFactory*);
  typedef const char* (*PFN_GetSimModulePluginName)();
  typedef double (*PFN_GetSimModulePluginTolvek3DVersion)();
  typedef CQtDataTable_Interface* (*PFN_CreateTolvek2QtDDL)(const char*);
  typedef void (*PFN_DestroyTolvek2QtDDL)();

  CSimModuleHolder(int iModuleNo, std::string sSimModulePath, std::string sSmdFileName,
                   std::string sSerializableName, std::string sTolvek2DQtFileName,
                   std::string sDescriptionsFileName, std::string sUseTolvek2DQtFromSM,
                   std::string sTolvek2DQtPath, CSimModuleFactory* pFactory, int i_gDT_ID,
                   CSimModuleHostData* pHostData);
  // Deletes the module, destroys and frees the holder's own 2D engine, unregisters the plug-in
  // and frees its library.
  ~CSimModuleHolder();
  CSimModuleHolder(const CSimModuleHolder&) = delete;
  CSimModuleHolder& operator=(const CSimModuleHolder&) = delete;

  // Binds the module's own 2D engine, or the holder itself when the entry names none.
  void LoadTolvek2DEngine();

  // One frame: the changes the 2D engine queued for 3D objects, the module's step and the
  // objects the trainee changed, written back to the 2D engine.
  void UpdateFrame(float fSeconds);

  // Forwarders to the module; without a module they do nothing (E_FAIL where they answer).
  void RenderText(ID3DXFont* pFont, int x, int y, bool bAll);
  void Init(CSimModuleHostData* pHostData);
  HRESULT CreateDeviceObjects(HMODULE hResourceLibrary, bool bFromResource);
  HRESULT StopWorkers();
  void OnSceneLoaded();
  // The module's sound emitters (those it owns by its serializable name), while its 2D engine
  // has states: each switched by its state (when it names one) and given the pitch of its
  // value; then the module's own sound update, whose result is returned (E_FAIL without a module).
  HRESULT UpdateSound(float fSeconds);
  // F5 shows or hides the module's 2D window in developer mode; then the module gets the message.
  LRESULT HandleWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

  // The plug-in or the 2D engine could not be bound (the application was asked to close).
  bool BindingFailed() const { return m_bBindingFailed; }

  HMODULE m_hSimModuleLibrary = nullptr;
  std::string m_sSimModulesDllFileName;
  std::string m_sSimModuleName;
  std::string m_sSimModulePath;
  std::string m_sSerializableName;
  std::string m_sTolvek2DQtFileName;
  std::string m_sSimModule_QDTDescriptionsXlsFileName;
  std::string m_sUseTolvek2DQtFromSM;
  std::string m_sTolvek2DQtPath;
  CSimModule* m_pSimModule = nullptr;
  PFN_RegisterSimModulePlugin m_pfnRegisterSimModulePlugin = nullptr;
  PFN_UnregisterSimModulePlugin m_pfnUnregisterSimModulePlugin = nullptr;
  PFN_GetSimModulePluginName m_pfnGetSimModulePluginName = nullptr;
  PFN_GetSimModulePluginTolvek3DVersion m_pfnGetSimModulePluginTolvek3DVersion = nullptr;
  CSimModuleFactory* m_pFactory = nullptr;
  CSimModuleHostData* m_pHostData = nullptr;
  HMODULE m_hTolvek2DLibrary = nullptr;

 private:
  // Loads szFile, retrying in the given folders (in order) while the file is not found.
  static HMODULE LoadFromFolders(const std::string& sFile, const std::string* asFolders, int iFolders,
                                 DWORD* pdwError);
  // Shows the load-error box for the file and closes the application.
  void FailLoad(DWORD dwError, const std::string& sFile);
  void FailBinding(const std::string& sText);
  // Holds a reference to the library whose creator made this module, when that is another
  // plug-in's (its own registration was refused), so the module's code stays loaded.
  void KeepCreatorLibraryLoaded();
  void WriteModuleInformationFile();
  // The frame's changes from the 2D engine, applied to the module's scene objects (taken and
  // dropped when the scene has no container for them): states, then parameters.
  bool SceneTakesChanges() const;
  void ApplyChangedStates(CQtDataTable_Interface& table);
  void ApplyChangedParameters(CQtDataTable_Interface& table);

  bool m_bBindingFailed = false;
  bool m_bRegistrationCalled = false;
  bool m_bRegistered = false;
  HMODULE m_hCreatorLibrary = nullptr;
};

// The module list in load order; deleting an entry deletes its holder.
extern std::list<std::unique_ptr<CSimModuleHolder>> g_SimModuleHolders;

// The one record of host data every module is created and initialised with.
extern CSimModuleHostData g_SimModuleHostData;

// Deletes every holder, first to last.
void DeleteSimModuleHolders();
