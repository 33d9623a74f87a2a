// CPeResourceImage: the resource directory of a Windows PE file held in memory, read as plain data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace TolvekPlatform {

// A resource type or name: a number, or a text (UTF-8, as stored, compared without case).
struct SResourceKey {
  bool bIsNumber = true;
  uint16_t wNumber = 0;
  std::string sText;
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
  // Returns false with a reason when the image is not a well-formed PE file, when a directory
  // table is reached from two entries, or when it lists more than 65536 resources.
  bool Parse(const uint8_t* pImage, size_t nSize, std::string& sError);

  bool HasResources() const { return m_bHasResourceSection; }
  // Entries in the directory's order: by type, then name, then language.
  const std::vector<SResourceEntry>& Entries() const { return m_entries; }

  bool HasType(const SResourceKey& type) const;
  // The first entry of each name of the type (a name may exist in several languages), in
  // directory order.
  std::vector<const SResourceEntry*> NamesOf(const SResourceKey& type) const;
  // The entry of a type and name; wLanguage 0xFFFF picks neutral, then US English, then the first.
  const SResourceEntry* Find(const SResourceKey& type, const SResourceKey& name, uint16_t wLanguage) const;
  // A string-table entry as UTF-16 code units; false when it is missing.
  bool FindString(unsigned uId, std::u16string& sText) const;

 private:
  std::vector<SResourceEntry> m_entries;
  // Positions in m_entries of each type and name (numbers by value, texts without case), in
  // directory order; and of each type, the position of each name's first entry.
  std::map<std::pair<std::string, std::string>, std::vector<size_t>> m_index;
  std::map<std::string, std::vector<size_t>> m_names;
  bool m_bHasResourceSection = false;
};

// A resource key from a Win32 argument: MAKEINTRESOURCE value, "#123", or a text.
SResourceKey ResourceKeyFromArgument(const char* p);
SResourceKey ResourceKeyFromArgument(const wchar_t* p);

}  // namespace TolvekPlatform
