// The resource library "data.smr" and its name lookup: the id under which it stores a file.
#include "framework/FindDataResource.h"

#include <cstring>

HMODULE g_hResourceLibrary = nullptr;

namespace {

// One lookup: the wanted name and the id found (0 while not found).
struct SDataResourceSearch {
  char szName[255];
  int iFoundId;
};

// Called for every string block of the library; stops the enumeration at the first match.
BOOL CALLBACK FindNameInStringBlock(HMODULE hModule, LPCSTR szType, LPSTR szName, LONG_PTR lParam) {
  if (!IS_INTRESOURCE(szType) || LOWORD(szType) != LOWORD(RT_STRING)) return TRUE;
  if (!IS_INTRESOURCE(szName) || LOWORD(szName) >= 0xFFFF) return TRUE;
  SDataResourceSearch* pSearch = reinterpret_cast<SDataResourceSearch*>(lParam);

  // Block k holds the strings (k - 1) * 16 to (k - 1) * 16 + 15.
  const int iFirstId = (LOWORD(szName) - 1) * 16;
  for (int iId = iFirstId; iId < iFirstId + 16; ++iId) {
    char szText[256];
    int iLength = LoadStringA(hModule, static_cast<UINT>(iId), szText, sizeof(szText));
    if (iLength > 0 && std::strcmp(szText, pSearch->szName) == 0) {
      pSearch->iFoundId = iId;
      return FALSE;
    }
  }
  return TRUE;
}

}  // namespace

int FindDataResource(const char* szFileName, HMODULE hLibrary) {
  if (!szFileName || !hLibrary) return 0;
  SDataResourceSearch search;
  // A string table entry holds at most 255 characters, so a longer name cannot be listed; it
  // is not cut to fit, where it could match an entry that holds only its beginning.
  if (std::strlen(szFileName) >= sizeof(search.szName)) return 0;
  std::strcpy(search.szName, szFileName);
  search.iFoundId = 0;
  EnumResourceNamesA(hLibrary, RT_STRING, FindNameInStringBlock, reinterpret_cast<LONG_PTR>(&search));
  return search.iFoundId;
}
