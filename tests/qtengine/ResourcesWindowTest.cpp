// Tests of the resources window: its sliders' scales, loading, marks and writing back.
#include "tests/qtengine/PlantFixture.h"

#include <set>

#include <QAction>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>

#include "datatable/CDataTableView.h"
#include "qtengine/CResourcesWindow.h"
#include "ui_resourceswindow.h"

namespace {

class ResourcesWindow : public PlantTest {
 protected:
  void SetUp() override {
    PlantTest::SetUp();
    resources = window->m_pResourcesWindow;
  }
  QSlider* Slider(const char* szName) { return resources->findChild<QSlider*>(szName); }
  void Ok() { resources->ui->buttonBox->button(QDialogButtonBox::Ok)->click(); }
  void Cancel() { resources->ui->buttonBox->button(QDialogButtonBox::Cancel)->click(); }

  CResourcesWindow* resources = nullptr;
};

// The scales, from the parameter's single-precision value to the position and back.
struct SScaleCase {
  const char* szCase;
  const char* szName;
  double dValue;    // the parameter
  int iPosition;    // the slider shows
  int iMovedTo;     // the slider moved to
  double dWritten;  // the parameter written
  int iReopened;    // the slider shows next time
};

void PrintTo(const SScaleCase& c, std::ostream* pStream) { *pStream << c.szCase; }

class ResourcesScale : public ResourcesWindow, public ::testing::WithParamInterface<SScaleCase> {};

TEST_P(ResourcesScale, SliderShowsAndWritesTheParameterOnItsScale) {
  const SScaleCase& c = GetParam();
  SetP(c.szName, c.dValue);
  window->on_actionResources_triggered();
  QSlider* pSlider = nullptr;
  for (QSlider* pCandidate : resources->findChildren<QSlider*>())
    if (pCandidate->toolTip() == c.szName) pSlider = pCandidate;
  ASSERT_NE(pSlider, nullptr) << c.szName;
  EXPECT_EQ(pSlider->value(), c.iPosition);
  EXPECT_EQ(P(c.szName), c.dValue);  // a value beyond the scale stays until the slider moves

  pSlider->setValue(c.iMovedTo);
  Ok();
  EXPECT_EQ(P(c.szName), c.dWritten);
  window->on_actionResources_triggered();
  EXPECT_EQ(pSlider->value(), c.iReopened);
}

INSTANTIATE_TEST_SUITE_P(
    Scales, ResourcesScale,
    // Levels in whole per cents, receivers in steps of 0.03 bar.
    ::testing::Values(SScaleCase{"LevelTenthsDropped", "pFO_FwdSerTkLev", 0.9, 8, 455, 45, 450},
                      SScaleCase{"LevelAboveTheScale", "pFO_FwdSerTkLev", 150, 1000, 999, 99, 990},
                      SScaleCase{"LevelBelowTheScale", "pFO_FwdSerTkLev", -3, 0, 1, 0, 0},
                      SScaleCase{"ReceiverInSinglePrecision", "pCA_Rec1Press", 13.65, 454, 455, 455 * 0.03,
                                 454},
                      SScaleCase{"ReceiverSmallestStep", "pCA_Rec2Press", 0.5, 16, 1, 0.03, 0}),
    [](const ::testing::TestParamInfo<SScaleCase>& info) { return std::string(info.param.szCase); });

TEST_F(ResourcesWindow, OpeningReadsQuietlyShowsTheBilgePageAndMarksNothing) {
  // None of the sliders' parameters exists in the sample plant: they are read as 0 without a box.
  EXPECT_FALSE(window->Exists("pBS_BilgeTkLev"));
  window->ShowResources();
  EXPECT_TRUE(resources->isVisible());
  EXPECT_TRUE(window->Exists("pBS_BilgeTkLev"));
  EXPECT_EQ(resources->ui->tabWidget->currentIndex(), 7);
  for (QSlider* pSlider : resources->findChildren<QSlider*>()) EXPECT_TRUE(pSlider->styleSheet().isEmpty());
  // 27 sliders on 26 names (two share one), each now a name of 0 as a read creates it: no
  // parameter, and no row in the variables table.
  const int iRows = window->ui->QDTableWidget->rowCount();
  std::set<QString> names;
  for (QSlider* pSlider : resources->findChildren<QSlider*>()) names.insert(pSlider->toolTip());
  EXPECT_EQ(resources->findChildren<QSlider*>().size(), 27);
  EXPECT_EQ(names.size(), 26u);
  for (const QString& sName : names) {
    const QByteArray name = sName.toLatin1();
    EXPECT_TRUE(window->Exists(name.constData())) << name.constData();
    EXPECT_FALSE(window->IsParameter(name.constData())) << name.constData();
    EXPECT_EQ(window->GetTableView()->GetTableRow(name.constData()), -1) << name.constData();
  }
  EXPECT_EQ(window->ui->QDTableWidget->rowCount(), iRows);
  EXPECT_EQ(P("pBS_BilgeTkLev"), 0);

  // OK with nothing moved writes nothing and closes.
  const std::map<std::string, double> before = window->Values();
  Ok();
  EXPECT_FALSE(resources->isVisible());
  EXPECT_EQ(window->Values(), before);

  // Later openings (here from the menu) show the page last shown.
  resources->ui->tabWidget->setCurrentIndex(2);
  window->findChild<QAction*>("actionResources")->trigger();
  EXPECT_TRUE(resources->isVisible());
  EXPECT_EQ(resources->ui->tabWidget->currentIndex(), 2);
}

TEST_F(ResourcesWindow, CancelWritesNothingAndTheNextOpeningShowsTheParameter) {
  SetP("pBS_SludgeTkLev", 30);
  window->on_actionResources_triggered();
  Slider("verticalSlider_35")->setValue(700);
  EXPECT_EQ(Slider("verticalSlider_35")->styleSheet(), CResourcesWindow::CHANGED_STYLE);
  Cancel();
  EXPECT_FALSE(resources->isVisible());
  EXPECT_EQ(P("pBS_SludgeTkLev"), 30);
  window->on_actionResources_triggered();
  EXPECT_EQ(Slider("verticalSlider_35")->value(), 300);
  EXPECT_TRUE(Slider("verticalSlider_35")->styleSheet().isEmpty());
}

// Two sliders of the sanitary page carry the same parameter: both write it, in slider order,
// so the second one's value ("Potable Water PS") remains.
TEST_F(ResourcesWindow, MarkedSlidersWriteInSliderOrder) {
  window->on_actionResources_triggered();
  Slider("verticalSlider_39")->setValue(200);
  Slider("verticalSlider_40")->setValue(600);
  Slider("verticalSlider_36")->setValue(100);
  Ok();
  EXPECT_EQ(P("pTKDB1SBPercLevel"), 60);
  EXPECT_EQ(P("pPotWTankAftSBLev"), 10);
}

}  // namespace
