// CMyD3DApplication: the host's application object, shared with the plug-in that reads its members.
#pragma once

#include <string>
#include <vector>

#include <boost/property_tree/ptree_fwd.hpp>

#include "platform/Windows.h"
#include "config/CHostConfig.h"
#include "config/CSimModuleDescription.h"

class CMyD3DApplication {
 public:
  // Creates the module-list mutex, loads the resource library "data.smr", takes the
  // configuration path from the command line ("-sci" or "/sci", else "Config.sci") and reads
  // the configuration.
  CMyD3DApplication();
  ~CMyD3DApplication();
  CMyD3DApplication(const CMyD3DApplication&) = delete;
  CMyD3DApplication& operator=(const CMyD3DApplication&) = delete;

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

  CHostConfig m_HostConfig;
  // One entry per module to load, in configuration order; guarded by m_hSimModulesMutex.
  std::vector<CSimModuleDescription> m_SimModuleDescriptions;
  HANDLE m_hSimModulesMutex = nullptr;  // unnamed, recursive for its owner thread
};

// Start mode: 0 = 3D station, 1 = one plain window without Direct3D (station roles 200 to 299).
// The configuration reader switches it on, never off.
extern int g_bNo3D;

// The resource library "data.smr", null when it is absent.
extern HMODULE g_hResourceLibrary;
