// Resources of loaded PE libraries: find, size, load and lock them, string tables, enumeration.
#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "platform/PathResolution.h"
#include "platform/TextConversion.h"
#include "platform/Win32Core.h"
#include "platform/Win32Resources.h"
#include "platform/PlatformTestHooks.h"
#include "posix/ModuleRegistry.h"
#include "CPeResourceImage.h"

using namespace TolvekPlatform;

namespace {

// The language value FindResourceA and FindResourceW pass when the caller names none; FindEntry
// also uses it to tell a missing name from a missing language.
const uint16_t kAnyLanguage = 0xFFFF;

// Looks up the entry of a type, name and language and hands out the entry's own address as the
// HRSRC, which EntryOf later checks and turns back into the entry. Every failure sets the last
// error before returning null.
HRSRC FindEntry(HMODULE hModule, const SResourceKey& type, const SResourceKey& name, uint16_t wLanguage) {
  DWORD dwError = 0;
  const CPeResourceImage* image = ResourceImageOf(hModule, dwError);
  if (!image) {
    SetLastError(dwError);
    return nullptr;
  }
  if (!image->HasType(type)) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
  }
  const SResourceEntry* e = image->Find(type, name, wLanguage);
  if (!e) {
    // When the lookup in any language succeeds, the name exists and only the language is missing;
    // otherwise, or when no language was asked for, the name itself is reported missing.
    SetLastError(wLanguage == kAnyLanguage || !image->Find(type, name, kAnyLanguage)
                     ? ERROR_RESOURCE_NAME_NOT_FOUND
                     : ERROR_RESOURCE_LANG_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<HRSRC>(const_cast<SResourceEntry*>(e));
}

// The entry behind a resource handle, when it belongs to the module.
const SResourceEntry* EntryOf(HMODULE hModule, HRSRC hResInfo) {
  DWORD dwError = 0;
  const CPeResourceImage* image = ResourceImageOf(hModule, dwError);
  if (!image || !hResInfo) {
    SetLastError(image ? ERROR_INVALID_HANDLE : dwError);
    return nullptr;
  }
  const std::vector<SResourceEntry>& entries = image->Entries();
  // A handle counts only when it points exactly at one element of the module's entry array: with
  // three entries, first + 2 * sizeof(SResourceEntry) gives index 2, while first + 3 *
  // sizeof(SResourceEntry) or an address inside an element is refused with ERROR_INVALID_HANDLE.
  const uintptr_t first = reinterpret_cast<uintptr_t>(entries.data());
  const uintptr_t p = reinterpret_cast<uintptr_t>(hResInfo);
  if (p < first || p >= first + entries.size() * sizeof(SResourceEntry) ||
      (p - first) % sizeof(SResourceEntry)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return &entries[(p - first) / sizeof(SResourceEntry)];
}

bool LoadStringText(HINSTANCE hInstance, UINT uID, std::wstring& sText) {
  DWORD dwError = 0;
  const CPeResourceImage* image = ResourceImageOf(hInstance, dwError);
  std::u16string s16;
  // A module without a resource image reports the error ResourceImageOf gave; a string the image
  // lacks reports a missing name.
  if (!image || !image->FindString(uID, s16)) {
    SetLastError(image ? ERROR_RESOURCE_NAME_NOT_FOUND : dwError);
    return false;
  }
  sText = PlatformUtf16ToWide(s16);
  return true;
}

template <typename Char, typename Proc>
BOOL EnumNames(HMODULE hModule, const SResourceKey& type, const Char* lpType, Proc lpEnumFunc,
               LONG_PTR lParam) {
  DWORD dwError = 0;
  const CPeResourceImage* image = ResourceImageOf(hModule, dwError);
  if (!image) {
    SetLastError(dwError);
    return FALSE;
  }
  if (!lpEnumFunc || !image->HasType(type)) {
    SetLastError(lpEnumFunc ? ERROR_RESOURCE_TYPE_NOT_FOUND : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Each name once, even when it exists in several languages.
  for (const SResourceEntry* pEntry : image->NamesOf(type)) {
    const SResourceEntry& e = *pEntry;
    BOOL bGoOn;
    if (e.name.bIsNumber) {
      // A numbered name reaches the callback as the number cast to a pointer, the MAKEINTRESOURCE
      // form; a text name is converted into a local string whose buffer lives only for that call.
      bGoOn = lpEnumFunc(hModule, lpType, reinterpret_cast<Char*>(static_cast<ULONG_PTR>(e.name.wNumber)),
                         lParam);
    } else if constexpr (sizeof(Char) == 1) {
      std::string name = PlatformUtf8ToCp1252(e.name.sText);
      bGoOn = lpEnumFunc(hModule, lpType, &name[0], lParam);
    } else {
      std::wstring name = PlatformUtf8ToWide(e.name.sText.c_str());
      bGoOn = lpEnumFunc(hModule, lpType, &name[0], lParam);
    }
    // A callback that returns FALSE ends the enumeration, and the function reports that as a
    // failure with ERROR_RESOURCE_ENUM_USER_STOP.
    if (!bGoOn) {
      SetLastError(ERROR_RESOURCE_ENUM_USER_STOP);
      return FALSE;
    }
  }
  return TRUE;
}

}  // namespace

HRSRC FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType) {
  if (!lpType) {  // a null name is the number 0, which no resource has
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return FindEntry(hModule, ResourceKeyFromArgument(lpType), ResourceKeyFromArgument(lpName), kAnyLanguage);
}

HRSRC FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType) {
  if (!lpType) {  // a null name is the number 0, which no resource has
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return FindEntry(hModule, ResourceKeyFromArgument(lpType), ResourceKeyFromArgument(lpName), kAnyLanguage);
}

DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo) {
  const SResourceEntry* e = EntryOf(hModule, hResInfo);
  return e ? e->dwSize : 0;
}

// The handle is the resource data's own address, so LockResource gives it back unchanged.
HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo) {
  const SResourceEntry* e = EntryOf(hModule, hResInfo);
  if (!e) return nullptr;
  // An empty resource still gets a handle, as on Windows; its address is never read.
  return const_cast<uint8_t*>(e->pData);
}

LPVOID LockResource(HGLOBAL hResData) { return hResData; }

int LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax) {
  if (!lpBuffer || cchBufferMax <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::wstring wide;
  // A missing string still leaves an empty, terminated text in the buffer.
  if (!LoadStringText(hInstance, uID, wide)) {
    lpBuffer[0] = '\0';
    return 0;
  }
  // The wide text reaches the code page by way of UTF-8.
  std::string text = PlatformUtf8ToCp1252(PlatformWideToUtf8(wide.c_str()));
  // The text is cut to leave room for the terminator: with cchBufferMax 4 and the text "Hello",
  // three characters, "Hel", are copied and 3 is returned.
  const size_t n = std::min(text.size(), static_cast<size_t>(cchBufferMax - 1));
  std::memcpy(lpBuffer, text.data(), n);
  lpBuffer[n] = '\0';
  return static_cast<int>(n);
}

BOOL EnumResourceNamesA(HMODULE hModule, LPCSTR lpType, ENUMRESNAMEPROCA lpEnumFunc, LONG_PTR lParam) {
  if (!lpType) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return EnumNames<char>(hModule, ResourceKeyFromArgument(lpType), lpType, lpEnumFunc, lParam);
}
