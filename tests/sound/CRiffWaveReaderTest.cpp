// Tests of CRiffWaveReader: wave files of every layout the reader meets, good and bad.
#include "sound/CRiffWaveReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/Windows.h"
#include "tests/sound/WaveFixtures.h"
#include "tests/support/ResourceLibraryWriter.h"
#include "tests/support/TestSupport.h"

namespace {
// Each char becomes one wchar_t of the same value, so a path comes through unchanged only if it is
// ASCII.
std::wstring Widen(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// Each case gives the file's bytes, the HRESULT that Open must return and, when Open succeeds, the
// expected data, format tag and extra format bytes.
struct SReaderCase {
  const char* szName;
  Bytes file;
  HRESULT hrOpen;
  Bytes data = {};          // the data chunk's bytes when the open succeeds
  uint16_t wFormatTag = 0;  // of the format read
  Bytes extra = {};         // extra format bytes of a non-PCM format
};

// Google Test uses this PrintTo to show a case by its name in failure output instead of as raw
// bytes.
void PrintTo(const SReaderCase& c, std::ostream* os) { *os << c.szName; }

const Bytes kData = Samples(10);
// kOdd has three bytes, an odd length, so the chunks built from it are followed by RIFF's padding
// to an even boundary.
const Bytes kOdd = {1, 2, 3};

class CRiffWaveReaderCases : public ::testing::TestWithParam<SReaderCase> {};

// When Open succeeds, the format is expected as an 18-byte WAVEFORMATEX header followed by cbSize
// extra bytes. For NonPcmWithExtraBytes, cbSize is 5, GetFormatBytes is 23 and bytes 18 to 22 are
// 9, 8, 7, 6, 5. For PCM cases with no extra bytes, GetFormatBytes must be exactly 18.
TEST_P(CRiffWaveReaderCases, OpensAndReadsTheDataChunk) {
  const SReaderCase& c = GetParam();
  const std::string sPath = MakeTempDir() + "/case.wav";
  WriteBytes(sPath, c.file);

  CRiffWaveReader reader;
  ASSERT_EQ(reader.Open(Widen(sPath).c_str()), c.hrOpen);
  if (FAILED(c.hrOpen)) return;

  ASSERT_NE(reader.GetFormat(), nullptr);
  EXPECT_EQ(reader.GetFormat()->wFormatTag, c.wFormatTag);
  EXPECT_EQ(reader.GetFormat()->cbSize, c.extra.size());
  ASSERT_EQ(reader.GetFormatBytes(), 18 + c.extra.size());
  const BYTE* pExtra = reinterpret_cast<const BYTE*>(reader.GetFormat()) + 18;
  EXPECT_EQ(Bytes(pExtra, pExtra + c.extra.size()), c.extra);

  ASSERT_EQ(reader.GetSize(), c.data.size());
  Bytes read(c.data.size());
  DWORD dwRead = 0;
  // The buffer is exactly the expected data size, so a single Read must fill it and report that
  // many bytes.
  ASSERT_EQ(reader.Read(read.data(), DWORD(read.size()), &dwRead), S_OK);
  EXPECT_EQ(dwRead, c.data.size());
  EXPECT_EQ(read, c.data);
}

// The name generator gives each instance its case's szName, so these names must stay unique and
// valid as test-name identifiers.
INSTANTIATE_TEST_SUITE_P(
    Files, CRiffWaveReaderCases,
    ::testing::Values(
        SReaderCase{"PlainPcm", PcmWave(kData), S_OK, kData, 1, {}},
        SReaderCase{"ListChunkFirst",
                    Riff("WAVE", {Chunk("LIST", Bytes{'I', 'N', 'F', 'O', 'a', 'b', 'c', 'd'}), FormatChunk(1),
                                  Chunk("data", kData)}),
                    S_OK, kData, 1, {}},
        SReaderCase{"OddChunkBeforeData",
                    Riff("WAVE", {FormatChunk(1), Chunk("junk", kOdd), Chunk("data", kData)}), S_OK, kData, 1, {}},
        SReaderCase{"OddDataChunk", Riff("WAVE", {FormatChunk(1), Chunk("data", kOdd)}), S_OK, kOdd, 1, {}},
        SReaderCase{"NonPcmWithExtraBytes",
                    Riff("WAVE", {FormatChunk(0xFFFE, Bytes{9, 8, 7, 6, 5}), Chunk("data", kData)}), S_OK, kData,
                    0xFFFE, Bytes{9, 8, 7, 6, 5}},
        SReaderCase{"PcmFormatWithExtraSize",
                    Riff("WAVE", {Chunk("fmt ", [] {
                                    // Two zero bytes are appended after the PCM format data,
                                    // forming an explicit extra-size of 0, which must open with no
                                    // extra bytes reported.
                                    Bytes fmt = FormatData(1);
                                    fmt.insert(fmt.end(), {0, 0});
                                    return fmt;
                                  }()),
                                  Chunk("data", kData)}),
                    S_OK, kData, 1, {}},
        SReaderCase{"NonPcmWithoutExtraSize",
                    Riff("WAVE", {Chunk("fmt ", [] {
                                    Bytes fmt = FormatData(1);
                                    fmt[0] = 3;  // a float format whose chunk ends before the extra-size
                                    return fmt;
                                  }()),
                                  Chunk("data", kData)}),
                    E_FAIL},
        SReaderCase{"ShortFormatChunk", Riff("WAVE", {Chunk("fmt ", Bytes(14, 0)), Chunk("data", kData)}), E_FAIL},
        SReaderCase{"ExtraBytesPastFormatChunk",
                    Riff("WAVE", {Chunk("fmt ", [] {
                                    // The format data has two extra bytes, and the next line
                                    // raises the extra-size so that it runs past the end of the
                                    // fmt chunk.
                                    Bytes fmt = FormatData(3, Bytes{1, 2});
                                    fmt[16] = 40;  // claims 40 extra bytes, holds 2
                                    return fmt;
                                  }()),
                                  Chunk("data", kData)}),
                    E_FAIL},
        SReaderCase{"NoFormatChunk", Riff("WAVE", {Chunk("data", kData)}), E_FAIL},
        SReaderCase{"NoDataChunk", Riff("WAVE", {FormatChunk(1)}), E_FAIL},
        // Refused when opened, before the wave cache sets aside memory for what the chunk claims.
        SReaderCase{"DataChunkLongerThanTheFile", Riff("WAVE", {FormatChunk(1), Chunk("data", kData, 5000)}),
                    E_FAIL},
        SReaderCase{"DataChunkOfFourGigabytes",
                    Riff("WAVE", {FormatChunk(1), Chunk("data", kData, 0xFFFFFFFFu)}), E_FAIL},
        SReaderCase{"DataOutsideRiffChunk",
                    [] {
                      // The data chunk is appended after the end that the RIFF header declares. A
                      // reader that looks only inside the RIFF chunk never reaches it, so Open
                      // must fail.
                      Bytes file = Riff("WAVE", {FormatChunk(1)});
                      const Bytes data = Chunk("data", kData);
                      file.insert(file.end(), data.begin(), data.end());
                      return file;
                    }(),
                    E_FAIL},
        SReaderCase{"NotRiff", [] {
                      Bytes file = PcmWave(kData);
                      // Only the fourth byte of the file's first four differs from a valid header,
                      // so this case tests the check of the whole tag.
                      file[0] = 'R', file[1] = 'I', file[2] = 'F', file[3] = 'X';
                      return file;
                    }(),
                    E_FAIL},
        SReaderCase{"FormNotWave", Riff("AVI ", {FormatChunk(1), Chunk("data", kData)}), E_FAIL},
        SReaderCase{"EmptyFile", Bytes{}, E_FAIL}),
    [](const ::testing::TestParamInfo<SReaderCase>& info) { return std::string(info.param.szName); });

// Reads are cut to what remains of the data chunk. With kData of N bytes, the first read asks for
// 6 and gets 6, and the second asks for N+100 and gets N-6. A third read gets 0 bytes but still
// returns S_OK.
TEST(CRiffWaveReader, ReadGivesNoMoreThanTheDataLeft) {
  const std::string sPath = MakeTempDir() + "/short.wav";
  WriteBytes(sPath, PcmWave(kData));
  CRiffWaveReader reader;
  ASSERT_EQ(reader.Open(Widen(sPath).c_str()), S_OK);

  Bytes read(kData.size() + 100);
  DWORD dwRead = 0;
  ASSERT_EQ(reader.Read(read.data(), 6, &dwRead), S_OK);
  EXPECT_EQ(dwRead, 6u);
  ASSERT_EQ(reader.Read(read.data() + 6, DWORD(read.size()), &dwRead), S_OK);
  EXPECT_EQ(dwRead, kData.size() - 6);
  read.resize(kData.size());
  EXPECT_EQ(read, kData);
  ASSERT_EQ(reader.Read(read.data(), 10, &dwRead), S_OK);
  EXPECT_EQ(dwRead, 0u);
}

// A reader that was never opened, or whose Open failed, answers Read with CO_E_NOTINITIALIZED. A
// null buffer or a null count gives E_INVALIDARG, as checked once the reader is open.
TEST(CRiffWaveReader, RefusesMissingArgumentsAndUnopenedReads) {
  CRiffWaveReader reader;
  EXPECT_EQ(reader.Open(nullptr), E_INVALIDARG);
  BYTE b[4];
  DWORD dwRead = 0;
  EXPECT_EQ(reader.Read(b, 4, &dwRead), CO_E_NOTINITIALIZED);
  EXPECT_EQ(reader.Open(L"no-such-folder\\missing.wav"), E_FAIL);
  EXPECT_EQ(reader.Read(b, 4, &dwRead), CO_E_NOTINITIALIZED);

  const std::string sPath = MakeTempDir() + "/ok.wav";
  WriteBytes(sPath, PcmWave(kData));
  ASSERT_EQ(reader.Open(Widen(sPath).c_str()), S_OK);
  EXPECT_EQ(reader.Read(nullptr, 4, &dwRead), E_INVALIDARG);
  EXPECT_EQ(reader.Read(b, 4, nullptr), E_INVALIDARG);
}

// The file is stored as "Sound/Pump.wav" but opened as "\SOUND\pump.WAV". Open must therefore
// accept backslash separators and match each path component without regard to case.
TEST(CRiffWaveReader, FindsAWindowsStylePathWithoutRegardToCase) {
  const std::string sDir = MakeTempDir();
  std::filesystem::create_directories(sDir + "/Sound");
  WriteBytes(sDir + "/Sound/Pump.wav", PcmWave(kData));
  std::string sWindowsPath = sDir + "\\SOUND\\pump.WAV";
  CRiffWaveReader reader;
  EXPECT_EQ(reader.Open(Widen(sWindowsPath).c_str()), S_OK);
  EXPECT_EQ(reader.GetSize(), kData.size());
}

TEST(CRiffWaveReader, MissingFileIsReadFromTheProgramsWaveOrWavResource) {
  // The program's resources lie in "<program>.rsrc" beside it.
  char szProgram[4096] = {};
  // The resource library's name is the program's own path with ".rsrc" added, so the test writes
  // it there.
  ASSERT_GT(GetModuleFileNameA(nullptr, szProgram, sizeof szProgram), 0u);
  const std::string sLibrary = std::string(szProgram) + ".rsrc";
  const Bytes waveData = Samples(20, 4), wavData = Samples(30, 5);
  const Bytes waveFile = PcmWave(waveData), wavFile = PcmWave(wavData);
  CResourceLibraryWriter writer;
  writer.AddResource("WAVE", "Sound\\Alarm.wav", std::string(waveFile.begin(), waveFile.end()));
  writer.AddResource("WAV", "Sound\\Click.wav", std::string(wavFile.begin(), wavFile.end()));
  writer.AddResource(10, 1, std::string(waveFile.begin(), waveFile.end()));
  ASSERT_TRUE(writer.WriteFile(sLibrary));
  // SRemove deletes the library file when the scope ends, including when an ASSERT returns early.
  struct SRemove {
    std::string s;
    ~SRemove() { std::filesystem::remove(s); }
  } remove{sLibrary};

  const std::filesystem::path oldDir = std::filesystem::current_path();
  // A new, empty working directory means neither relative path exists on disk, so Open can succeed
  // only from the resources.
  std::filesystem::current_path(MakeTempDir());
  // One resource is read under type "WAVE" and the other under "WAV". The second is asked for as
  // "click.WAV" although it was stored as "Click.wav", so the resource lookup must also ignore
  // case.
  for (const auto& [szPath, expected] :
       {std::pair{L"Sound\\Alarm.wav", waveData}, {L"Sound\\click.WAV", wavData}}) {
    CRiffWaveReader reader;
    ASSERT_EQ(reader.Open(szPath), S_OK);
    Bytes read(reader.GetSize());
    DWORD dwRead = 0;
    ASSERT_EQ(reader.Read(read.data(), DWORD(read.size()), &dwRead), S_OK);
    EXPECT_EQ(read, expected);
  }
  CRiffWaveReader reader;
  // A name found neither on disk nor among the resources makes Open return E_FAIL.
  EXPECT_EQ(reader.Open(L"Sound\\Other.wav"), E_FAIL);
  std::filesystem::current_path(oldDir);
}
}  // namespace
