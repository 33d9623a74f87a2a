// MainWindow::updateTrends: the trend plots of the three control loops on the loop set-up pop-up.
#include "qtengine/MainWindow.h"

#include <qcustomplot.h>

#include "qtengine/CMainWindowForm.h"

namespace {

// Per loop: the plot, the sampled value and the top of both value axes.
struct STrend {
  const char* szPlot;
  const char* szValue;
  double dTop;
};
const STrend TRENDS[3] = {{"wykres_TrendFlow1", "p_FW_3way_TT", 100},
                          {"wykres_TrendFlow2", "p_SW_Pump_PT", 10},
                          {"wykres_TrendFlow3", "p_SW_Cooler_TT", 100}};

}  // namespace

void MainWindow::SetTrendClock(std::function<QTime()> fnTimeOfDay) { m_fnTimeOfDay = std::move(fnTimeOfDay); }

QCustomPlot* MainWindow::TrendPlot(int index) {
  if (!m_apTrendPlots[index]) m_apTrendPlots[index] = FormObject<QCustomPlot>(TRENDS[index].szPlot);
  return m_apTrendPlots[index];
}

void MainWindow::updateTrends() {
  // Samples are keyed by the second of the day.
  const QTime now = m_fnTimeOfDay ? m_fnTimeOfDay() : QTime::currentTime();
  const double t = QTime(0, 0).secsTo(now);
  QCustomPlot* apPlots[3] = {TrendPlot(0), TrendPlot(1), TrendPlot(2)};

  // The open loop's plot is shown, the third loop's while none is open.
  const int iLoop = GS("s_ClickedWindow");
  const int iShown = iLoop == 1 ? 0 : iLoop == 2 ? 1 : 2;
  for (int i = 0; i < 3; ++i)
    if (apPlots[i]) apPlots[i]->setVisible(i == iShown);

  // Each plot is set up once: a time axis shared by all three, value axes on both sides, red on white.
  if (!m_pTrendTicker) {
    m_pTrendTicker.reset(new QCPAxisTickerTime);
    m_pTrendTicker->setTimeFormat("%h:%m:%s");
  }
  for (int i = 0; i < 3; ++i) {
    QCustomPlot* pPlot = apPlots[i];
    if (!pPlot || pPlot->graphCount() > 0) continue;
    pPlot->xAxis->setTicker(m_pTrendTicker);
    pPlot->yAxis->ticker()->setTickCount(6);
    pPlot->yAxis->setRange(-0.1, TRENDS[i].dTop);
    pPlot->yAxis2->setVisible(true);
    pPlot->yAxis2->ticker()->setTickCount(6);
    pPlot->yAxis2->setRange(-0.1, TRENDS[i].dTop);
    pPlot->setBackground(QBrush(QColor(255, 255, 255, 255)));
    pPlot->addGraph();
    pPlot->graph(0)->setPen(QPen(QColor(255, 42, 42, 255)));
  }

  // After midnight the day's seconds start again: the previous day's samples lie ahead of the
  // time axis and go, and sampling starts again at once.
  if (t < m_dLastTrendSecond) {
    for (QCustomPlot* pPlot : apPlots)
      if (pPlot) pPlot->graph(0)->data()->removeAfter(t);
    m_dLastTrendSecond = t - 1;
  }

  for (QCustomPlot* pPlot : apPlots)
    if (pPlot) pPlot->xAxis->setRange(t, t - TREND_WINDOW_SECONDS);

  // One sample a second; the history keeps what the window shows, and a margin.
  if (t - m_dLastTrendSecond >= 1) {
    for (int i = 0; i < 3; ++i) {
      if (!apPlots[i]) continue;
      QCPGraph* pGraph = apPlots[i]->graph(0);
      pGraph->addData(t, GP(TRENDS[i].szValue));
      pGraph->data()->removeBefore(t - TREND_WINDOW_SECONDS - TREND_HISTORY_MARGIN_SECONDS);
    }
    m_dLastTrendSecond = t;
  }

  // Only the visible plot is drawn, and only while the pop-up's window is the active one.
  if (ui->Setup_Window->isActiveWindow()) {
    for (QCustomPlot* pPlot : apPlots)
      if (pPlot && pPlot->isVisible()) {
        pPlot->replot(QCustomPlot::rpRefreshHint);
        break;
      }
  }
}
