// SceneHost: the two host-configuration flags that change the scene objects' lookups and reports.
#include "scene/SceneHost.h"

#include "framework/CD3DApplication.h"

bool SceneLookForDuplicated3DObjects() {
  return g_pFrameworkApp && g_pFrameworkApp->m_HostConfig.bLookForDuplicated3DObjects;
}

bool SceneIgnoreIfNotFound() { return g_pFrameworkApp && g_pFrameworkApp->m_HostConfig.bIgnoreIfNotFound; }
