// CMyD3DApplication::LoadSdiLCDScreens: where the console screens of a scene description's rooms are read.
#include "config/CMyD3DApplication.h"

#include <boost/property_tree/ptree.hpp>

// The console screens are not read yet: every room keeps a null screen.
HRESULT CMyD3DApplication::LoadSdiLCDScreens(const char* /*szModuleDir*/, const char* /*szSceneFile*/,
                                             const char* /*szSerializableName*/,
                                             const char* /*szSmdFileName*/, bool /*bReload*/,
                                             int /*iModuleIndex*/, int /*iFirstFreeRoom*/,
                                             const boost::property_tree::ptree& /*rooms*/) {
  return S_OK;
}
