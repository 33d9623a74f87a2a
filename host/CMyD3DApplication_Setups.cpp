// CMyD3DApplication: saving and loading set-up files (the shared value table and every module's part).
#include <sstream>
#include <string>

#include <boost/format.hpp>
#include <boost/property_tree/info_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include "platform/WholeFileWriting.h"
#include "host/HostApplication.h"
#include "host/CSimModuleHolder.h"
#include "host/SetupBlockText.h"
#include "host/SharedValueTable.h"

namespace {

using boost::property_tree::ptree;

const char kHostSection[] = "Tolvek3D";
const char kModulesSection[] = "Simulator_Modules";

std::string BlockKey(int n) { return (boost::format("g_DT_%d") % n).str(); }

// The path to write a file named the Windows way: its folder resolved as an existing one is, and
// the file's own name as given.
std::string WritablePath(const std::string& sFile) {
  const size_t iSlash = sFile.find_last_of("/\\");
  if (iSlash == std::string::npos) return sFile;
  const std::string sFolder = sFile.substr(0, iSlash);
  return (sFolder.empty() ? std::string() : PlatformResolvePath(sFolder)) + "/" + sFile.substr(iSlash + 1);
}

// Writes the tree as the whole file (the previous file stays as it was when that fails); false
// with the reason in sError when the file cannot be written.
bool WriteInfoFileWhole(const std::string& sPath, const ptree& tree, std::string& sError) {
  std::ostringstream text;
  try {
    boost::property_tree::write_info(text, tree, boost::property_tree::info_writer_make_settings(' ', 4));
  } catch (const std::exception& e) {
    sError = e.what();
    return false;
  }
  return PlatformWriteFileWhole(sPath, text.str(), sError);
}

}  // namespace

void CMyD3DApplication::SaveSetup(const char* szFile) {
  if (!szFile) return;
  ptree tree;
  ptree& host = tree.add_child(kHostSection, ptree());
  if (g_SharedValueTable)
    for (int n = 0; n < SHARED_VALUE_BLOCKS; ++n)
      host.put(ptree::path_type(BlockKey(n), '\0'),
               FormatSharedValueBlock(g_SharedValueTable + n * SHARED_VALUES_PER_BLOCK));

  ptree& modules = tree.add_child(kModulesSection, ptree());
  for (auto& pHolder : g_SimModuleHolders)
    if (pHolder->m_pSimModule) pHolder->m_pSimModule->Save(modules, pHolder->m_sSerializableName.c_str());

  std::string sError;
  if (!WriteInfoFileWhole(WritablePath(szFile), tree, sError)) {
    const std::string sText = (boost::format("File %s can not be written!\n%s.") % szFile % sError).str();
    MessageBoxA(nullptr, sText.c_str(), "Saving setup error", MB_OK | MB_ICONEXCLAMATION);
  }

  for (auto& pHolder : g_SimModuleHolders)
    if (pHolder->m_pSimModule)
      pHolder->m_pSimModule->RemoveFromTree(modules, pHolder->m_sSerializableName.c_str());
}

void CMyD3DApplication::LoadSetup(const char* szFile) {
  if (!szFile) return;
  if (GetFileAttributesA(szFile) == INVALID_FILE_ATTRIBUTES) {
    const std::string sText = (boost::format("File %s can not be found!") % szFile).str();
    MessageBoxA(nullptr, sText.c_str(), "Loading setup error", MB_OK | MB_ICONINFORMATION);
    return;
  }
  m_bSetupLoading = true;
  m_bSetupLoaded = true;

  ptree tree;
  try {
    boost::property_tree::read_info(PlatformResolvePath(szFile), tree);
  } catch (const boost::property_tree::ptree_error& e) {
    // Nothing was applied, so nothing settles; the application closes once the module that asked
    // for the load has returned (its library may go with the close).
    m_bSetupLoading = false;
    m_bSetupLoaded = false;
    const std::string sText =
        (boost::format("Error loading PTree file \"%1%\"  (%2%).\n") % szFile % e.what()).str();
    // The program ends as after any other failure: with the failure exit code.
    if (MessageBoxA(m_hMainWindow, sText.c_str(), "ERROR", MB_OK) == IDOK && m_hMainWindow) {
      m_bClosingOnFailure = true;
      PostMessageA(m_hMainWindow, WM_CLOSE, 0, 0);
    }
    return;
  }

  const ptree& host =
      tree.get_child(ptree::path_type(kHostSection, '\0'), CalborClasses::CSerializable::EmptyTree());
  if (g_SharedValueTable)
    for (int n = 0; n < SHARED_VALUE_BLOCKS; ++n)
      ApplySharedValueBlock(host.get<std::string>(ptree::path_type(BlockKey(n), '\0'), ""),
                            g_SharedValueTable + n * SHARED_VALUES_PER_BLOCK);

  const ptree& modules =
      tree.get_child(ptree::path_type(kModulesSection, '\0'), CalborClasses::CSerializable::EmptyTree());
  for (auto& pHolder : g_SimModuleHolders) {
    CSimModule* pModule = pHolder->m_pSimModule;
    if (!pModule) continue;
    try {
      pModule->Load(modules, pHolder->m_sSerializableName.c_str());
      if (pModule->m_pQDT && pModule->m_pQDT->GetStatesCount() != 0) pModule->m_pQDT->QueueAllObjectStates();
    } catch (...) {
      // A module part that cannot be read leaves that module as it was; the others still load.
    }
  }

  m_bSetupSettling = true;
  m_bSetupLoading = false;
}
