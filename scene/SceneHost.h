// SceneHost: what the scene objects read of the host: two configuration flags, the main window, closing.
#pragma once

#include "platform/Windows.h"

// The host fills this record when it has read its configuration and created its windows; until
// then the scene works with the configuration defaults and without an owner window.
struct SSceneHost {
  bool bLookForDuplicated3DObjects = false;  // CHostConfig::bLookForDuplicated3DObjects
  bool bIgnoreIfNotFound = false;            // CHostConfig::bIgnoreIfNotFound
  HWND hMainWindow = nullptr;                // owner of the scene's error boxes
  // Closes the application (posts WM_CLOSE to the main window); null: nothing to close.
  void (*pfnCloseApplication)() = nullptr;
};

extern SSceneHost g_SceneHost;
