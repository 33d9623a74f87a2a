// Tests of the control loops' trend plots on an injected time of day.
#include "tests/qtengine/PlantFixture.h"

#include <qcustomplot.h>

namespace {

class Trends : public PlantTest {
 protected:
  void SetUp() override {
    PlantTest::SetUp();
    window->SetTrendClock([this] { return m_Now; });
    // The plots lie on the loop pop-up's trend page.
    plots[0] = window->ui->wykres_TrendFlow1;
    plots[1] = window->ui->wykres_TrendFlow2;
    plots[2] = window->ui->wykres_TrendFlow3;
  }

  // One plant step at the time of day.
  void StepAt(int iHours, int iMinutes, int iSeconds, int iMilliseconds = 0) {
    m_Now = QTime(iHours, iMinutes, iSeconds, iMilliseconds);
    Step();
  }
  int Samples(int i) { return plots[i]->graph(0)->dataCount(); }
  double LastKey(int i) { return (plots[i]->graph(0)->data()->constEnd() - 1)->key; }
  double FirstKey(int i) { return plots[i]->graph(0)->data()->constBegin()->key; }

  QTime m_Now{10, 0, 0};
  QCustomPlot* plots[3] = {};
};

}  // namespace

TEST_F(Trends, PlotsAreSetUpOnceOnTheFirstStepWithTheLoopsRanges) {
  StepAt(10, 0, 0);
  const double tops[] = {100, 10, 100};
  for (int i = 0; i < 3; ++i) {
    QCustomPlot* pPlot = plots[i];
    ASSERT_EQ(pPlot->graphCount(), 1) << i;
    EXPECT_EQ(pPlot->yAxis->range(), QCPRange(-0.1, tops[i])) << i;
    EXPECT_EQ(pPlot->yAxis2->range(), QCPRange(-0.1, tops[i])) << i;
    EXPECT_TRUE(pPlot->yAxis2->visible());
    EXPECT_EQ(pPlot->graph(0)->pen().color(), QColor(255, 42, 42));
    // The 180 s before now on a shared time axis.
    EXPECT_EQ(pPlot->xAxis->range(), QCPRange(36000 - 180, 36000)) << i;
    EXPECT_EQ(pPlot->xAxis->ticker(), plots[0]->xAxis->ticker());
  }
  auto ticker = qSharedPointerDynamicCast<QCPAxisTickerTime>(plots[0]->xAxis->ticker());
  ASSERT_TRUE(ticker);
  EXPECT_EQ(ticker->timeFormat(), "%h:%m:%s");
  plots[0]->replot();
  const QVector<QString> labels = plots[0]->xAxis->tickVectorLabels();
  EXPECT_TRUE(labels.contains("09:57:00")) << QStringList(labels.toList()).join(' ').toStdString();
  EXPECT_TRUE(labels.contains("10:00:00")) << QStringList(labels.toList()).join(' ').toStdString();

  // A second step keeps the set-up: still one graph each.
  StepAt(10, 0, 1);
  for (QCustomPlot* pPlot : plots) EXPECT_EQ(pPlot->graphCount(), 1);
}

// An engine made again after one was destroyed sets up its own plots before it samples.
TEST_F(Trends, EngineMadeAgainSetsUpItsOwnPlots) {
  StepAt(10, 0, 0);
  SetUp();  // the first window goes, a new one comes
  StepAt(10, 0, 5);
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(plots[i]->graphCount(), 1) << i;
    EXPECT_EQ(Samples(i), 1) << i;
  }
}

TEST_F(Trends, OneSampleASecondOfEachLoopsValue) {
  // The values as the step finds them (its later sections move them on).
  SetP("p_FW_3way_TT", 61.5);
  SetP("p_SW_Pump_PT", 2.25);
  SetP("p_SW_Cooler_TT", 33.5);
  for (int ms : {0, 200, 400, 600, 800}) StepAt(10, 0, 0, ms);  // five steps in one second
  const double values[] = {61.5, 2.25, 33.5};
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(Samples(i), 1) << i;
    EXPECT_EQ(plots[i]->graph(0)->data()->constBegin()->value, values[i]) << i;
  }
  StepAt(10, 0, 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Samples(i), 2) << i;
  EXPECT_EQ(LastKey(0), 36001);
}

TEST_F(Trends, OpenLoopChoosesTheVisiblePlot) {
  const struct {
    int iClickedWindow;
    int iVisible;
  } cases[] = {{0, 2}, {1, 0}, {2, 1}, {3, 2}};
  for (const auto& c : cases) {
    SetS("s_ClickedWindow", c.iClickedWindow);
    Step();
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(plots[i]->isVisibleTo(plots[i]->parentWidget()), i == c.iVisible)
          << c.iClickedWindow << " " << i;
  }
}

// After midnight the seconds of the day start again: sampling goes on at once, and the previous
// day's samples, which would lie ahead of the time axis, go.
TEST_F(Trends, SamplingGoesOnAcrossMidnight) {
  StepAt(23, 59, 58);
  StepAt(23, 59, 59);
  ASSERT_EQ(Samples(0), 2);
  StepAt(0, 0, 0);
  EXPECT_EQ(Samples(0), 1);
  EXPECT_EQ(LastKey(0), 0);
  EXPECT_EQ(plots[0]->xAxis->range(), QCPRange(-180, 0));
  StepAt(0, 0, 1);
  EXPECT_EQ(Samples(0), 2);
}

// A plant started at midnight exactly takes its first sample a second later.
TEST_F(Trends, FirstSampleAtMidnightComesASecondLater) {
  StepAt(0, 0, 0);
  EXPECT_EQ(Samples(0), 0);
  StepAt(0, 0, 1);
  EXPECT_EQ(Samples(0), 1);
}

TEST_F(Trends, HistoryKeepsTheWindowAndAMarginOnly) {
  for (int s = 0; s < 600; ++s) StepAt(10, s / 60, s % 60);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(LastKey(i), 36599) << i;
    EXPECT_EQ(FirstKey(i),
              36599 - MainWindow::TREND_WINDOW_SECONDS - MainWindow::TREND_HISTORY_MARGIN_SECONDS)
        << i;
    EXPECT_EQ(Samples(i), MainWindow::TREND_WINDOW_SECONDS + MainWindow::TREND_HISTORY_MARGIN_SECONDS + 1)
        << i;
  }
}
