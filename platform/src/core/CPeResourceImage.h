// CPeResourceImage: the resource directory of a Windows PE file held in memory, read as plain data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace TolvekPlatform {

// A resource type or name: a number, or a text (UTF-8, as stored, compared without case).
struct SResourceKey {
  bool bIsNumber = true;
  uint16_t wNumber = 0;
  std::string sText;

  bool Matches(const SResourceKey& other) const;
};

// One resource: its type, name and language, and where its bytes lie in the image.
struct SResourceEntry {
  SResourceKey type;
  SResourceKey name;
  uint16_t wLanguage = 0;
  const uint8_t* pData = nullptr;
  uint32_t dwSize = 0;
};

class CPeResourceImage {
 public:
  // Reads the resource directory of the image; the bytes must outlive the object.
  // Returns false with a reason when the image is not a well-formed PE file.
  bool Parse(const uint8_t* pImage, size_t nSize, std::string& sError);

  bool HasResources() const { return m_bHasResourceSection; }
  // Entries in the directory's order: by type, then name, then language.
  const std::vector<SResourceEntry>& Entries() const { return m_entries; }

  bool HasType(const SResourceKey& type) const;
  // The entry of a type and name; wLanguage 0xFFFF picks neutral, then US English, then the first.
  const SResourceEntry* Find(const SResourceKey& type, const SResourceKey& name, uint16_t wLanguage) const;
  // A string-table entry as UTF-16 code units; false when it is missing.
  bool FindString(unsigned uId, std::u16string& sText) const;

 private:
  std::vector<SResourceEntry> m_entries;
  bool m_bHasResourceSection = false;
};

// A resource key from a Win32 argument: MAKEINTRESOURCE value, "#123", or a text.
SResourceKey ResourceKeyFromArgument(const char* p);
SResourceKey ResourceKeyFromArgument(const wchar_t* p);

}  // namespace TolvekPlatform
