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
