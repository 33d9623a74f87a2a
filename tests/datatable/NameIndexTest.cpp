// Tests of the name index: C strings of every length found, near misses not.
#include <gtest/gtest.h>

#include <string>
#include <unordered_map>

#include "datatable/NameIndex.h"

TEST(NameIndex, FindsEveryAddedNameAndNoOtherOfAnyLength) {
  using Entry = std::pair<const std::string, double>;
  std::unordered_map<std::string, double> map;
  CNameIndex<Entry> index;
  // Lengths 0 to 40 (every branch of the hash and the comparison), each name also differing
  // from its neighbours in its last byte only; enough names to grow the index several times.
  for (int i = 0; i < 400; ++i) {
    const std::string sName = std::string(i % 41, 'p') + static_cast<char>('A' + i / 41);
    Entry& entry = *map.emplace(sName, i).first;
    index.Add(CNameIndex<Entry>::MakeKey(sName.c_str()), &entry);
  }
  for (const auto& entry : map) {
    const Entry* pFound = index.Find(CNameIndex<Entry>::MakeKey(entry.first.c_str()));
    ASSERT_NE(pFound, nullptr) << entry.first;
    EXPECT_EQ(pFound, &entry);
  }
  for (const char* szMissing :
       {"", "p", "pA", "pppZ", "ppppppppA", "Ap", "pppppppppppppppppppppppppppppppppppppppppppA"})
    EXPECT_EQ(index.Find(CNameIndex<Entry>::MakeKey(szMissing)) != nullptr, map.count(szMissing) != 0)
        << szMissing;
  // A name whose bytes differ in the middle only.
  EXPECT_EQ(index.Find(CNameIndex<Entry>::MakeKey("pppppppppXpppppppppppA")), nullptr);
}

TEST(NameIndex, NamesOfOneHashAreToldApartByTheirBytes) {
  using Entry = std::pair<const std::string, double>;
  using Index = CNameIndex<Entry>;
  // Keys with a hash of the test's choice: names of one length and one hash, and a long name,
  // as a hash that collides would give them.
  const std::string sLong(70000, 'x'), sLongOther = std::string(35000, 'x') + 'y' + std::string(34999, 'x');
  std::unordered_map<std::string, double> map{{"pump_a", 1}, {"pump_b", 2}, {"pump_a2", 3}, {sLong, 4}};
  Index index;
  const auto keyOf = [](const std::string& s) { return Index::SKey{s.c_str(), s.size(), 42}; };
  for (auto& entry : map) index.Add(keyOf(entry.first), &entry);
  for (auto& entry : map) EXPECT_EQ(index.Find(keyOf(entry.first)), &entry) << entry.first.size();
  for (const std::string& sMissing : {std::string("pump_c"), std::string("pump_"), sLongOther})
    EXPECT_EQ(index.Find(keyOf(sMissing)), nullptr) << sMissing.size();
}
