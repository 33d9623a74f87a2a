// CMyD3DApplication::ReadPTreeFromResource: INFO text of the resource library as a property tree.
#include "config/CMyD3DApplication.h"

#include <cstring>
#include <locale>
#include <sstream>
#include <string>

#include <boost/property_tree/info_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include "framework/CD3DApplication.h"

int CMyD3DApplication::ReadPTreeFromResource(HMODULE hLibrary, LPCSTR szName, const char* szType,
                                             boost::property_tree::ptree& tree) {
  if (!hLibrary) return 1;
  HRSRC hResource = FindResourceA(hLibrary, szName, szType);
  if (!hResource) return 1;
  DWORD dwSize = SizeofResource(hLibrary, hResource);
  if (dwSize == 0) return 1;
  HGLOBAL hData = LoadResource(hLibrary, hResource);
  if (!hData) return 1;
  const char* pBytes = static_cast<const char*>(LockResource(hData));
  if (!pBytes) return 1;

  // The text ends at the first zero byte, or with the resource; nothing past it is read.
  const void* pZero = std::memchr(pBytes, '\0', dwSize);
  std::string sText(pBytes, pZero ? static_cast<const char*>(pZero) : pBytes + dwSize);
  std::istringstream stream(sText);
  stream.imbue(std::locale());
  try {
    boost::property_tree::read_info(stream, tree);
  } catch (const boost::property_tree::file_parser_error& e) {
    tree.clear();
    std::string sMessage = std::string("Error loading PTree file form Resource (") + e.what() + ").\n";
    // At start-up no window exists yet, and the close request goes nowhere. It is posted: scene
    // texts are read while the devices are being set up, and closing from inside would tear
    // down what the readers still use.
    HWND hMain = g_hFrameworkMainWindow;
    if (MessageBoxA(hMain, sMessage.c_str(), "ERROR", MB_OK) == IDOK && hMain)
      PostMessageA(hMain, WM_CLOSE, 0, 0);
  }
  return 0;
}
