// SceneHost: the two host-configuration flags that change the scene objects' lookups and reports.
#include "scene/SceneHost.h"

#include "framework/CD3DApplication.h"

// The framework, the scene and the application object's readers are static libraries linked into
// the host program and again into the simulation-module plug-in, and each of the two keeps its own
// copy of their globals, as a DLL would. So g_pFrameworkApp here is the copy of the program that
// runs this code: the host's application object in the host, and in the plug-in its own copy,
// which no application object sets and which stays null. The plug-in's scene objects therefore
// take the defaults below; what the plug-in needs of the host's application it reaches through
// the pointer the host hands its modules.
bool SceneLookForDuplicated3DObjects() {
  return g_pFrameworkApp && g_pFrameworkApp->m_HostConfig.bLookForDuplicated3DObjects;
}

bool SceneIgnoreIfNotFound() { return g_pFrameworkApp && g_pFrameworkApp->m_HostConfig.bIgnoreIfNotFound; }
