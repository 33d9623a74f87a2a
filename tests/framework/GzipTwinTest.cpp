// Tests of the gzip twins: made from the asset, remade when the asset changes, inflated to its bytes.
#include "framework/GzipTwin.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <zlib.h>

#include "tests/support/TestSupport.h"

namespace {

std::string Bytes(size_t n, unsigned uSeed) {
  std::string s(n, '\0');
  unsigned v = uSeed;
  for (size_t i = 0; i < n; ++i) {
    v = v * 1103515245u + 12345u;
    s[i] = char((v >> 16) & (i % 3 ? 0xff : 0x0f));  // partly compressible
  }
  return s;
}

void WriteFile(const std::string& sPath, const std::string& sData) {
  std::ofstream(sPath, std::ios::binary) << sData;
}

std::string ReadFile(const std::string& sPath) {
  std::ifstream in(sPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void SetTimes(const std::string& sPath, time_t tSeconds, long lNanoseconds) {
  struct timespec a[2] = {{tSeconds, lNanoseconds}, {tSeconds, lNanoseconds}};
  ASSERT_EQ(::utimensat(AT_FDCWD, sPath.c_str(), a, 0), 0);
}

struct timespec ModTime(const std::string& sPath) {
  struct stat st {};
  ::stat(sPath.c_str(), &st);
  return st.st_mtim;
}

// What a loader sees: the inflated bytes, or "<false>" when LoadGzipTwin gave up.
std::string LoadThroughTwin(const std::string& sAsset) {
  void* pData = reinterpret_cast<void*>(1);
  DWORD dwSize = 7;
  if (!LoadGzipTwin(sAsset.c_str(), &pData, &dwSize)) {
    EXPECT_EQ(pData, nullptr);
    EXPECT_EQ(dwSize, 0u);
    return "<false>";
  }
  std::string s(static_cast<const char*>(pData), dwSize);
  std::free(pData);
  return s;
}

// The gzip header of a twin: name and modification time.
void ReadGzipHeader(const std::string& sTwin, std::string& sName, uLong& uTime) {
  std::string data = ReadFile(sTwin);
  z_stream stream{};
  ASSERT_EQ(inflateInit2(&stream, 31), Z_OK);
  char szName[256] = {};
  gz_header header{};
  header.name = reinterpret_cast<Bytef*>(szName);
  header.name_max = sizeof(szName);
  inflateGetHeader(&stream, &header);
  std::vector<unsigned char> out(data.size() * 4 + 64);
  stream.next_in = reinterpret_cast<Bytef*>(&data[0]);
  stream.avail_in = uInt(data.size());
  stream.next_out = out.data();
  stream.avail_out = uInt(out.size());
  inflate(&stream, Z_NO_FLUSH);
  inflateEnd(&stream);
  sName = szName;
  uTime = header.time;
}

}  // namespace

TEST(GzipTwin, AssetWithoutTwinMakesATwinWithItsNameTimeAndBytes) {
  const std::string sDir = MakeTempDir();
  CScopedCurrentDir cwd(sDir);
  mkdir("Textures", 0755);
  const std::string sData = Bytes(50000, 1);
  WriteFile("Textures/Wall.dds", sData);
  SetTimes("Textures/Wall.dds", 1600000000, 600000000);

  EXPECT_EQ(LoadThroughTwin("textures\\WALL.dds"), sData);
  const std::string sTwin = sDir + "/Textures/Wall.dds.GZ";
  std::string sName;
  uLong uTime = 0;
  ReadGzipHeader(sTwin, sName, uTime);
  EXPECT_EQ(sName, "WALL.dds") << "the name after the last backslash, as the caller wrote it";
  EXPECT_EQ(uTime, 1600000001u) << "rounded to the nearest second";
  EXPECT_EQ(ModTime(sTwin).tv_sec, 1600000000);

  // A path as the media search gives it, with slashes: its folders stay out of the header too.
  WriteFile("Textures/Floor.dds", sData);
  EXPECT_EQ(LoadThroughTwin(sDir + "/Textures/Floor.dds"), sData);
  ReadGzipHeader(sDir + "/Textures/Floor.dds.GZ", sName, uTime);
  EXPECT_EQ(sName, "Floor.dds");
}

TEST(GzipTwin, TwinIsRemadeOnlyWhenTheAssetTimeDiffersInWholeSeconds) {
  const std::string sDir = MakeTempDir();
  const std::string sAsset = sDir + "/a.bin", sTwin = sAsset + ".GZ";
  WriteFile(sAsset, "first");
  SetTimes(sAsset, 1500000000, 100);
  ASSERT_EQ(LoadThroughTwin(sAsset), "first");

  // Same second, other milliseconds: the old twin is used although the asset's bytes changed.
  WriteFile(sAsset, "second");
  SetTimes(sAsset, 1500000000, 900000000);
  EXPECT_EQ(LoadThroughTwin(sAsset), "first");

  // Later or earlier by a second: remade.
  for (time_t t : {time_t(1500000001), time_t(1400000000)}) {
    WriteFile(sAsset, "third" + std::to_string(t));
    SetTimes(sAsset, t, 0);
    EXPECT_EQ(LoadThroughTwin(sAsset), "third" + std::to_string(t));
    EXPECT_EQ(ModTime(sTwin).tv_sec, t);
  }
}

TEST(GzipTwin, TwinAloneIsInflatedAndNothingIsFalse) {
  const std::string sDir = MakeTempDir();
  const std::string sAsset = sDir + "/ship.dds";
  WriteFile(sAsset, "shipped");
  ASSERT_EQ(GzipCompressFile(sAsset.c_str(), (sAsset + ".GZ").c_str()), 0);
  std::remove(sAsset.c_str());
  EXPECT_EQ(LoadThroughTwin(sAsset), "shipped");
  EXPECT_EQ(LoadThroughTwin(sDir + "/missing.dds"), "<false>");
}

TEST(GzipTwin, BlockBoundariesRoundTrip) {
  const std::string sDir = MakeTempDir();
  for (size_t n : {size_t(0), size_t(1), size_t(16384), size_t(32768), size_t(1048576), size_t(2 * 1048576),
                   size_t(3 * 1048576 + 5), size_t(5 * 1048576 + 3)}) {
    const std::string sAsset = sDir + "/f" + std::to_string(n), sTwin = sAsset + ".GZ";
    const std::string sData = Bytes(n, unsigned(n));
    WriteFile(sAsset, sData);
    ASSERT_EQ(GzipCompressFile(sAsset.c_str(), sTwin.c_str()), 0) << n;
    void* pData = nullptr;
    DWORD dwSize = 0;
    ASSERT_EQ(GzipInflateToMemory(sTwin.c_str(), &pData, &dwSize), 0) << n;
    EXPECT_EQ(std::string(static_cast<char*>(pData), dwSize), sData) << n;
    std::free(pData);
  }
}

namespace {

// What GzipInflateToMemory makes of a file holding sBytes: its data, or "<code>".
std::string InflateBytes(const std::string& sPath, const std::string& sBytes) {
  WriteFile(sPath, sBytes);
  void* pData = nullptr;
  DWORD dwSize = 0;
  const int iResult = GzipInflateToMemory(sPath.c_str(), &pData, &dwSize);
  if (iResult != 0) {
    EXPECT_EQ(pData, nullptr);
    EXPECT_EQ(dwSize, 0u);
    return "<" + std::to_string(iResult) + ">";
  }
  std::string s(static_cast<char*>(pData), dwSize);
  std::free(pData);
  return s;
}

}  // namespace

TEST(GzipTwin, InflateTakesZlibStreamsAndEveryMemberOrNothing) {
  const std::string sDir = MakeTempDir();
  // A plain zlib stream.
  const std::string sText = Bytes(1000, 9);
  std::vector<unsigned char> z(compressBound(uLong(sText.size())));
  uLongf nZ = uLongf(z.size());
  ASSERT_EQ(compress(z.data(), &nZ, reinterpret_cast<const Bytef*>(sText.data()), uLong(sText.size())), Z_OK);
  const std::string sZlib(reinterpret_cast<char*>(z.data()), nZ);

  // Gzip members; the first larger than the size the file ends with (the last one's), so the
  // buffer must grow.
  const std::string sOne = "ONE" + Bytes(3 * 1048576, 7);
  WriteFile(sDir + "/one", sOne);
  WriteFile(sDir + "/two", "TWO");
  GzipCompressFile((sDir + "/one").c_str(), (sDir + "/one.GZ").c_str());
  GzipCompressFile((sDir + "/two").c_str(), (sDir + "/two.GZ").c_str());
  const std::string sGzOne = ReadFile(sDir + "/one.GZ"), sGzTwo = ReadFile(sDir + "/two.GZ");

  const struct {
    const char* szCase;
    std::string sFile, sExpected;
  } cases[] = {
      {"zlib stream", sZlib, sText},
      {"two members, as cat makes them", sGzOne + sGzTwo, sOne + "TWO"},
      {"three members", sGzTwo + sGzOne + sGzTwo, "TWO" + sOne + "TWO"},
      {"a member cut short after a whole one", sGzOne + sGzTwo.substr(0, sGzTwo.size() - 3), "<-3>"},
      {"bytes after the last member", sGzTwo + "junk", "<-3>"},
      {"bytes after a zlib stream", sZlib + sGzTwo, "<-3>"},
  };
  for (const auto& c : cases) {
    // Compared whole, but reported by size: the data runs to megabytes.
    const std::string sGot = InflateBytes(sDir + "/x.GZ", c.sFile);
    EXPECT_TRUE(sGot == c.sExpected) << c.szCase << ": " << sGot.size() << " bytes (" << sGot.substr(0, 8)
                                     << "...), expected " << c.sExpected.size() << " ("
                                     << c.sExpected.substr(0, 8) << "...)";
  }
}

TEST(GzipTwin, DamagedOrTruncatedTwinsFailAndMissingFilesAreMinusOne) {
  const std::string sDir = MakeTempDir();
  const std::string sAsset = sDir + "/t.bin", sTwin = sAsset + ".GZ";
  WriteFile(sAsset, Bytes(40000, 3));
  ASSERT_EQ(GzipCompressFile(sAsset.c_str(), sTwin.c_str()), 0);
  const std::string sFull = ReadFile(sTwin);

  void* pData = nullptr;
  DWORD dwSize = 5;
  WriteFile(sTwin, sFull.substr(0, sFull.size() / 2));
  EXPECT_EQ(GzipInflateToMemory(sTwin.c_str(), &pData, &dwSize), -3);
  EXPECT_EQ(dwSize, 0u);
  EXPECT_EQ(pData, nullptr);
  // The truncated twin still has the asset's time: it is not remade, and the loader gives up.
  SetTimes(sTwin, ModTime(sAsset).tv_sec, 0);
  EXPECT_EQ(LoadThroughTwin(sAsset), "<false>");

  std::string sDamaged = sFull;
  sDamaged[sDamaged.size() / 2] ^= 0x55;
  WriteFile(sTwin, sDamaged);
  EXPECT_EQ(GzipInflateToMemory(sTwin.c_str(), &pData, &dwSize), -3);

  EXPECT_EQ(GzipInflateToMemory((sDir + "/none.GZ").c_str(), &pData, &dwSize), -1);
  EXPECT_EQ(GzipCompressFile((sDir + "/none").c_str(), (sDir + "/x.GZ").c_str()), -1);
  EXPECT_EQ(GzipCompressFile(sAsset.c_str(), (sDir + "/no/such/folder/x.GZ").c_str()), -1);
}

// Two writers refreshing one twin at once: each writes its own temporary file and the last
// rename wins, so every reader sees one complete twin and none is left torn.
TEST(GzipTwin, ConcurrentWritersNeverLeaveATornTwin) {
  const std::string sDir = MakeTempDir();
  const std::string sAsset = sDir + "/big.dds", sTwin = sAsset + ".GZ";
  const std::string sData = Bytes(1500000, 5);
  WriteFile(sAsset, sData);

  std::vector<std::thread> threads;
  std::vector<int> aFailures(6, 0);
  for (int t = 0; t < 6; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 4; ++i) {
        if (GzipCompressFile(sAsset.c_str(), sTwin.c_str()) != 0) ++aFailures[t];
        void* pData = nullptr;
        DWORD dwSize = 0;
        if (GzipInflateToMemory(sTwin.c_str(), &pData, &dwSize) != 0 ||
            std::string(static_cast<char*>(pData), dwSize) != sData)
          ++aFailures[t];
        std::free(pData);
      }
    });
  for (std::thread& t : threads) t.join();
  for (int t = 0; t < 6; ++t) EXPECT_EQ(aFailures[t], 0) << "thread " << t;
  EXPECT_EQ(LoadThroughTwin(sAsset), sData);

  // No temporary file is left behind.
  std::vector<std::string> aNames;
  for (const auto& entry : std::filesystem::directory_iterator(sDir))
    aNames.push_back(entry.path().filename().string());
  std::sort(aNames.begin(), aNames.end());
  EXPECT_EQ(aNames, (std::vector<std::string>{"big.dds", "big.dds.GZ"}));
}
