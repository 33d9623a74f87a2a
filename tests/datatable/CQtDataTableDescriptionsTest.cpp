// Tests of the description file: choosing its name, reading, writing back, the duplicate-assignment report.
#include <gtest/gtest.h>

#include <unistd.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/datatable/DataTableTestSeams.h"
#include "tests/support/FileWriteFailures.h"
#include "tests/support/TestSupport.h"

namespace {

// Writes in binary and truncates, so the "\r\n" endings of a fixture reach the disk byte for byte
// and a shorter text never leaves the tail of an earlier one.
void WriteFile(const std::string& sPath, const std::string& sBytes) {
  std::ofstream out(sPath, std::ios::binary | std::ios::trunc);
  out << sBytes;
}

// Reads the whole file as raw bytes for exact comparison; a file that cannot be opened yields an
// empty string rather than an error.
std::string ReadFile(const std::string& sPath) {
  std::ifstream in(sPath, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A description file of the sample plant with the cases the reader must handle: a description
// alone, an object without description, object lists, second objects, duplicates, a later row
// for the same name, a short row, a blank line and a blank row of a spreadsheet (its tabs alone),
// which give no name. "\xB0" is the degree sign in Windows-1252.
const char* const FIXTURE =
    "NAME\tDESCRIPTION\t3D_OBJECT\t3D_2ND_OBJECT\r\n"
    "\t\r\n"
    "v01\tSea chest 1 suction valve\tV_SW_01\r\n"
    "v04\t\tV_SW_04\r\n"
    "s_unit\tUnit \xB0"
    "C or bar\r\n"
    "p_pp1_dpres\tPump 1 discharge pressure\tG_PP1_DPRES_NEEDLE\tV_G_PP1_DPRES\r\n"
    "v02\tSea chest 2 suction valve\tV_SW_01\r\n"
    "s_lamps\t\tL_A;L_B;V_SW_04\r\n"
    "s_more_lamps\t\tL_C;L_A;L_B\r\n"
    "p_pp2_dpres\t\t;V_G_PP1_DPRES\t;V_SW_04;G_X\r\n"
    "v01\t\t\tV_SW_01_STEM\r\n"
    "s_short\r\n"
    "\r\n"
    "\t\t\t\r\n"
    "sCL_Alarm\tCommon alarm\r\n";

class CQtDataTableDescriptions : public ::testing::Test {
 protected:
  void SetUp() override {
    // The seams go on before any call on the table, so a box raised by the first read or save is
    // already recorded.
    seams.InstallOn(table);
    sDir = MakeTempDir();
    ASSERT_FALSE(sDir.empty());
  }
  CTestDataTable table;
  CRecordingSeams seams;
  std::string sDir;
};

// The name passed by the caller wins when it is non-empty; an empty one counts as absent. Next
// comes the first "-xls" or "/xls" switch, written with a blank or a colon, and otherwise the
// default name. A switch with no value also falls back to the default. A UTF-8 path on the command
// line comes back in Windows-1252 bytes.
TEST(CQtDataTableDescriptionFileName, CallerThenSwitchThenDefault) {
  const struct {
    const char* szCommandLine;
    const char* szCaller;
    const char* szExpected;
  } cases[] = {
      {"Tolvek3D_KRV -xls Plant.xls -info", nullptr, "Plant.xls"},
      {"Tolvek3D_KRV -xls Plant.xls -info", "Module.xls", "Module.xls"},
      {"Tolvek3D_KRV -xls Plant.xls", "", "Plant.xls"},
      {"Tolvek3D_KRV", nullptr, "QDTDescriptions.xls"},
      {"Tolvek3D_KRV /xls Other.xls", nullptr, "Other.xls"},
      {"Tolvek3D_KRV /xls Other.xls -xls First.xls", nullptr, "First.xls"},
      {"Tolvek3D_KRV -xls", nullptr, "QDTDescriptions.xls"},
      {"Tolvek3D_KRV -xls:Colon.xls", nullptr, "Colon.xls"},
      {"Tolvek3D_KRV -xls Data\\Pl\xC3\xA4nt.xls", nullptr, "Data\\Pl\xE4nt.xls"},  // to Windows-1252
  };
  // The command line and the caller, or "(null)", go with each failure so the failing case can be
  // told apart.
  for (const auto& c : cases)
    EXPECT_EQ(CQtDataTable::ChooseDescriptionFileName(c.szCommandLine, c.szCaller), c.szExpected)
        << c.szCommandLine << " / " << (c.szCaller ? c.szCaller : "(null)");
}

TEST_F(CQtDataTableDescriptions, ReaderTakesEachFieldAsFarAsTheRowGoes) {
  const std::string sFile = sDir + "/Plant.xls";
  WriteFile(sFile, FIXTURE);
  ASSERT_TRUE(table.ReadDescriptionFile(sFile.c_str()));

  // Empty descriptions are not stored, as for v04 and s_lamps. The later v01 row, whose
  // description is empty, leaves the first one in place.
  EXPECT_EQ(table.m_mapDescriptions, (std::map<std::string, std::string>{
                                         {"v01", "Sea chest 1 suction valve"},
                                         {"s_unit",
                                          "Unit \xB0"
                                          "C or bar"},
                                         {"p_pp1_dpres", "Pump 1 discharge pressure"},
                                         {"v02", "Sea chest 2 suction valve"},
                                         {"sCL_Alarm", "Common alarm"},
                                     }));
  // s_unit has no object, so it has no entry. The later v01 row brings only a second object, so
  // V_SW_01 stays.
  EXPECT_EQ(table.m_map3DObjects, (std::map<std::string, std::string>{
                                      {"v01", "V_SW_01"},
                                      {"v04", "V_SW_04"},
                                      {"p_pp1_dpres", "G_PP1_DPRES_NEEDLE"},
                                      {"v02", "V_SW_01"},
                                      {"s_lamps", "L_A;L_B;V_SW_04"},
                                      {"s_more_lamps", "L_C;L_A;L_B"},
                                      {"p_pp2_dpres", ";V_G_PP1_DPRES"},
                                  }));
  // The second object of v01 comes from its later row, added to what the first row gave.
  EXPECT_EQ(table.m_map3D2ndObjects, (std::map<std::string, std::string>{
                                         {"p_pp1_dpres", "V_G_PP1_DPRES"},
                                         {"p_pp2_dpres", ";V_SW_04;G_X"},
                                         {"v01", "V_SW_01_STEM"},
                                     }));

  // Only the first two names of a list are checked; an empty first name is skipped; both
  // columns share one record of claims.
  EXPECT_EQ(
      table.GetDuplicatedAssigments(),
      (std::vector<std::string>{
          "Found duplicate object \"V_SW_01\" assignment to states \"v01\" and \"v02\" in \"" + sFile +
              "\" file.",
          "Found duplicate object \"L_A\" assignment to states \"s_lamps\" and \"s_more_lamps\" in \"" +
              sFile + "\" file.",
          "Found duplicate object \"V_G_PP1_DPRES\" assignment to states \"p_pp1_dpres\" and \"p_pp2_dpres\" "
          "in \"" +
              sFile + "\" file.",
          "Found duplicate object \"V_SW_04\" assignment to states \n\"v04\" and \"p_pp2_dpres\"\n in \"" +
              sFile + "\" file.",
      }));
  // Duplicates are only gathered into the list during a read; no box is raised.
  EXPECT_TRUE(seams.boxes.empty());
}

// Two.xls has a two-field header, so v01 gives a description only. Three.xls has three, so V_Y is
// dropped. The second line of each file is skipped whatever it holds ("spare" is not a name).
// Lines ending in "\n" alone are read too.
TEST_F(CQtDataTableDescriptions, HeaderFieldCountLimitsTheColumnsTaken) {
  const std::string sTwo = sDir + "/Two.xls", sThree = sDir + "/Three.xls";
  WriteFile(sTwo, "NAME\tDESCRIPTION\nspare\nv01\tValve\tV_SW_01\tV_X\n");
  WriteFile(sThree, "NAME\tDESCRIPTION\t3D_OBJECT\n\t\nv02\tValve 2\tV_SW_02\tV_Y\n");
  ASSERT_TRUE(table.ReadDescriptionFile(sTwo.c_str()));
  ASSERT_TRUE(table.ReadDescriptionFile(sThree.c_str()));
  // The second read adds to the maps instead of clearing them, so both valves are present.
  EXPECT_EQ(table.m_mapDescriptions.size(), 2u);
  EXPECT_EQ(table.m_map3DObjects, (std::map<std::string, std::string>{{"v02", "V_SW_02"}}));
  EXPECT_TRUE(table.m_map3D2ndObjects.empty());
}

// A missing file makes the read return false. A file with only its two header lines returns true,
// leaves every map empty and raises no box.
TEST_F(CQtDataTableDescriptions, MissingOrEmptyFilesLeaveTheMapsEmpty) {
  EXPECT_FALSE(table.ReadDescriptionFile((sDir + "/NoSuchFile.xls").c_str()));
  const std::string sFile = sDir + "/Empty.xls";
  WriteFile(sFile, "NAME\tDESCRIPTION\t3D_OBJECT\t3D_2ND_OBJECT\r\n\t\r\n");
  EXPECT_TRUE(table.ReadDescriptionFile(sFile.c_str()));
  EXPECT_TRUE(table.m_mapDescriptions.empty());
  EXPECT_TRUE(table.m_map3DObjects.empty());
  EXPECT_TRUE(seams.boxes.empty());
}

// Saving writes one row for each name found in any of the maps. The rows come in byte order of the
// names, so "sCL_Alarm" precedes "s_lamps" because 'C' sorts below '_'. Each row has all four
// fields, with the empty ones left blank.
TEST_F(CQtDataTableDescriptions, SavedFileListsEveryNameAndReadsBackTheSame) {
  const std::string sFile = sDir + "/Plant.xls";
  WriteFile(sFile, FIXTURE);
  ASSERT_TRUE(table.ReadDescriptionFile(sFile.c_str()));
  // A name with an empty object still gets a row in the file.
  table.m_map3DObjects["s_table_view_row"] = "";  // a row of the table view without objects
  const std::string sSaved = sDir + "/Saved.xls";
  ASSERT_TRUE(table.SaveDescriptionFile(sSaved.c_str()));
  EXPECT_EQ(ReadFile(sSaved),
            "NAME\tDESCRIPTION\t3D_OBJECT\t3D_2ND_OBJECT\r\n"
            "\t\r\n"
            "p_pp1_dpres\tPump 1 discharge pressure\tG_PP1_DPRES_NEEDLE\tV_G_PP1_DPRES\r\n"
            "p_pp2_dpres\t\t;V_G_PP1_DPRES\t;V_SW_04;G_X\r\n"
            "sCL_Alarm\tCommon alarm\t\t\r\n"
            "s_lamps\t\tL_A;L_B;V_SW_04\t\r\n"
            "s_more_lamps\t\tL_C;L_A;L_B\t\r\n"
            "s_table_view_row\t\t\t\r\n"
            "s_unit\tUnit \xB0"
            "C or bar\t\t\r\n"
            "v01\tSea chest 1 suction valve\tV_SW_01\tV_SW_01_STEM\r\n"
            "v02\tSea chest 2 suction valve\tV_SW_01\t\r\n"
            "v04\t\tV_SW_04\t\r\n");

  CTestDataTable again;
  ASSERT_TRUE(again.ReadDescriptionFile(sSaved.c_str()));
  EXPECT_EQ(again.m_mapDescriptions, table.m_mapDescriptions);
  // The reader skips empty fields, so the empty entry has to go before the maps can be compared.
  table.m_map3DObjects.erase("s_table_view_row");  // empty texts are not read back as entries
  EXPECT_EQ(again.m_map3DObjects, table.m_map3DObjects);
  EXPECT_EQ(again.m_map3D2ndObjects, table.m_map3D2ndObjects);
}

// A description or object typed with a tab or a line break keeps its row whole: such characters
// are written as blanks, and the file reads back row by row.
TEST_F(CQtDataTableDescriptions, TabsAndLineBreaksInTextsAreWrittenAsBlanks) {
  // Tab, CR and LF each become one blank. "Sea chest\t1\r\nsuction valve\n" is saved as "Sea chest
  // 1  suction valve ", and its trailing blank survives reading back.
  table.m_mapDescriptions["v01"] = "Sea chest\t1\r\nsuction valve\n";
  table.m_map3DObjects["v01"] = "V_SW\t01";
  table.m_mapDescriptions["v02"] = "Sea chest 2";
  const std::string sSaved = sDir + "/Typed.xls";
  ASSERT_TRUE(table.SaveDescriptionFile(sSaved.c_str()));
  EXPECT_EQ(ReadFile(sSaved),
            "NAME\tDESCRIPTION\t3D_OBJECT\t3D_2ND_OBJECT\r\n"
            "\t\r\n"
            "v01\tSea chest 1  suction valve \tV_SW 01\t\r\n"
            "v02\tSea chest 2\t\t\r\n");

  CTestDataTable again;
  ASSERT_TRUE(again.ReadDescriptionFile(sSaved.c_str()));
  EXPECT_EQ(again.m_mapDescriptions, (std::map<std::string, std::string>{
                                         {"v01", "Sea chest 1  suction valve "}, {"v02", "Sea chest 2"}}));
  EXPECT_EQ(again.m_map3DObjects, (std::map<std::string, std::string>{{"v01", "V_SW 01"}}));
}

// Filling the maps through SS gives the save something to write. The folder does not exist, so the
// save fails and raises a single OK box. Its title names the path and its text is the system's
// error message.
TEST_F(CQtDataTableDescriptions, UnwritableFileIsReportedAndTheMapsKept) {
  table.SS("v01", 0, "Sea chest 1 suction valve", "V_SW_01", true);
  const std::string sFile = sDir + "/NoSuchFolder/Plant.xls";
  EXPECT_FALSE(table.SaveDescriptionFile(sFile.c_str()));
  ASSERT_EQ(seams.boxes.size(), 1u);
  EXPECT_EQ(seams.boxes[0].sTitle, "Unable to save file " + sFile);
  EXPECT_EQ(seams.boxes[0].sText, "No such file or directory");
  EXPECT_EQ(seams.boxes[0].eButton, DATATABLE_BOX_OK);
  // A failed save leaves the maps as they were.
  EXPECT_EQ(table.m_map3DObjects["v01"], "V_SW_01");
}

TEST_F(CQtDataTableDescriptions, AFailedWriteKeepsThePreviousFileAndSaysSo) {
  const std::string sFile = sDir + "/Plant.xls";
  WriteFile(sFile, FIXTURE);
  ASSERT_TRUE(table.ReadDescriptionFile(sFile.c_str()));
  table.SS("v77", 0, "A valve added since", "V_SW_77", true);
  {
    // The braces end the read-only state before the retry, so only the first save meets the
    // permission error.
    CReadOnlyFolder readOnly(sDir);
    EXPECT_FALSE(table.SaveDescriptionFile(sFile.c_str()));
  }
  ASSERT_EQ(seams.boxes.size(), 1u);
  EXPECT_EQ(seams.boxes[0].sTitle, "Unable to save file " + sFile);
  EXPECT_EQ(seams.boxes[0].sText, "Permission denied");
  // The existing file is still byte for byte the fixture after the failed save.
  EXPECT_EQ(ReadFile(sFile), FIXTURE);
  EXPECT_TRUE(table.SaveDescriptionFile(sFile.c_str()));
  EXPECT_NE(ReadFile(sFile).find("v77\tA valve added since\tV_SW_77"), std::string::npos);
}

TEST_F(CQtDataTableDescriptions, InitDataTableReadsTheFileNamedOnTheCommandLine) {
  // Relative names resolve against this folder, both the switch's file and the default file.
  ASSERT_EQ(chdir(sDir.c_str()), 0);
  WriteFile(sDir + "/Plant.xls", FIXTURE);
  WriteFile(sDir + "/QDTDescriptions.xls",
            "NAME\tDESCRIPTION\t3D_OBJECT\r\n\t\r\nv29\tLine valve\tV_SW_29\r\n");
  // The switch names "plant.XLS", yet the file on disk is "Plant.xls". It is still found, and the
  // name is kept as the command line spelled it.
  table.sCommandLine = "Tolvek3D_KRV -xls plant.XLS -info";  // found without regard to case
  table.InitDataTable(nullptr, nullptr);
  EXPECT_EQ(table.GetDescriptionFileName(), "plant.XLS");
  EXPECT_EQ(table.m_map3DObjects.count("v01"), 1u);
  // InitDataTable prepares the view and binds the widgets once each.
  EXPECT_EQ(seams.iInitViewCalls, 1);
  EXPECT_EQ(seams.iBindCalls, 1);

  // A table with no switch on its command line reads the default file from the current folder.
  CTestDataTable plain;
  plain.InitDataTable(nullptr, nullptr);
  EXPECT_EQ(plain.GetDescriptionFileName(), "QDTDescriptions.xls");
  EXPECT_EQ(plain.m_map3DObjects.at("v29"), "V_SW_29");
}

TEST_F(CQtDataTableDescriptions, ReportListsTheDuplicatesInTheCurrentFolder) {
  ASSERT_EQ(chdir(sDir.c_str()), 0);
  // With no file read, the report has no contents.
  table.WriteDuplicatedAssigmentsInXLS();
  EXPECT_EQ(ReadFile(sDir + "/DuplicatedAssigmentsInXLS.txt"), "");

  WriteFile(sDir + "/Plant.xls", FIXTURE);
  ASSERT_TRUE(table.ReadDescriptionFile("Plant.xls"));
  table.WriteDuplicatedAssigmentsInXLS();
  // Each message is followed by "\r\n". A second call replaces the file rather than adding to it.
  table.WriteDuplicatedAssigmentsInXLS();  // rewritten whole, not appended
  std::string sExpected;
  for (const std::string& s : table.GetDuplicatedAssigments()) sExpected += s + "\r\n";
  EXPECT_EQ(ReadFile(sDir + "/DuplicatedAssigmentsInXLS.txt"), sExpected);
  EXPECT_EQ(table.GetDuplicatedAssigments().size(), 4u);
  EXPECT_TRUE(seams.boxes.empty());

  // A report that cannot be written is shown (here a folder stands where the file would go).
  std::remove((sDir + "/DuplicatedAssigmentsInXLS.txt").c_str());
  // A folder with the report's name makes opening the report fail with "Is a directory". The box
  // title uses the relative name.
  ASSERT_EQ(mkdir((sDir + "/DuplicatedAssigmentsInXLS.txt").c_str(), 0700), 0);
  table.WriteDuplicatedAssigmentsInXLS();
  ASSERT_EQ(seams.boxes.size(), 1u);
  EXPECT_EQ(seams.boxes[0].sTitle, "Unable to save file DuplicatedAssigmentsInXLS.txt");
  EXPECT_EQ(seams.boxes[0].sText, "Is a directory");
}

TEST(CQtDataTableSampleInstallation, DescriptionFileTiesThePlantToItsObjectsWithoutDuplicates) {
  CTestDataTable table;
  // The installed description file sits in the folder the tests run from.
  ASSERT_TRUE(table.ReadDescriptionFile((TestRunDir() + "/QDTDescriptions.xls").c_str()));
  EXPECT_GE(table.m_map3DObjects.size(), 12u);
  EXPECT_EQ(table.m_map3DObjects.at("v01"), "V_SW_01");
  EXPECT_TRUE(table.GetDuplicatedAssigments().empty());
  // The [] operator inserts an empty text for a name with no description, so any object without a
  // description fails here.
  for (const auto& entry : table.m_map3DObjects) EXPECT_FALSE(table.m_mapDescriptions[entry.first].empty());
}

}  // namespace
