// Tests of the gzip twins: made from the asset, remade when the asset changes, inflated to its bytes.
#include "framework/GzipTwin.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>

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
  // The header and the twin's file time hold the same second, so that an asset restored from
  // the twin with its time ("gzip -dN") finds the twin fresh.
  EXPECT_EQ(uTime, 1600000000u);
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

TEST(GzipTwin, InflateTakesZlibStreamsAndEveryMemberAndIgnoresWhatFollowsTheLast) {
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
      {"a member's mark alone after a whole one", sGzTwo + "\x1f\x8b", "<-3>"},
      {"bytes after the last member", sGzTwo + "junk", "TWO"},
      {"zeros after the last member", sGzOne + sGzTwo + std::string(1000, '\0'), sOne + "TWO"},
      {"one byte after the last member", sGzTwo + "\x1f", "TWO"},
      {"a member after zeros", sGzTwo + std::string(8, '\0') + sGzTwo, "TWO"},
      {"bytes after a zlib stream", sZlib + sGzTwo, sText},
  };
  for (const auto& c : cases) {
    // Compared whole, but reported by size: the data runs to megabytes.
    const std::string sGot = InflateBytes(sDir + "/x.GZ", c.sFile);
    EXPECT_TRUE(sGot == c.sExpected) << c.szCase << ": " << sGot.size() << " bytes (" << sGot.substr(0, 8)
                                     << "...), expected " << c.sExpected.size() << " ("
                                     << c.sExpected.substr(0, 8) << "...)";
  }
}

namespace {

// One gzip member of sData stored without compression (deflate level 0), so that its length
// follows the data's.
std::string StoredGzipMember(const std::string& sData) {
  z_stream stream{};
  EXPECT_EQ(deflateInit2(&stream, 0, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY), Z_OK);
  std::string sOut(deflateBound(&stream, uLong(sData.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(sData.data()));
  stream.avail_in = uInt(sData.size());
  stream.next_out = reinterpret_cast<Bytef*>(&sOut[0]);
  stream.avail_out = uInt(sOut.size());
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  sOut.resize(stream.total_out);
  deflateEnd(&stream);
  return sOut;
}

// A stored member exactly nLength bytes long.
std::string StoredGzipMemberOfLength(size_t nLength) {
  size_t nData = nLength;
  for (int i = 0; i < 20; ++i) {
    const std::string sMember = StoredGzipMember(Bytes(nData, 11));
    if (sMember.size() == nLength) return sMember;
    nData = nData + nLength - sMember.size();
  }
  ADD_FAILURE() << "no stored member of " << nLength << " bytes";
  return std::string();
}

// Runs a shell command in sDir; its exit code.
int RunIn(const std::string& sDir, const std::string& sCommand) {
  const int iStatus = std::system(("cd '" + sDir + "' && " + sCommand).c_str());
  return WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
}

}  // namespace

// The inflater reads its file in steps of 1 MiB: a member that ends at a step's end, or one byte
// before it (the next member's mark then lies across two steps), is followed as anywhere else.
TEST(GzipTwin, MembersMeetingTheReadStepsAreFollowedAcrossThem) {
  const std::string sDir = MakeTempDir();
  for (size_t nFirst : {size_t(1048575), size_t(1048576)}) {
    const std::string sFirst = StoredGzipMemberOfLength(nFirst);
    ASSERT_EQ(sFirst.size(), nFirst);
    const std::string sFirstData = InflateBytes(sDir + "/m.GZ", sFirst);
    ASSERT_GT(sFirstData.size(), 1000000u) << sFirstData.substr(0, 8);

    WriteFile(sDir + "/two", "TWO");
    ASSERT_EQ(GzipCompressFile((sDir + "/two").c_str(), (sDir + "/two.GZ").c_str()), 0);
    const std::string sTwo = ReadFile(sDir + "/two.GZ");
    EXPECT_TRUE(InflateBytes(sDir + "/t.GZ", sFirst + sTwo) == sFirstData + "TWO") << nFirst;
    EXPECT_TRUE(InflateBytes(sDir + "/t.GZ", sFirst + std::string(512, '\0')) == sFirstData) << nFirst;
    EXPECT_EQ(InflateBytes(sDir + "/t.GZ", sFirst + sTwo.substr(0, 12)), "<-3>") << nFirst;
  }
}

// Twins as the common tools make them: gzip's members, padded by an archiver with zeros, joined
// with cat, followed by other bytes. Each reads as "gzip -dc" reads it, and a file that gzip
// finds damaged (a member cut short or broken) is refused whole.
TEST(GzipTwin, FilesMadeByTheCommonToolsReadAsGzipReadsThem) {
  const std::string sDir = MakeTempDir();
  WriteFile(sDir + "/a", "ONE" + Bytes(200000, 21));
  WriteFile(sDir + "/b", "TWO" + Bytes(3000, 22));
  WriteFile(sDir + "/junk", "not a gzip member\n");
  ASSERT_EQ(RunIn(sDir, "gzip -c a > a.gz && gzip -c b > b.gz"), 0);
  const struct {
    const char* szCase;
    const char* szCommand;  // makes x.gz
  } cases[] = {
      {"one member", "cp a.gz x.gz"},
      {"padded with zeros by truncate", "cp a.gz x.gz && truncate -s +1000 x.gz"},
      {"padded to whole blocks by dd", "dd if=a.gz of=x.gz bs=65536 conv=sync status=none"},
      {"two members, as cat makes them", "cat a.gz b.gz > x.gz"},
      {"two members, then zeros", "cat a.gz b.gz > x.gz && truncate -s +20 x.gz"},
      {"other bytes after the last member", "cat a.gz b.gz junk > x.gz"},
      {"the second member cut short", "cat a.gz > x.gz && head -c 100 b.gz >> x.gz"},
      {"the second member broken", "cat a.gz > x.gz && head -c 30 b.gz >> x.gz && cat junk junk >> x.gz"},
      {"one member cut short", "head -c 5000 a.gz > x.gz"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szCase);
    ASSERT_EQ(RunIn(sDir, std::string("rm -f x.gz && ") + c.szCommand), 0);
    // gzip: 0 read, 2 read with a warning about what follows, 1 damaged.
    const int iGzip = RunIn(sDir, "gzip -dc x.gz > x.out 2> /dev/null");
    ASSERT_NE(iGzip, -1);
    const std::string sGot = InflateBytes(sDir + "/t.GZ", ReadFile(sDir + "/x.gz"));
    if (iGzip == 1) {
      EXPECT_EQ(sGot, "<-3>");
    } else {
      const std::string sExpected = ReadFile(sDir + "/x.out");
      EXPECT_TRUE(sGot == sExpected) << sGot.size() << " bytes, gzip gives " << sExpected.size();
    }
  }
  // The loaders take such a twin shipped without its asset.
  ASSERT_EQ(RunIn(sDir, "cat a.gz b.gz > Shipped.dds.GZ && truncate -s +512 Shipped.dds.GZ"), 0);
  EXPECT_TRUE(LoadThroughTwin(sDir + "/Shipped.dds") == ReadFile(sDir + "/a") + ReadFile(sDir + "/b"));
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
