// CResourceLibraryWriter: builds resource-only libraries (Windows PE files with a resource section) as test
// fixtures.
#include "tests/support/ResourceLibraryWriter.h"

#include <cctype>
#include <fstream>

namespace {

// The section is mapped at this RVA, directly after the headers' page, so each data entry's RVA is
// this value plus the data's offset within the section.
const uint32_t kSectionRva = 0x1000;
const uint32_t kFileAlignment = 0x200;
const uint32_t kSectionAlignment = 0x1000;
// The headers take one file-alignment unit. The section header ends at offset 0x160, well inside
// it, and the section's raw data starts here.
const uint32_t kHeadersSize = 0x200;
const uint16_t kRtString = 6;

// Rounds v up to a multiple of a: AlignUp(0x30, 0x200) is 0x200, and AlignUp(0x200, 0x200) stays
// 0x200.
uint32_t AlignUp(uint32_t v, uint32_t a) { return (v + a - 1) / a * a; }

// Writes little-endian into a buffer that already has its size; o must leave room, since nothing
// here grows the string.
void Put16(std::string& b, size_t o, uint32_t v) {
  b[o] = static_cast<char>(v & 0xFF);
  b[o + 1] = static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string& b, size_t o, uint32_t v) {
  Put16(b, o, v & 0xFFFF);
  Put16(b, o + 2, v >> 16);
}

// Decodes by the lead byte's high bits: 0xC3 0xA9 gives extra 1 and c = 0x03, then (0x03 << 6) |
// 0x29 = 0xE9. Code points of 0x10000 and above become a surrogate pair.
std::u16string Utf8ToUtf16(const std::string& s) {
  std::u16string out;
  for (size_t i = 0; i < s.size();) {
    uint32_t c = static_cast<unsigned char>(s[i]);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (extra) c &= (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < s.size(); ++k)
      c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += extra + 1;
    if (c >= 0x10000) {
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

}  // namespace

bool CResourceLibraryWriter::SKey::operator<(const SKey& o) const {
  // Texts come before numbers; each group in ascending order, as in a resource directory.
  if (bText != o.bText) return bText;
  return bText ? sText < o.sText : wNumber < o.wNumber;
}

CResourceLibraryWriter::SKey CResourceLibraryWriter::Number(unsigned n) {
  SKey k;
  k.wNumber = static_cast<uint16_t>(n);
  return k;
}

// Upper-cases byte by byte, so only ASCII letters change. Two names that differ only in case
// become one key, and the later AddResource replaces the earlier data.
CResourceLibraryWriter::SKey CResourceLibraryWriter::Text(const std::string& s) {
  SKey k;
  k.bText = true;
  for (char c : s) k.sText += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return k;
}

// Build groups the strings into blocks. Adding the same id and language again replaces the text.
void CResourceLibraryWriter::AddString(unsigned uId, const std::string& sTextUtf8, uint16_t wLanguage) {
  m_strings[wLanguage][uId] = Utf8ToUtf16(sTextUtf8);
}

void CResourceLibraryWriter::AddResource(const std::string& sType, unsigned uId, const std::string& sData,
                                         uint16_t wLanguage) {
  m_resources[Text(sType)][Number(uId)][wLanguage] = sData;
}

void CResourceLibraryWriter::AddResource(const std::string& sType, const std::string& sName,
                                         const std::string& sData, uint16_t wLanguage) {
  m_resources[Text(sType)][Text(sName)][wLanguage] = sData;
}

void CResourceLibraryWriter::AddResource(uint16_t wType, unsigned uId, const std::string& sData,
                                         uint16_t wLanguage) {
  m_resources[Number(wType)][Number(uId)][wLanguage] = sData;
}

std::string CResourceLibraryWriter::Build() const {
  // String tables become resources of type 6: block (id / 16) + 1 holds 16 counted strings.
  auto resources = m_resources;
  for (const auto& lang : m_strings) {
    std::map<unsigned, std::string> blocks;
    // Only creates the block keys: ids 17 and 20 both fall in block 2, which covers ids 16 to 31.
    for (const auto& entry : lang.second) blocks[entry.first / 16 + 1];
    for (auto& block : blocks) {
      std::string data;
      for (unsigned i = 0; i < 16; ++i) {
        const unsigned id = (block.first - 1) * 16 + i;
        auto it = lang.second.find(id);
        // Ids missing from a block get a zero length, so every block holds exactly 16 counted
        // strings.
        const std::u16string text = it == lang.second.end() ? std::u16string() : it->second;
        std::string entry(2 + 2 * text.size(), '\0');
        Put16(entry, 0, static_cast<uint32_t>(text.size()));
        for (size_t k = 0; k < text.size(); ++k) Put16(entry, 2 + 2 * k, text[k]);
        data += entry;
      }
      // The block overwrites any type-6 resource added through AddResource under the same number
      // and language.
      resources[Number(kRtString)][Number(block.first)][lang.first] = data;
    }
  }

  // Layout of the section: every directory table, then the name texts, then the data
  // entries, then the data itself.
  uint32_t dirSize = 16 + 8 * static_cast<uint32_t>(resources.size());
  uint32_t dataEntries = 0;
  for (const auto& type : resources) {
    // Each directory table is a 16-byte header plus 8 bytes per entry. There is one root table,
    // one table per type, and one per name that lists its languages.
    dirSize += 16 + 8 * static_cast<uint32_t>(type.second.size());
    for (const auto& name : type.second) {
      dirSize += 16 + 8 * static_cast<uint32_t>(name.second.size());
      // One 16-byte data entry for each language of every name.
      dataEntries += static_cast<uint32_t>(name.second.size());
    }
  }
  uint32_t textSize = 0;
  for (const auto& type : resources) {
    // A name text is a 16-bit length followed by UTF-16 units, with no terminator. It is measured
    // the same way putText writes it, so the offsets agree.
    if (type.first.bText) textSize += 2 + 2 * static_cast<uint32_t>(Utf8ToUtf16(type.first.sText).size());
    for (const auto& name : type.second)
      if (name.first.bText) textSize += 2 + 2 * static_cast<uint32_t>(Utf8ToUtf16(name.first.sText).size());
  }
  const uint32_t textStart = dirSize;
  // Data entries start on a 4-byte boundary, while the texts before them may end on any even
  // offset.
  const uint32_t entryStart = AlignUp(textStart + textSize, 4);
  uint32_t dataStart = entryStart + 16 * dataEntries;
  uint32_t sectionSize = dataStart;
  for (const auto& type : resources)
    for (const auto& name : type.second)
      for (const auto& lang : name.second)
        sectionSize = AlignUp(sectionSize, 8) + static_cast<uint32_t>(lang.second.size());

  std::string sec(sectionSize, '\0');
  uint32_t nextDir = 0, nextText = textStart, nextEntry = entryStart, nextData = dataStart;
  // Returns the text's offset from the section start with the high bit set, which marks a named
  // entry rather than a numbered one.
  auto putText = [&](const SKey& key) {
    const uint32_t at = nextText;
    const std::u16string text = Utf8ToUtf16(key.sText);
    Put16(sec, at, static_cast<uint32_t>(text.size()));
    for (size_t k = 0; k < text.size(); ++k) Put16(sec, at + 2 + 2 * k, text[k]);
    nextText += 2 + 2 * static_cast<uint32_t>(text.size());
    return at | 0x80000000u;
  };
  // Tables are handed out one after another in the order requested: root first, then each type's
  // table followed by its names' tables. The headers' other fields stay zero.
  auto putTable = [&](size_t nText, size_t nNumber) {
    const uint32_t at = nextDir;
    Put16(sec, at + 12, static_cast<uint32_t>(nText));
    Put16(sec, at + 14, static_cast<uint32_t>(nNumber));
    nextDir += 16 + 8 * static_cast<uint32_t>(nText + nNumber);
    return at;
  };
  auto countText = [](const auto& m) {
    size_t n = 0;
    for (const auto& e : m) n += e.first.bText ? 1 : 0;
    return n;
  };

  // Map order already puts text keys before numbers, which is the order the counts at offsets 12
  // and 14 describe.
  const uint32_t root = putTable(countText(resources), resources.size() - countText(resources));
  size_t iType = 0;
  for (const auto& type : resources) {
    const size_t nText = countText(type.second);
    const uint32_t typeTable = putTable(nText, type.second.size() - nText);
    Put32(sec, root + 16 + 8 * iType, type.first.bText ? putText(type.first) : type.first.wNumber);
    // The high bit marks the offset as pointing to another directory table rather than to a data
    // entry.
    Put32(sec, root + 16 + 8 * iType + 4, typeTable | 0x80000000u);
    size_t iName = 0;
    for (const auto& name : type.second) {
      // Language tables never have named entries; the language id is the entry's number.
      const uint32_t langTable = putTable(0, name.second.size());
      Put32(sec, typeTable + 16 + 8 * iName, name.first.bText ? putText(name.first) : name.first.wNumber);
      Put32(sec, typeTable + 16 + 8 * iName + 4, langTable | 0x80000000u);
      size_t iLang = 0;
      for (const auto& lang : name.second) {
        nextData = AlignUp(nextData, 8);
        Put32(sec, langTable + 16 + 8 * iLang, lang.first);
        Put32(sec, langTable + 16 + 8 * iLang + 4, nextEntry);
        // A data entry holds the data's RVA, not its section offset, then its size. The code page
        // and reserved fields stay zero.
        Put32(sec, nextEntry, kSectionRva + nextData);
        Put32(sec, nextEntry + 4, static_cast<uint32_t>(lang.second.size()));
        sec.replace(nextData, lang.second.size(), lang.second);
        nextData += static_cast<uint32_t>(lang.second.size());
        nextEntry += 16;
        ++iLang;
      }
      ++iName;
    }
    ++iType;
  }

  // Headers of a 32-bit DLL with one initialised, readable section ".rsrc".
  const uint32_t rawSize = AlignUp(sectionSize, kFileAlignment);
  // Example: a section of 0x30 bytes takes 0x200 bytes in the file and one 0x1000 page in the
  // image, so SizeOfImage becomes 0x2000.
  std::string file(kHeadersSize + rawSize, '\0');
  file[0] = 'M';
  file[1] = 'Z';
  // The PE signature sits at 0x40, right after the 64-byte DOS header, and offset 0x3C points to
  // it.
  const uint32_t pe = 0x40;
  Put32(file, 0x3C, pe);
  file.replace(pe, 4, std::string("PE\0\0", 4));
  const uint32_t coff = pe + 4;
  Put16(file, coff + 0, 0x014C);   // i386
  Put16(file, coff + 2, 1);        // one section
  Put16(file, coff + 16, 224);     // optional header size
  Put16(file, coff + 18, 0x2102);  // executable image, 32-bit, DLL
  const uint32_t opt = coff + 20;
  Put16(file, opt + 0, 0x10B);    // PE32
  Put32(file, opt + 8, rawSize);  // initialised data
  // BaseOfData. The entry point at opt + 16 stays zero, which the loader reads as a DLL with no
  // entry point to call.
  Put32(file, opt + 24, kSectionRva);
  Put32(file, opt + 28, 0x10000000);  // image base
  Put32(file, opt + 32, kSectionAlignment);
  Put32(file, opt + 36, kFileAlignment);
  Put16(file, opt + 40, 6);  // operating system version 6.0
  Put16(file, opt + 48, 6);  // subsystem version 6.0
  Put32(file, opt + 56, kSectionRva + AlignUp(sectionSize, kSectionAlignment));
  Put32(file, opt + 60, kHeadersSize);
  Put16(file, opt + 68, 2);  // Windows GUI
  // Stack and heap reserve and commit sizes.
  Put32(file, opt + 72, 0x100000);
  Put32(file, opt + 76, 0x1000);
  Put32(file, opt + 80, 0x100000);
  Put32(file, opt + 84, 0x1000);
  Put32(file, opt + 92, 16);  // data directories
  // Data directory 2 is the resource table; its RVA and size cover the whole section.
  Put32(file, opt + 96 + 8 * 2, kSectionRva);
  Put32(file, opt + 96 + 8 * 2 + 4, sectionSize);
  const uint32_t section = opt + 224;
  file.replace(section, 8, std::string(".rsrc\0\0\0", 8));
  Put32(file, section + 8, sectionSize);
  Put32(file, section + 12, kSectionRva);
  Put32(file, section + 16, rawSize);
  Put32(file, section + 20, kHeadersSize);
  Put32(file, section + 36, 0x40000040);  // initialised data, readable
  // The section's bytes land at file offset 0x200, the offset PointerToRawData names; the rest up
  // to rawSize stays zero padding.
  file.replace(kHeadersSize, sec.size(), sec);
  return file;
}

bool CResourceLibraryWriter::WriteFile(const std::string& sPath) const {
  std::ofstream out(sPath, std::ios::binary | std::ios::trunc);
  const std::string bytes = Build();
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // False if the file could not be opened or the write failed. The stream closes when out goes out
  // of scope.
  return static_cast<bool>(out);
}
