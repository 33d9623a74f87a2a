// CNameIndex: finds the entries of a name-keyed map by a C string, without building a key string.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// A name's hash and length, worked out once: a name found in one index is looked up in the others
// with the same key (they all hash alike), without going over its bytes again.
struct SNameKey {
  const char* szName;
  size_t uLength;
  std::uint64_t uHash;
};

// An open-addressing index over the entries of a map whose keys are std::string and whose
// entries stay where they are (std::unordered_map, std::map): a name given as a C string is hashed
// once, in one pass over its bytes, and compared in full with each name of the same hash and
// length. The index keeps its own copy of the names' bytes side by side, so that a look-up reads
// the slots and those bytes and touches the map's entry only to return it. The index never removes
// an entry: it serves maps whose names are only ever added. Not thread-safe: the map's own lock
// covers it.
template <class TEntry>
class CNameIndex {
 public:
  // A name's hash and length, worked out once for a look-up and a following Add.
  using SKey = SNameKey;

  static SKey MakeKey(const char* szName) {
    const size_t uLength = std::strlen(szName);
    return {szName, uLength, Hash(szName, uLength)};
  }

  // The entry of the name, or null when it was not added.
  TEntry* Find(const SKey& key) const {
    if (m_Slots.empty()) return nullptr;
    for (size_t i = key.uHash & m_uMask;; i = (i + 1) & m_uMask) {
      const SSlot& slot = m_Slots[i];
      if (!slot.pEntry) return nullptr;
      if (slot.uHash == key.uHash && slot.uLength == key.uLength &&
          Equal(m_Names.data() + slot.uOffset, key.szName, key.uLength))
        return slot.pEntry;
    }
  }

  // Adds an entry of the map under its key (not in the index yet).
  void Add(const SKey& key, TEntry* pEntry) {
    if ((m_uCount + 1) * 2 > m_Slots.size()) Grow();
    const SSlot slot{key.uHash, pEntry, static_cast<std::uint32_t>(m_Names.size()),
                     static_cast<std::uint32_t>(key.uLength)};
    m_Names.insert(m_Names.end(), key.szName, key.szName + key.uLength);
    Place(slot);
    ++m_uCount;
  }

 private:
  struct SSlot {
    std::uint64_t uHash = 0;
    TEntry* pEntry = nullptr;
    std::uint32_t uOffset = 0;  // the name's bytes in m_Names
    std::uint32_t uLength = 0;
  };

  static std::uint64_t Mix(std::uint64_t a, std::uint64_t b) {
    const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
  }

  static std::uint64_t Load8(const char* p) {
    std::uint64_t u;
    std::memcpy(&u, p, 8);
    return u;
  }

  static std::uint64_t Load4(const char* p) {
    std::uint32_t u;
    std::memcpy(&u, p, 4);
    return u;
  }

  // Eight bytes at a time (the first and last words overlap for the tail), mixed by 128-bit
  // multiplication; short names are read as two overlapping 4-byte words or byte by byte.
  static std::uint64_t Hash(const char* p, size_t uLength) {
    constexpr std::uint64_t K0 = 0xa0761d6478bd642full, K1 = 0xe7037ed1a0b428dbull,
                            K2 = 0x8ebc6af09c88c6e3ull;
    std::uint64_t h = K0 ^ uLength;
    if (uLength >= 8) {
      const char* const pLast = p + uLength - 8;
      while (p < pLast) {
        h = Mix(h ^ Load8(p), K1);
        p += 8;
      }
      h = Mix(h ^ Load8(pLast), K2);
    } else if (uLength >= 4) {
      h = Mix(h ^ (Load4(p) << 32 | Load4(p + uLength - 4)), K1);
    } else if (uLength > 0) {
      const std::uint64_t u = static_cast<unsigned char>(p[0]) << 16 |
                              static_cast<unsigned char>(p[uLength / 2]) << 8 |
                              static_cast<unsigned char>(p[uLength - 1]);
      h = Mix(h ^ u, K1);
    }
    return Mix(h, K2);
  }

  // Whether two texts of one length are equal, compared a word at a time as Hash reads them.
  static bool Equal(const char* a, const char* b, size_t uLength) {
    if (uLength >= 8) {
      for (size_t i = 0; i + 8 < uLength; i += 8)
        if (Load8(a + i) != Load8(b + i)) return false;
      return Load8(a + uLength - 8) == Load8(b + uLength - 8);
    }
    if (uLength >= 4) return Load4(a) == Load4(b) && Load4(a + uLength - 4) == Load4(b + uLength - 4);
    for (size_t i = 0; i < uLength; ++i)
      if (a[i] != b[i]) return false;
    return true;
  }

  void Place(const SSlot& slot) {
    size_t i = slot.uHash & m_uMask;
    while (m_Slots[i].pEntry) i = (i + 1) & m_uMask;
    m_Slots[i] = slot;
  }

  void Grow() {
    std::vector<SSlot> old;
    old.swap(m_Slots);
    m_Slots.resize(old.empty() ? 64 : old.size() * 2);
    m_uMask = m_Slots.size() - 1;
    for (const SSlot& slot : old)
      if (slot.pEntry) Place(slot);
  }

  std::vector<SSlot> m_Slots;
  std::vector<char> m_Names;  // every added name's bytes, one after the other
  size_t m_uMask = 0;
  size_t m_uCount = 0;
};
