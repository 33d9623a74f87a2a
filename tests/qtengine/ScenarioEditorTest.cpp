// Tests of the scenario editor: the edit table, scenario files (".sc3") and the timed run of a scenario.
#include "tests/qtengine/PlantFixture.h"

#include <filesystem>
#include <fstream>
#include <functional>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QtTest/QTest>

#include "qtengine/CScenarioEditorWindow.h"
#include "ui_scenarioeditorwindow.h"

namespace {

// Big-endian pieces of a scenario file, written by hand from the format.
std::string Word(uint32_t u) {
  return std::string{char(u >> 24), char((u >> 16) & 0xFF), char((u >> 8) & 0xFF), char(u & 0xFF)};
}
// A QString of stream version 12: its length in bytes, then UTF-16 big-endian.
std::string Text(const std::string& s) {
  std::string bytes = Word(static_cast<uint32_t>(2 * s.size()));
  for (char c : s) bytes += std::string{'\0', c};
  return bytes;
}
std::string Header() { return Word(0xA9B3C1D5) + Word(1); }

class ScenarioEditor : public PlantTest {
 protected:
  void SetUp() override {
    PlantTest::SetUp();
    editor = window->m_pScenarioEditor;
    table = editor->m_pUi->Scenario_QDTW;
    for (const char* szName : {"f_a", "f_b", "f_c"}) {
      const std::string sText = std::string("Fault ") + szName;
      window->m_pFaultsWindow->addFault(szName, sText.c_str());
    }
    window->findChild<QAction*>("actionScenario_Editor")->trigger();  // fills the fault box
    m_sDir = MakeTempDir();
  }
  // "Add" with fault k of the faults dialog and the delay.
  void Add(int iFault, int iDelay) {
    editor->m_pUi->Faults_ComboBox->setCurrentIndex(iFault + 1);
    editor->m_pUi->FaultDelay_SpinBox->setValue(iDelay);
    editor->OnAdd_Clicked();
  }
  std::string Cell(int iRow, int iColumn) {
    const QTableWidgetItem* pItem = table->item(iRow, iColumn);
    return pItem ? pItem->text().toStdString() : "(none)";
  }
  std::string Row(int iRow) { return Cell(iRow, 0) + "|" + Cell(iRow, 1) + "|" + Cell(iRow, 2); }
  // The edit list as "delay:fault" pairs.
  std::string Entries() {
    std::string s;
    for (const CScenarioEditEntry& entry : editor->m_EditList)
      s += std::to_string(entry.m_iDelay) + ":" + std::to_string(entry.m_iFaultIndex) + " ";
    return s;
  }
  std::string WriteFile(const char* szName, const std::string& sBytes) {
    const std::string sPath = m_sDir + "/" + szName;
    std::ofstream(sPath, std::ios::binary) << sBytes;
    return sPath;
  }

  CScenarioEditorWindow* editor = nullptr;
  QTableWidget* table = nullptr;
  std::string m_sDir;
};

}  // namespace

TEST_F(ScenarioEditor, TableShowsHeadRowsEventsWithTheirTimesAndFiveEmptyRows) {
  EXPECT_TRUE(editor->isVisible());
  ASSERT_EQ(table->rowCount(), 10);
  EXPECT_EQ(Row(3), "||SCENARIO BEGINS");
  EXPECT_EQ(table->item(0, 0)->background().color(), QColor(Qt::gray));
  EXPECT_EQ(editor->m_pUi->Faults_ComboBox->count(), 4);
  EXPECT_EQ(editor->m_pUi->Faults_ComboBox->itemData(3).toString(), "f_c");

  Add(-1, 7);  // the empty item adds nothing
  EXPECT_EQ(Entries(), "");
  Add(2, 5);
  Add(0, 10);
  EXPECT_EQ(Row(4), "0|5|Fault f_c");
  EXPECT_EQ(Row(5), "5|10|Fault f_a");
  EXPECT_EQ(table->rowCount(), 11);
  for (int iRow = 6; iRow < 11; ++iRow) EXPECT_EQ(Row(iRow), "||") << iRow;
}

// The file written for (5 s, fault 2) and (10 s, fault 0), byte for byte.
TEST_F(ScenarioEditor, SaveWritesTheScenarioFileFormat) {
  Add(2, 5);
  Add(0, 10);
  const std::string sPath = m_sDir + "/Two.sc3";
  ASSERT_TRUE(editor->SaveScenarioFile(QString::fromStdString(sPath)));
  EXPECT_EQ(ReadFileBytes(sPath), Header() + Word(5) + Text("f_c") + Word(10) + Text("f_a"));
  EXPECT_EQ(ReadFileBytes(sPath).substr(0, 12), std::string("\xA9\xB3\xC1\xD5\0\0\0\x01\0\0\0\x05", 12));
}

TEST_F(ScenarioEditor, LoadKeepsTheKnownEventsInFileOrder) {
  Add(0, 1);
  const std::string sPath =
      WriteFile("Three.sc3", Header() + Word(3) + Text("f_b") + Word(4) + Text("f_unknown") + Word(7) +
                                 Text("f_a") + Word(9) + std::string("\0\0", 2));
  ASSERT_TRUE(editor->LoadScenarioFile(QString::fromStdString(sPath)));
  EXPECT_EQ(Entries(), "3:1 7:0 ");  // the unknown fault and the event the file cuts short are dropped
  EXPECT_EQ(Row(4), "0|3|Fault f_b");
  EXPECT_EQ(Row(5), "3|7|Fault f_a");
  EXPECT_EQ(Row(6), "||");
}

// A file that cannot be read or written is reported, and the scenario being edited stays.
TEST_F(ScenarioEditor, FailedLoadKeepsTheListAndFailedSaveWritesNothing) {
  Add(1, 2);
  EXPECT_FALSE(editor->LoadScenarioFile(QString::fromStdString(m_sDir + "/Missing.sc3")));
  EXPECT_EQ(Entries(), "2:1 ");
  EXPECT_EQ(Row(4), "0|2|Fault f_b");
  const std::string sNoFolder = m_sDir + "/no folder/Out.sc3";
  EXPECT_FALSE(editor->SaveScenarioFile(QString::fromStdString(sNoFolder)));
  EXPECT_FALSE(std::filesystem::exists(sNoFolder));
  std::vector<SRecordedMessageBox> boxes = TakeRecordedBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].sText.rfind("Unable to load file " + m_sDir + "/Missing.sc3\n", 0), 0u)
      << boxes[0].sText;
  EXPECT_EQ(boxes[1].sText.rfind("Unable to save file " + sNoFolder + "\n", 0), 0u) << boxes[1].sText;
}

// Read, Replace and Delete act on the row at the position line; off the events they do nothing.
TEST_F(ScenarioEditor, PositionLineButtonsActOnEventsOnly) {
  Add(0, 1);
  Add(1, 2);
  table->verticalScrollBar()->setValue(0);
  ASSERT_EQ(editor->PositionRow(), 4);  // at the top scroll position the line is on the first event
  editor->m_pUi->Faults_ComboBox->setCurrentIndex(0);
  editor->OnRead_Clicked();
  EXPECT_EQ(editor->m_pUi->Faults_ComboBox->currentIndex(), 1);
  EXPECT_EQ(editor->m_pUi->FaultDelay_SpinBox->value(), 1);
  EXPECT_EQ(table->item(4, 0)->background().color(), QColor(Qt::green));

  editor->m_pUi->Faults_ComboBox->setCurrentIndex(3);
  editor->OnReplace_Clicked();
  EXPECT_EQ(Entries(), "1:2 2:1 ");
  editor->OnInsert_Clicked();
  EXPECT_EQ(Entries(), "1:2 1:2 2:1 ");

  // Scrolled down until the line is on an empty row below the events (the table made lower, so
  // that it scrolls that far whatever the header's height).
  table->resize(table->width(), 150);
  table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
  const int iEmpty = editor->PositionRow();
  ASSERT_GE(iEmpty, 7);
  editor->m_pUi->Faults_ComboBox->setCurrentIndex(2);
  editor->m_pUi->FaultDelay_SpinBox->setValue(9);
  editor->OnRead_Clicked();
  editor->OnReplace_Clicked();
  EXPECT_EQ(editor->m_pUi->Faults_ComboBox->currentIndex(), 2);
  EXPECT_EQ(Entries(), "1:2 1:2 2:1 ");
  const int iRows = table->rowCount();
  editor->OnDelete_Clicked();  // an empty row goes and comes back below the events; they stay
  EXPECT_EQ(Entries(), "1:2 1:2 2:1 ");
  EXPECT_EQ(table->rowCount(), iRows);

  // Back on the first event, Delete removes it and its row.
  table->verticalScrollBar()->setValue(0);
  editor->OnDelete_Clicked();
  EXPECT_EQ(Entries(), "1:2 2:1 ");
  EXPECT_EQ(Row(4), "0|1|Fault f_c");
  EXPECT_EQ(table->rowCount(), iRows - 1);
}

// With one event the table has ten rows, enough for Delete to take the event's row away.
TEST_F(ScenarioEditor, DeleteOfTheOnlyEventEmptiesItsRow) {
  Add(1, 4);
  ASSERT_EQ(table->rowCount(), 10);
  table->verticalScrollBar()->setValue(0);
  ASSERT_EQ(editor->PositionRow(), 4);
  editor->OnDelete_Clicked();
  EXPECT_EQ(Entries(), "");
  EXPECT_EQ(Row(4), "||");
  EXPECT_EQ(table->rowCount(), 10);
}

namespace {

// Answers the next file dialog, once it is up, with fnAnswer.
void AnswerFileDialog(std::function<void(QFileDialog*)> fnAnswer) {
  QTimer::singleShot(0, [fnAnswer] {
    if (auto* pDialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
      fnAnswer(pDialog);
    else
      AnswerFileDialog(fnAnswer);
  });
}

}  // namespace

// The file dialogs start in "Scenarios" beside the program, made when it is missing; a name typed
// without the extension is saved with it, so the open dialog's filter lists it.
TEST_F(ScenarioEditor, FileDialogsStartInTheScenariosFolderAndSavedNamesGetTheExtension) {
  const QString sFolder = QCoreApplication::applicationDirPath() + "/Scenarios";
  QDir(sFolder).removeRecursively();
  Add(1, 3);
  QString sSaveFolder, sOpenFolder;
  AnswerFileDialog([&](QFileDialog* pDialog) {
    sSaveFolder = pDialog->directory().absolutePath();
    pDialog->selectFile("Drill");
    static_cast<QDialog*>(pDialog)->accept();  // as its Save or Open button does
  });
  editor->OnSaveAs_Clicked();
  EXPECT_EQ(sSaveFolder, sFolder);
  EXPECT_TRUE(QFile::exists(sFolder + "/Drill.sc3"));
  EXPECT_FALSE(QFile::exists(sFolder + "/Drill"));

  editor->OnClear_Clicked();
  AnswerFileDialog([&](QFileDialog* pDialog) {
    sOpenFolder = pDialog->directory().absolutePath();
    EXPECT_EQ(pDialog->nameFilters(), QStringList("Kastrel Scenario Files (*.sc3)"));
    pDialog->selectFile("Drill.sc3");
    static_cast<QDialog*>(pDialog)->accept();  // as its Save or Open button does
  });
  editor->OnLoad_Clicked();
  EXPECT_EQ(sOpenFolder, sFolder);
  EXPECT_EQ(Entries(), "3:1 ");
  QDir(sFolder).removeRecursively();
}

// The run: each event fires its own delay after the previous one.
TEST_F(ScenarioEditor, RunOfAFileFiresEachEventAfterItsDelay) {
  const std::string sPath = WriteFile("Run.sc3", Header() + Word(0) + Text("f_a") + Word(1) + Text("f_b"));
  QByteArray file = QByteArray::fromStdString(sPath);
  editor->OnStartScenario_Clicked(file.data());
  ASSERT_TRUE(editor->m_pScenarioTimer->isActive());
  QTRY_COMPARE(S("f_a"), 1);
  EXPECT_EQ(S("f_b"), 0);
  EXPECT_EQ(editor->m_pScenarioTimer->interval(), 1000);
  EXPECT_TRUE(window->m_pFaultsWindow->m_FaultList[0].m_bSelected);
  QTRY_COMPARE_WITH_TIMEOUT(S("f_b"), 1, 5000);
  EXPECT_TRUE(editor->m_RunList.isEmpty());
  EXPECT_FALSE(editor->m_pScenarioTimer->isActive());
}

TEST_F(ScenarioEditor, InterfaceAppendsStartsAndStopsRunEvents) {
  CQtDataTable_Interface* pTable = window.get();
  pTable->StartScenario();  // nothing to run
  EXPECT_FALSE(editor->m_pScenarioTimer->isActive());
  pTable->AddScenarioEvent(2, 0, 0);
  pTable->AddScenarioEvent(7, 0, 0);  // no such fault
  pTable->AddScenarioEvent(-1, 0, 0);
  pTable->AddScenarioEvent(1, 0, 0);
  ASSERT_EQ(editor->m_RunList.size(), 2);
  EXPECT_FALSE(editor->m_pScenarioTimer->isActive());
  pTable->StartScenario();
  QTRY_COMPARE(S("f_b"), 1);
  EXPECT_EQ(S("f_c"), 1);

  // Stop and clear empty the run list; a file that cannot be read plays nothing.
  pTable->AddScenarioEvent(0, 100, 0);
  pTable->StartScenario();
  pTable->StopScenario();
  EXPECT_TRUE(editor->m_RunList.isEmpty());
  EXPECT_FALSE(editor->m_pScenarioTimer->isActive());
  pTable->AddScenarioEvent(0, 100, 0);
  pTable->StartScenario();
  pTable->ClearScenario();
  EXPECT_FALSE(editor->m_pScenarioTimer->isActive());
  pTable->StartScenarioFile((m_sDir + "/Missing.sc3").c_str());
  EXPECT_FALSE(editor->m_pScenarioTimer->isActive());
  EXPECT_EQ(S("f_a"), 0);
}

// Names a file holds beyond the 49 characters of a fault name are cut, and reported once; a
// delay below 0 fires at once.
TEST_F(ScenarioEditor, LongNamesAndNegativeDelaysFromAFileAreBounded) {
  const std::string sLong = "f_a" + std::string(60, 'z');
  const std::string sPath =
      WriteFile("Odd.sc3", Header() + Word(uint32_t(-5)) + Text(sLong) + Word(0) + Text(sLong));
  QByteArray file = QByteArray::fromStdString(sPath);
  editor->OnStartScenario_Clicked(file.data());
  ASSERT_EQ(editor->m_RunList.size(), 2);
  EXPECT_EQ(std::string(editor->m_RunList[0].m_szFaultName), sLong.substr(0, FAULT_NAME_LENGTH));
  EXPECT_EQ(editor->m_pScenarioTimer->interval(), 0);
  QTRY_VERIFY(editor->m_RunList.isEmpty());
  std::vector<SRecordedMessageBox> boxes = TakeRecordedBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].sCaption, "Fault name too long");
}
