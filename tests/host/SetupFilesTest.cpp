// CMyD3DApplication::SaveSetup and LoadSetup: the shared value table's blocks and every module's part.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/property_tree/ptree.hpp>

#include "platform/Win32TestObservers.h"
#include "platform/PlatformTestHooks.h"
#include "host/SetupBlockText.h"
#include "host/SharedValueTable.h"
#include "tests/support/FileWriteFailures.h"
#include "HostFrameSupport.h"

namespace {

using boost::property_tree::ptree;

// A module whose part of a set-up is one value; it records the keys it was given.
class CSetupTestModule : public CSimModule {
 public:
  void UpdateFrame(float) override {}
  void Init(CSimModuleHostData*) override {}
  void ReleaseObjects() override {}
  void RenderText(ID3DXFont*, int, int, bool) override {}
  int CreateDeviceObjects(void*, bool) override { return 0; }
  int StopWorkers() override { return 0; }
  void OnSceneLoaded() override {}
  int OnAudioUpdate(int) override { return 0; }
  int HandleWindowMessage(void*, UINT, WPARAM, LPARAM) override { return 0; }
  int WriteDataFile(const char*, const char*) override { return 0; }
  int ProcessMasterFiles(const char*, const char*) override { return 0; }
  int WriteRecord(const char*, const char*) override { return 0; }
  bool ReservedHook(int, int) override { return false; }
  void Save(ptree& tree, const char* szKey) override {
    PutNode(tree, szKey).put("Value", m_dValue);
    m_asSaved.push_back(szKey);
  }
  void Load(const ptree& tree, const char* szKey) override {
    m_asLoaded.push_back(szKey);
    if (m_bThrowOnLoad) throw std::runtime_error("unreadable part");
    m_dValue = GetNode(tree, szKey).get("Value", m_dValue);
  }
  void RemoveFromTree(ptree& tree, const char* szKey) override {
    m_asRemoved.push_back(szKey);
    CSerializable::RemoveFromTree(tree, szKey);
  }

  double m_dValue = 0.0;
  bool m_bThrowOnLoad = false;
  std::vector<std::string> m_asSaved, m_asLoaded, m_asRemoved;
};

// A 2D engine with states that counts the requests to queue every object state.
class CQueueCountingTable : public CQtDataTable_Interface {
 public:
  explicit CQueueCountingTable(int iStates) : m_iStates(iStates) {}
  int GetStatesCount() override { return m_iStates; }
  void QueueAllObjectStates() override { ++m_iQueued; }
  int m_iStates;
  int m_iQueued = 0;
};

class SetupFilesTest : public CHostFrameTest {
 protected:
  void SetUp() override {
    CHostFrameTest::SetUp();
    // Every slot of the process's table starts unset.
    m_pTable = MapSharedValueTable();
    char* pLock = reinterpret_cast<char*>(m_pTable) + m_pTable->m_iLockOffset;
    for (int i = 0; i < SHARED_VALUE_COUNT; ++i) m_pTable[i].Init(pLock);
    PlatformClearRecordedMessageBoxes();
  }

  // A holder whose module is a set-up test module with that serializable name.
  CSetupTestModule* AddSetupModule(const char* szName, CQtDataTable_Interface* pTable) {
    CSimModuleHolder* pHolder = AddModule(szName, pTable);
    delete pHolder->m_pSimModule;
    auto* pModule = new CSetupTestModule();
    pModule->m_pQDT = pTable;
    pHolder->m_pSimModule = pModule;
    return pModule;
  }
  CSharedValue& Slot(int iBlock, int iSlot) { return m_pTable[iBlock * SHARED_VALUES_PER_BLOCK + iSlot]; }
  void Save(const char* szFile) { m_pApp->CMyD3DApplication::SaveSetup(szFile); }
  void Load(const char* szFile) { m_pApp->CMyD3DApplication::LoadSetup(szFile); }

  CSharedValue* m_pTable = nullptr;
};

}  // namespace

// Saved and loaded again, every slot that held a value has it back to the last bit, a slot that
// held 0 keeps what it holds now, and every module's part comes back under its serializable name;
// the file keeps the module parts, the tree is left without them, and the load leaves the frame
// to step every module once with the engines paused.
TEST_F(SetupFilesTest, SaveThenLoadRestoresEverySlotAndModule) {
  CQueueCountingTable engineA(5), engineB(0);
  CSetupTestModule* pA = AddSetupModule("Module_A", &engineA);
  CSetupTestModule* pB = AddSetupModule("Module_B", &engineB);
  const double adValues[] = {0.1, -1234.5678901234567, 1e-300, 123456789.12345679, M_PI, -2.5e17, 7.0};
  const int aiSlots[][2] = {{0, 0}, {0, 1}, {3, 500}, {12, 998}, {24, 999}, {24, 0}, {7, 7}};
  for (int i = 0; i < 7; ++i) Slot(aiSlots[i][0], aiSlots[i][1]).Set(adValues[i]);
  pA->m_dValue = 1.25;
  pB->m_dValue = -8.5;

  Save("Saved.ssi");
  ASSERT_TRUE(PlatformRecordedMessageBoxes().empty());
  EXPECT_EQ(pA->m_asSaved, std::vector<std::string>{"Module_A"});
  EXPECT_EQ(pA->m_asRemoved, std::vector<std::string>{"Module_A"});
  EXPECT_EQ(pB->m_asRemoved, std::vector<std::string>{"Module_B"});
  const std::string sFile = ReadFile("Saved.ssi");
  EXPECT_NE(sFile.find("Simulator_Modules"), std::string::npos);
  EXPECT_NE(sFile.find("Module_B"), std::string::npos);
  EXPECT_NE(sFile.find("    g_DT_24 \""), std::string::npos);  // quoted, four blanks a level

  for (int i = 0; i < 7; ++i) Slot(aiSlots[i][0], aiSlots[i][1]).Set(99.0);
  Slot(5, 5).Set(42.0);  // 0 when saved
  pA->m_dValue = 0.0;
  pB->m_dValue = 0.0;
  Load("Saved.ssi");

  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(Slot(aiSlots[i][0], aiSlots[i][1]).Get(), adValues[i]) << i;
    EXPECT_EQ(Slot(aiSlots[i][0], aiSlots[i][1]).Type(), SHARED_VALUE_REAL) << i;
  }
  EXPECT_EQ(Slot(5, 5).Get(), 42.0);
  EXPECT_EQ(pA->m_dValue, 1.25);
  EXPECT_EQ(pB->m_dValue, -8.5);
  EXPECT_EQ(pB->m_asLoaded, std::vector<std::string>{"Module_B"});
  // Only an engine that holds states is asked to move every 3D object.
  EXPECT_EQ(engineA.m_iQueued, 1);
  EXPECT_EQ(engineB.m_iQueued, 0);
  EXPECT_FALSE(m_pApp->m_bSetupLoading);
  EXPECT_TRUE(m_pApp->m_bSetupLoaded);
  EXPECT_TRUE(m_pApp->m_bSetupSettling);
  EXPECT_TRUE(PlatformRecordedMessageBoxes().empty());
}

// A file written by hand (or by an older program with six digits): a block text splits at every
// ";" with empty pieces kept, each piece reads as atof does, and a 0 leaves the slot alone; only
// the first 1000 pieces count. Parts of modules that are not loaded are ignored, a loaded module
// without a part keeps its state, and a module whose part throws does not stop the others.
TEST_F(SetupFilesTest, HandWrittenFileFollowsTheReadingRules) {
  CSetupTestModule* pThrows = AddSetupModule("Thrower", nullptr);
  CSetupTestModule* pMissing = AddSetupModule("NoPart", nullptr);
  CSetupTestModule* pLoaded = AddSetupModule("Loaded", nullptr);
  pThrows->m_bThrowOnLoad = true;
  pMissing->m_dValue = 3.0;
  std::string sLong;
  for (int k = 0; k < 1001; ++k) sLong += std::to_string(k + 1) + ";";
  WriteFile("Hand.ssi",
            "; written by hand\n"
            "Tolvek3D\n{\n"
            "    g_DT_0 \"1;;3;\"\n"
            "    g_DT_1 \"" +
                sLong +
                "\"\n"
                "    g_DT_2 \"abc;2.5x;-0;  4e2;0.123457;\"\n"
                "}\n"
                "Simulator_Modules\n{\n"
                "    Thrower\n    {\n        Value 5\n    }\n"
                "    Unknown\n    {\n        Value 6\n    }\n"
                "    Loaded\n    {\n        Value 7.5\n    }\n"
                "}\n");
  Slot(0, 1).Set(-4.0);
  Slot(2, 0).Set(11.0);
  Slot(2, 2).Set(12.0);
  Slot(1, 999).Set(0.0);

  Load("Hand.ssi");

  EXPECT_EQ(Slot(0, 0).Get(), 1.0);
  EXPECT_EQ(Slot(0, 1).Get(), -4.0);
  EXPECT_EQ(Slot(0, 2).Get(), 3.0);
  EXPECT_EQ(Slot(0, 3).Type(), SHARED_VALUE_UNSET);
  EXPECT_EQ(Slot(1, 999).Get(), 1000.0);
  EXPECT_EQ(Slot(2, 0).Get(), 11.0);
  EXPECT_EQ(Slot(2, 1).Get(), 2.5);
  EXPECT_EQ(Slot(2, 2).Get(), 12.0);
  EXPECT_EQ(Slot(2, 3).Get(), 400.0);
  EXPECT_EQ(Slot(2, 4).Get(), 0.123457);
  EXPECT_EQ(pMissing->m_dValue, 3.0);
  EXPECT_EQ(pLoaded->m_dValue, 7.5);
  EXPECT_EQ(pThrows->m_asLoaded.size(), 1u);
  EXPECT_TRUE(m_pApp->m_bSetupSettling);
  EXPECT_TRUE(PlatformRecordedMessageBoxes().empty());
}

// The shortest text of a block reads back to the same doubles, also for the extremes.
TEST(SetupBlockText, ExtremeValuesReadBackExactly) {
  static CSharedValue aBlock[SHARED_VALUES_PER_BLOCK], aBack[SHARED_VALUES_PER_BLOCK];
  char cLock = 0;
  const double adValues[] = {std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::denorm_min(),
                             -std::numeric_limits<double>::min(),
                             1.0 / 3.0,
                             1e22,
                             -0.30000000000000004};
  for (int k = 0; k < SHARED_VALUES_PER_BLOCK; ++k) {
    aBlock[k].Init(&cLock);
    aBack[k].Init(&cLock);
    aBlock[k].Set(adValues[k % 6] * (k + 1));
  }
  ApplySharedValueBlock(FormatSharedValueBlock(aBlock), aBack);
  for (int k = 0; k < SHARED_VALUES_PER_BLOCK; ++k) EXPECT_EQ(aBack[k].Get(), aBlock[k].Get()) << k;
}

// A file that is not there is reported and changes nothing: no flags, no module asked.
TEST_F(SetupFilesTest, MissingFileIsReportedAndChangesNothing) {
  CSetupTestModule* pModule = AddSetupModule("Module_A", nullptr);
  Load("Setups\\Nowhere.ssi");
  const std::vector<SRecordedMessageBox> boxes = PlatformRecordedMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].sCaption, "Loading setup error");
  EXPECT_EQ(boxes[0].sText, "File Setups\\Nowhere.ssi can not be found!");
  EXPECT_EQ(boxes[0].uType, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
  EXPECT_TRUE(pModule->m_asLoaded.empty());
  EXPECT_FALSE(m_pApp->m_bSetupLoading || m_pApp->m_bSetupLoaded || m_pApp->m_bSetupSettling);
}

// A file that cannot be parsed is reported; the close of the application is posted, so that the
// module whose command asked for the load returns before it goes; nothing is applied and the
// frame is not left waiting for a load that never ends; the program then ends as failed.
TEST_F(SetupFilesTest, ParseErrorIsReportedAndTheCloseIsPostedAsAFailure) {
  CSetupTestModule* pModule = AddSetupModule("Module_A", nullptr);
  WriteFile("Broken.ssi", "Tolvek3D\n{\n    g_DT_0 \"5;\"\n");
  Slot(0, 0).Set(2.0);
  Load("Broken.ssi");

  const std::vector<SRecordedMessageBox> boxes = PlatformRecordedMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].sCaption, "ERROR");
  EXPECT_EQ(boxes[0].sText.find("Error loading PTree file \"Broken.ssi\"  ("), 0u);
  EXPECT_TRUE(IsWindow(m_hMainWindow));
  EXPECT_EQ(Slot(0, 0).Get(), 2.0);
  EXPECT_TRUE(pModule->m_asLoaded.empty());
  EXPECT_FALSE(m_pApp->m_bSetupLoading || m_pApp->m_bSetupLoaded || m_pApp->m_bSetupSettling);
  // The posted close ends the program as a failure, as every other failed load does.
  EXPECT_EQ(m_pApp->RunMessageLoop(), FAILURE_EXIT_CODE);
  EXPECT_FALSE(IsWindow(m_hMainWindow));
  m_hMainWindow = nullptr;
}

// A set-up that cannot be written (no such folder, a full disk) is reported with the system's
// reason; a file already there stays as it was, and nothing is left beside it.
TEST_F(SetupFilesTest, FileThatCannotBeWrittenIsReportedWithItsReasonAndThePreviousStays) {
  AddSetupModule("Module_A", nullptr);
  auto TakeBoxes = [] {
    std::string sBoxes;
    for (const SRecordedMessageBox& box : PlatformRecordedMessageBoxes())
      sBoxes += box.sCaption + ": " + box.sText + "|";
    PlatformClearRecordedMessageBoxes();
    return sBoxes;
  };
  Save("No folder\\Saved.ssi");
  EXPECT_EQ(TakeBoxes(),
            "Saving setup error: File No folder\\Saved.ssi can not be written!\n"
            "No such file or directory.|");
  EXPECT_FALSE(FileExists("No folder"));

  const std::string kPrevious = "Tolvek3D\n{\n    g_DT_0 \"1;\"\n}\n";
  WriteFile("~Setup_1.ssi", kPrevious);
  const std::string sBoxes = RunWithFileSizeLimit(kPrevious.size() + 100, [&] {
    Save("~Setup_1.ssi");
    return TakeBoxes();
  });
  EXPECT_EQ(sBoxes, "Saving setup error: File ~Setup_1.ssi can not be written!\nFile too large.|");
  EXPECT_EQ(ReadFile("~Setup_1.ssi"), kPrevious);
  for (const auto& entry : std::filesystem::directory_iterator(m_sDir))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}
