// ISimModule: the operations through which the host drives a simulation module.
#pragma once

#include "platform/Windows.h"

struct ID3DXFont;
struct CSimModuleHostData;

// Host and plug-in are built from this one declaration: the order of declaration is the order
// of the virtual table and must never change.
class ISimModule {
 public:
  virtual ~ISimModule() = default;
  // Every frame, with the seconds since the last one.
  virtual void UpdateFrame(float fElapsedSeconds) = 0;
  // Takes the host's pointers and values; run at construction and again after a scene reload.
  virtual void Init(CSimModuleHostData* pHostData) = 0;
  virtual void ReleaseObjects() = 0;
  // Draws the module's numeric read-outs offset by (x, y); read-outs marked to hide only with bAll.
  virtual void RenderText(ID3DXFont* pFont, int x, int y, bool bAll) = 0;
  // Once, while the host creates its device objects.
  virtual int CreateDeviceObjects(void* hResourceLibrary, bool bGraphicsFromResource) = 0;
  // At shut-down: ends the module's worker threads and waits for them.
  virtual int StopWorkers() = 0;
  virtual void OnSceneLoaded() = 0;
  virtual int OnAudioUpdate(int iArg) = 0;
  // Every message of the host window that no menu button took.
  virtual int HandleWindowMessage(void* hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) = 0;
  virtual const char* GetSerializableName() = 0;
};
