// Tests of the variables table's edits (descriptions and 3D objects), the SS and SP buttons, and the
// slots through which bound widgets report the trainee's actions.
#include "tests/qtengine/PlantFixture.h"

#include <filesystem>
#include <fstream>

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest/QTest>

#include "datatable/CDataTableView.h"

namespace {

// The description file of the fixture: written with bare line feeds, so that any rewrite (which
// ends its lines with CR LF) shows.
const char* const DESCRIPTIONS =
    "NAME\tDESCRIPTION\t3D_OBJECT\t3D_2ND_OBJECT\n\t\nv16\tCooler 2 back-flush valve\tV_SW_16\t\n"
    "p_SW_Temp\tSea temperature\tGauge_SW_T\t\n";

class VariablesTable : public PlantTest {
 protected:
  void SetUp() override {
    TakeRecordedBoxes();
    m_sFile = MakeTempDir() + "/QDTDescriptions.xls";
    std::ofstream(m_sFile, std::ios::binary) << DESCRIPTIONS;
    window = std::make_unique<MainWindowProbe>(m_sFile.c_str());
    window->SetTickClock([this] { return m_iClockMs; });

    // The variables page's objects.
    table = window->ui->QDTableWidget;
    value = window->ui->lineEdit_SSorSP;
    ssButton = window->ui->SSButton;
    spButton = window->ui->SPButton;
  }
  int Row(const char* szName) { return window->GetTableView()->GetTableRow(szName); }
  QTableWidgetItem* Cell(const char* szName, int iColumn) { return table->item(Row(szName), iColumn); }

  std::string m_sFile;
  QTableWidget* table = nullptr;
  QLineEdit* value = nullptr;
  QPushButton* ssButton = nullptr;
  QPushButton* spButton = nullptr;
};

}  // namespace

TEST_F(VariablesTable, BuildingTheWindowWritesNoDescriptionFile) {
  EXPECT_EQ(ReadFileBytes(m_sFile), DESCRIPTIONS);
}

TEST_F(VariablesTable, DescriptionEditIsWrittenOnceAndTheSameTextWritesNothing) {
  Cell("v16", 4)->setText("Cooler 2 back-flush valve, sea side");
  EXPECT_EQ(window->m_mapDescriptions["v16"], "Cooler 2 back-flush valve, sea side");
  const std::string sWritten = ReadFileBytes(m_sFile);
  EXPECT_NE(sWritten.find("v16\tCooler 2 back-flush valve, sea side\tV_SW_16\t\r\n"), std::string::npos)
      << sWritten;

  std::filesystem::remove(m_sFile);
  window->on_QDTableWidget_itemChanged(Cell("v16", 4));  // the same text again
  window->on_QDTableWidget_itemChanged(Cell("v16", 1));  // a value cell
  EXPECT_FALSE(std::filesystem::exists(m_sFile));
}

TEST_F(VariablesTable, ObjectEditStoresBothObjectsAndQueuesTheNameForTheHost) {
  window->MarkMissingObject("V_SW_16B", false);
  window->m_setChangedStates.clear();
  window->m_setChangedParameters.clear();

  // A third part is ignored.
  Cell("v16", 3)->setText("V_SW_16B/V_SW_16C/V_SW_16D");
  EXPECT_EQ(window->m_map3DObjects["v16"], "V_SW_16B");
  EXPECT_EQ(window->m_map3D2ndObjects["v16"], "V_SW_16C");
  EXPECT_EQ(window->m_setMissingObjects.count("V_SW_16B"), 0u);
  EXPECT_EQ(Cell("v16", 3)->foreground().color(), QColor("black"));
  EXPECT_EQ(window->m_setChangedStates.count("v16"), 1u);
  EXPECT_NE(ReadFileBytes(m_sFile).find("v16\tCooler 2 back-flush valve\tV_SW_16B\tV_SW_16C\r\n"),
            std::string::npos);

  // One name alone clears the second object; a parameter goes to the parameters' queue.
  Cell("v16", 3)->setText("V_SW_16B");
  EXPECT_EQ(window->m_map3D2ndObjects["v16"], "");
  Cell("p_SW_Temp", 3)->setText("Gauge_SW_T2");
  EXPECT_EQ(window->m_setChangedParameters.count("p_SW_Temp"), 1u);

  // The same objects again: nothing is written.
  std::filesystem::remove(m_sFile);
  window->on_QDTableWidget_itemChanged(Cell("v16", 3));
  EXPECT_FALSE(std::filesystem::exists(m_sFile));
}

TEST_F(VariablesTable, SsAndSpButtonsSetTheSelectedRowsName) {
  struct {
    const char* szName;
    QPushButton* pButton;
    const char* szText;
    double dExpected;
  } cases[] = {{"s_ClickedWindow", ssButton, "12", 12},
               {"s_ClickedWindow", ssButton, "7abc", 0},
               {"p_Par1_Gain", spButton, "12.5", 12.5},
               {"p_Par1_Gain", spButton, "x", 0}};
  for (const auto& c : cases) {
    if (c.pButton == ssButton)
      SetS(c.szName, 99);
    else
      SetP(c.szName, 99);
    table->clearSelection();
    table->setCurrentCell(Row(c.szName), 1);
    value->setText(c.szText);
    c.pButton->click();
    EXPECT_EQ(P(c.szName), c.dExpected) << c.szName << " " << c.szText;
  }

  // Without a selection, or on a row without a name, nothing is set.
  SetP("p_Par1_Gain", 99);
  table->clearSelection();
  value->setText("5");
  ssButton->click();
  spButton->click();
  const int iEmpty = table->rowCount();
  table->insertRow(iEmpty);
  table->setCurrentCell(iEmpty, 1);
  ssButton->click();
  spButton->click();
  EXPECT_EQ(P("p_Par1_Gain"), 99);
}

// ---- Bound widgets ----

TEST_F(VariablesTable, CheckableButtonReportsTheStateItIsPressedInto) {
  QPushButton* pValve = window->ui->_v16;  // checkable, open when checked
  ASSERT_TRUE(pValve->isCheckable());
  pValve->setChecked(false);
  QTest::mousePress(pValve, Qt::LeftButton);
  EXPECT_EQ(S("v16"), 1);
  EXPECT_TRUE(window->Is2DButtonPressed("v16"));
  QTest::mouseRelease(pValve, Qt::LeftButton);  // checks it and reports nothing
  EXPECT_TRUE(pValve->isChecked());
  EXPECT_EQ(S("v16"), 1);
  QTest::mousePress(pValve, Qt::LeftButton);
  EXPECT_EQ(S("v16"), 0);
  QTest::mouseRelease(pValve, Qt::LeftButton);
}

TEST_F(VariablesTable, ValueFieldSetsItsParameterOrTheWholePartOfItsState) {
  struct {
    const char* szObjectName;
    const char* szText;
    const char* szName;
    double dExpected;
  } cases[] = {{"_p_PopUp_Reference", "12.7", "p_PopUp_Reference", 12.7},
               {"_p_PopUp_Reference", "3.5 bar", "p_PopUp_Reference", 3.5},
               {"_p_PopUp_Reference", "bar", "p_PopUp_Reference", 0},
               {"_s_unit", "3.9", "s_unit", 3},
               {"_s_unit", "-1.5", "s_unit", -1}};
  for (const auto& c : cases) {
    QLineEdit edit(window.get());
    edit.setObjectName(c.szObjectName);
    QObject::connect(&edit, SIGNAL(editingFinished()), window.get(), SLOT(onEditBox_editingFinished()));
    edit.setText(c.szText);
    emit edit.editingFinished();
    EXPECT_EQ(P(c.szName), c.dExpected) << c.szObjectName << " " << c.szText;
  }
}

// The slots that read the state's name from the sender do nothing without one, or without its "_".
TEST_F(VariablesTable, SenderSlotsDoNothingWithoutABoundSender) {
  const std::map<std::string, double> before = window->Values();
  window->setQDTState(1);
  window->setQDTState(true);
  window->setQDTMouseDownState();
  window->setQDTMouseUpState();
  window->onEditBox_editingFinished();

  QLineEdit unbound(window.get());
  unbound.setObjectName("p_PopUp_Reference");
  unbound.setText("55");
  QObject::connect(&unbound, SIGNAL(editingFinished()), window.get(), SLOT(onEditBox_editingFinished()));
  emit unbound.editingFinished();
  EXPECT_EQ(window->Values(), before);
}
