// CPeResourceImage: the resource directory of a Windows PE file held in memory, read as plain data.
#include "CPeResourceImage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>

#include "platform/TextConversion.h"
#include "platform/PlatformTestHooks.h"

namespace TolvekPlatform {
namespace {

// Layout of the PE format (public description of the Portable Executable format).
const size_t kDosNewHeaderOffset = 0x3C;
// Sizes and offsets follow the PE format: the COFF file header is 20 bytes, each section header
// 40, and the resource table is entry 2 of the optional header's data directories.
const size_t kFileHeaderSize = 20;
const uint16_t kMagicPe32 = 0x10B;
const uint16_t kMagicPe32Plus = 0x20B;
const size_t kSectionHeaderSize = 40;
const unsigned kResourceDirectoryIndex = 2;
// Both flags are the high bit of a 32-bit field: in a directory entry's data field it marks a
// subtable, and in its name field a text name rather than a number.
const uint32_t kSubdirectoryFlag = 0x80000000u;
const uint32_t kNameIsTextFlag = 0x80000000u;
const uint16_t kRtString = 6;
const uint16_t kLangEnglishUs = 0x0409;
// Far more resources than a resource library holds (every name of a type is a 16-bit number or a
// text), and few enough to index; every entry keeps its own copy of its type's and name's texts,
// which together stay below a limit of their own.
const size_t kMaxResources = 65536;
// 16 MiB in total for the copied type and name texts of all entries of one parse.
const size_t kMaxKeyTextBytes = size_t(16) << 20;

// Little-endian reads over one buffer; U16, U32 and At do no bounds checks, so every read must
// first pass Has.
class CReader {
 public:
  CReader(const uint8_t* p, size_t n) : m_p(p), m_n(n) {}
  // Never computes offset + count, so it cannot wrap: with n = 100, offset 98 and count 4 give 4
  // <= 2, false.
  bool Has(size_t offset, size_t count) const { return offset <= m_n && count <= m_n - offset; }
  uint16_t U16(size_t o) const { return static_cast<uint16_t>(m_p[o] | (m_p[o + 1] << 8)); }
  uint32_t U32(size_t o) const {
    return static_cast<uint32_t>(m_p[o]) | (static_cast<uint32_t>(m_p[o + 1]) << 8) |
           (static_cast<uint32_t>(m_p[o + 2]) << 16) | (static_cast<uint32_t>(m_p[o + 3]) << 24);
  }
  const uint8_t* At(size_t o) const { return m_p + o; }

 private:
  const uint8_t* m_p;
  size_t m_n;
};

// Filled from a section header: virtual address at 12, virtual size at 8, raw data offset at 20,
// raw size at 16.
struct SSection {
  uint32_t dwVirtualAddress, dwVirtualSize, dwRawOffset, dwRawSize;
};

// Walks the three-level resource tree once; m_tablesRead and m_nKeyTextBytes accumulate, so each
// parse needs a new parser.
class CParser {
 public:
  CParser(const CReader& r, std::vector<SSection> sections, size_t dirOffset, size_t dirSize)
      : m_r(r), m_sections(std::move(sections)), m_dir(dirOffset), m_dirSize(dirSize) {}

  // One entry is shared by the whole walk: level 0 writes its type, level 1 its name, and level 2
  // fills in language and data and copies it to out.
  bool Run(std::vector<SResourceEntry>& out, std::string& sError) {
    SResourceEntry entry;
    return Directory(0, 0, entry, out, sError);
  }

 private:
  // File offset of an RVA range, or false when it lies outside every section's raw data.
  bool RvaToOffset(uint32_t rva, uint32_t size, size_t& offset) const {
    // Only raw data counts, so an RVA in a section's zero-filled tail past its raw size finds no
    // offset; 64-bit sums keep rva + size from wrapping.
    for (const SSection& s : m_sections) {
      const uint64_t span = s.dwRawSize;
      if (rva >= s.dwVirtualAddress && uint64_t(rva) + size <= uint64_t(s.dwVirtualAddress) + span) {
        offset = size_t(s.dwRawOffset) + (rva - s.dwVirtualAddress);
        return m_r.Has(offset, size);
      }
    }
    return false;
  }

  // A clear high bit means the low 16 bits are the number; otherwise the rest is an offset from
  // the directory's start to a UTF-16 count followed by that many code units.
  bool Key(uint32_t raw, SResourceKey& key, std::string& sError) const {
    if (!(raw & kNameIsTextFlag)) {
      key.bIsNumber = true;
      key.wNumber = static_cast<uint16_t>(raw & 0xFFFF);
      return true;
    }
    const size_t o = raw & ~kNameIsTextFlag;
    if (o + 2 > m_dirSize || !m_r.Has(m_dir + o, 2))
      return (sError = "resource name outside the section"), false;
    const size_t n = m_r.U16(m_dir + o);
    // n is at most 65535, so 2 + 2n cannot overflow; the whole text must lie inside the directory.
    if (o + 2 + 2 * n > m_dirSize) return (sError = "resource name outside the section"), false;
    std::u16string text;
    for (size_t i = 0; i < n; ++i) text += static_cast<char16_t>(m_r.U16(m_dir + o + 2 + 2 * i));
    key.bIsNumber = false;
    key.sText = PlatformWideToUtf8(PlatformUtf16ToWide(text).c_str());
    return true;
  }

  // One directory table: level 0 types, 1 names, 2 languages.
  // A table reached from two entries would list its resources again under every path to it, so
  // that a small file could name more resources than memory holds: each table is read once.
  bool Directory(size_t o, int level, SResourceEntry& entry, std::vector<SResourceEntry>& out,
                 std::string& sError) {
    // A table is a 16-byte header whose named and numbered entry counts sit at +12 and +14,
    // followed by 8 bytes per entry; 3 entries need o + 40 bytes.
    if (o + 16 > m_dirSize) return (sError = "resource directory outside the section"), false;
    // This also ends cycles, where a table points back to itself or an ancestor and the recursion
    // would never return.
    if (!m_tablesRead.insert(o).second) return (sError = "resource directory table used twice"), false;
    const size_t count = size_t(m_r.U16(m_dir + o + 12)) + m_r.U16(m_dir + o + 14);
    if (o + 16 + 8 * count > m_dirSize) return (sError = "resource directory outside the section"), false;
    for (size_t i = 0; i < count; ++i) {
      const size_t e = m_dir + o + 16 + 8 * i;
      const uint32_t nameField = m_r.U32(e), dataField = m_r.U32(e + 4);
      const bool bSubdirectory = (dataField & kSubdirectoryFlag) != 0;
      // The key is written into the shared entry before descending, so each sibling overwrites the
      // previous one's type or name.
      if (level < 2) {
        if (!bSubdirectory) return (sError = "resource directory without its next level"), false;
        if (!Key(nameField, level == 0 ? entry.type : entry.name, sError)) return false;
        if (!Directory(dataField & ~kSubdirectoryFlag, level + 1, entry, out, sError)) return false;
        continue;
      }
      if (bSubdirectory) return (sError = "resource directory deeper than three levels"), false;
      entry.wLanguage = static_cast<uint16_t>(nameField & 0xFFFF);
      // A data entry's offset is relative to the directory's start; its first 8 bytes are the
      // data's RVA and size.
      const size_t d = dataField;
      if (d + 16 > m_dirSize) return (sError = "resource data entry outside the section"), false;
      const uint32_t rva = m_r.U32(m_dir + d), size = m_r.U32(m_dir + d + 4);
      size_t offset = 0;
      // The data itself is found by RVA and may lie in any section.
      if (!RvaToOffset(rva, size, offset)) return (sError = "resource data outside the file"), false;
      if (out.size() >= kMaxResources)
        return (sError = "more than " + std::to_string(kMaxResources) + " resources"), false;
      // Each stored entry carries its own copy of both texts, so one long name under many
      // languages counts once per language.
      m_nKeyTextBytes += entry.type.sText.size() + entry.name.sText.size();
      if (m_nKeyTextBytes > kMaxKeyTextBytes) return (sError = "resource names too long"), false;
      // pData points into the caller's image, which must outlive the entries.
      entry.pData = m_r.At(offset);
      entry.dwSize = size;
      out.push_back(entry);
    }
    return true;
  }

  const CReader& m_r;
  std::vector<SSection> m_sections;
  size_t m_dir, m_dirSize;
  std::set<size_t> m_tablesRead;
  size_t m_nKeyTextBytes = 0;
};

// The form of a type or name under which equal keys meet: numbers by value, texts without case.
std::string IndexForm(const SResourceKey& key) {
  if (key.bIsNumber) return std::string(1, '#') + std::to_string(key.wNumber);
  std::string s = "$";
  for (char c : key.sText) s += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return s;
}

}  // namespace

// All state is reset first, so a failed parse leaves no entries or index from an earlier image.
bool CPeResourceImage::Parse(const uint8_t* pImage, size_t nSize, std::string& sError) {
  m_entries.clear();
  m_index.clear();
  m_names.clear();
  m_bHasResourceSection = false;
  CReader r(pImage, nSize);
  if (!r.Has(0, 64) || pImage[0] != 'M' || pImage[1] != 'Z') return (sError = "no MZ header"), false;
  // The PE header offset comes from the file, so it is checked before use.
  const size_t pe = r.U32(kDosNewHeaderOffset);
  if (!r.Has(pe, 4 + kFileHeaderSize) || std::memcmp(pImage + pe, "PE\0\0", 4) != 0)
    return (sError = "no PE header"), false;
  const size_t fileHeader = pe + 4;
  const unsigned nSections = r.U16(fileHeader + 2);
  const size_t optSize = r.U16(fileHeader + 16);
  const size_t opt = fileHeader + kFileHeaderSize;
  if (!r.Has(opt, optSize) || optSize < 2) return (sError = "truncated optional header"), false;
  const uint16_t magic = r.U16(opt);
  size_t dirCountAt = 0;
  // The count of data directories sits at 92 in PE32 and 108 in PE32+, where several fields before
  // it are 64 bits wide.
  if (magic == kMagicPe32)
    dirCountAt = 92;
  else if (magic == kMagicPe32Plus)
    dirCountAt = 108;
  else
    return (sError = "unknown optional header"), false;
  if (optSize < dirCountAt + 4) return (sError = "truncated optional header"), false;
  const uint32_t nDirs = r.U32(opt + dirCountAt);
  // Each data directory is 8 bytes (RVA, size), so the resource entry starts 16 bytes past the
  // count.
  const size_t dirEntry = opt + dirCountAt + 4 + 8 * kResourceDirectoryIndex;
  std::vector<SSection> sections;
  const size_t sectionTable = opt + optSize;
  // At most 65535 headers of 40 bytes, so the product fits.
  if (!r.Has(sectionTable, size_t(nSections) * kSectionHeaderSize))
    return (sError = "truncated section table"), false;
  for (unsigned i = 0; i < nSections; ++i) {
    const size_t s = sectionTable + i * kSectionHeaderSize;
    sections.push_back({r.U32(s + 12), r.U32(s + 8), r.U32(s + 20), r.U32(s + 16)});
  }
  // An image without a resource directory parses successfully with no entries, and
  // m_bHasResourceSection stays false.
  if (nDirs <= kResourceDirectoryIndex || dirEntry + 8 > opt + optSize) return true;  // no resources
  const uint32_t rva = r.U32(dirEntry), size = r.U32(dirEntry + 4);
  if (rva == 0 || size == 0) return true;
  size_t dirOffset = 0;
  bool bFound = false;
  for (const SSection& s : sections) {
    if (rva >= s.dwVirtualAddress && rva < uint64_t(s.dwVirtualAddress) + s.dwRawSize) {
      dirOffset = size_t(s.dwRawOffset) + (rva - s.dwVirtualAddress);
      // Offsets in the directory are relative to its start and stay inside the section.
      const size_t dirSize = size_t(s.dwRawSize) - (rva - s.dwVirtualAddress);
      if (!r.Has(dirOffset, dirSize)) return (sError = "resource section outside the file"), false;
      CParser parser(r, sections, dirOffset, dirSize);
      // A failed walk may have appended entries; they are dropped so that a failure yields none.
      if (!parser.Run(m_entries, sError)) {
        m_entries.clear();
        return false;
      }
      bFound = true;
      break;
    }
  }
  if (!bFound) return (sError = "resource directory outside every section"), false;
  // m_index lists every entry of a type and name in parse order (one per language); m_names takes
  // only the first entry of each distinct name, so NamesOf gives one entry per name.
  for (size_t i = 0; i < m_entries.size(); ++i) {
    const std::string sType = IndexForm(m_entries[i].type);
    std::vector<size_t>& aSameName = m_index[{sType, IndexForm(m_entries[i].name)}];
    if (aSameName.empty()) m_names[sType].push_back(i);
    aSameName.push_back(i);
  }
  m_bHasResourceSection = true;
  return true;
}

bool CPeResourceImage::HasType(const SResourceKey& type) const { return m_names.count(IndexForm(type)) != 0; }

// The pointers are into m_entries and hold only until the next Parse.
std::vector<const SResourceEntry*> CPeResourceImage::NamesOf(const SResourceKey& type) const {
  std::vector<const SResourceEntry*> aNames;
  const auto it = m_names.find(IndexForm(type));
  if (it != m_names.end())
    for (size_t i : it->second) aNames.push_back(&m_entries[i]);
  return aNames;
}

// 0xFFFF accepts any language, preferring language 0, then the first 0x0409 entry, then the first
// listed; any other value needs an exact match.
const SResourceEntry* CPeResourceImage::Find(const SResourceKey& type, const SResourceKey& name,
                                             uint16_t wLanguage) const {
  const auto it = m_index.find({IndexForm(type), IndexForm(name)});
  if (it == m_index.end()) return nullptr;
  const SResourceEntry* first = nullptr;
  const SResourceEntry* english = nullptr;
  for (size_t i : it->second) {
    const SResourceEntry& e = m_entries[i];
    if (wLanguage != 0xFFFF) {
      if (e.wLanguage == wLanguage) return &e;
      continue;
    }
    if (e.wLanguage == 0) return &e;
    if (e.wLanguage == kLangEnglishUs && !english) english = &e;
    if (!first) first = &e;
  }
  return english ? english : first;
}

// A string table block holds 16 counted UTF-16 strings: id 35 is block 35 / 16 + 1 = 3, slot 35 %
// 16 = 3. An empty slot gives false.
bool CPeResourceImage::FindString(unsigned uId, std::u16string& sText) const {
  SResourceKey type, block;
  type.wNumber = kRtString;
  block.wNumber = static_cast<uint16_t>((uId >> 4) + 1);
  if (uId > 0xFFFF) return false;
  const SResourceEntry* e = Find(type, block, 0xFFFF);
  if (!e) return false;
  // Reads are bounded by the resource's size, so a truncated block returns false.
  CReader r(e->pData, e->dwSize);
  size_t o = 0;
  for (unsigned i = 0; i < 16; ++i) {
    if (!r.Has(o, 2)) return false;
    const size_t n = r.U16(o);
    o += 2;
    if (!r.Has(o, 2 * n)) return false;
    if (i == (uId & 15)) {
      sText.clear();
      for (size_t k = 0; k < n; ++k) sText += static_cast<char16_t>(r.U16(o + 2 * k));
      return n > 0;
    }
    o += 2 * n;
  }
  return false;
}

// A pointer value below 0x10000 is an integer id, as MAKEINTRESOURCE produces; "#" followed by
// decimal digits is also a number; anything else is a text name.
SResourceKey ResourceKeyFromArgument(const char* p) {
  SResourceKey key;
  if (reinterpret_cast<uintptr_t>(p) >> 16 == 0) {
    key.wNumber = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(p));
    return key;
  }
  if (p[0] == '#') {
    key.wNumber = static_cast<uint16_t>(std::strtoul(p + 1, nullptr, 10));
    return key;
  }
  key.bIsNumber = false;
  key.sText = p;
  return key;
}

// Texts become UTF-8 before the narrow overload handles them, so "#" numbers and names work as
// they do there.
SResourceKey ResourceKeyFromArgument(const wchar_t* p) {
  if (reinterpret_cast<uintptr_t>(p) >> 16 == 0)
    return ResourceKeyFromArgument(reinterpret_cast<const char*>(p));
  const std::string s = PlatformWideToUtf8(p);
  return ResourceKeyFromArgument(s.c_str());
}

}  // namespace TolvekPlatform
