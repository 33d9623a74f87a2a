// CResourceLibraryWriter: builds resource-only libraries (Windows PE files with a resource section) as test
// fixtures.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Fixtures in the form of the resource library "data.smr": a 32-bit PE DLL whose only
// section holds the resources. Types and names are numbers or texts (stored upper-case, as
// the resource compiler stores them); string-table texts are UTF-8 here and UTF-16 in the file.
class CResourceLibraryWriter {
 public:
  static const uint16_t kNeutralLanguage = 0x0000;
  static const uint16_t kEnglishUs = 0x0409;

  // A string-table entry (resource type 6, 16 strings per block).
  void AddString(unsigned uId, const std::string& sTextUtf8, uint16_t wLanguage = kNeutralLanguage);
  // A resource of a custom type named by text (such as "DX3D_SCI") under a number or a text.
  void AddResource(const std::string& sType, unsigned uId, const std::string& sData,
                   uint16_t wLanguage = kNeutralLanguage);
  void AddResource(const std::string& sType, const std::string& sName, const std::string& sData,
                   uint16_t wLanguage = kNeutralLanguage);
  // A resource of a numbered type (the standard types: 10 for raw data, ...).
  void AddResource(uint16_t wType, unsigned uId, const std::string& sData,
                   uint16_t wLanguage = kNeutralLanguage);

  // The file's bytes.
  std::string Build() const;
  // Writes the file; false when it cannot be written.
  bool WriteFile(const std::string& sPath) const;

 private:
  // A type or name: a number, or a text (upper-case).
  struct SKey {
    bool bText = false;
    uint16_t wNumber = 0;
    std::string sText;
    bool operator<(const SKey& o) const;
  };
  static SKey Number(unsigned n);
  static SKey Text(const std::string& s);

  // type -> name -> language -> bytes
  std::map<SKey, std::map<SKey, std::map<uint16_t, std::string>>> m_resources;
  // string-table entries: language -> id -> text
  std::map<uint16_t, std::map<unsigned, std::u16string>> m_strings;
};
