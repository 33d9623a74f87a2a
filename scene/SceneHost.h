// SceneHost: the two host-configuration flags that change the scene objects' lookups and reports.
#pragma once

// CHostConfig::bLookForDuplicated3DObjects and CHostConfig::bIgnoreIfNotFound of the application
// object of this program (or plug-in); their defaults (false) while there is none.
bool SceneLookForDuplicated3DObjects();
bool SceneIgnoreIfNotFound();
