// CDataTableWidgets: the main window's widgets bound to states by name, their refresh and the blinking LEDs.
#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <QString>

#include "datatable/DataTableSeams.h"
#include "datatable/NameIndex.h"

class QAbstractButton;
class QWidget;
class CQtDataTable;

// Set, for the whole process, by the first refresh made while its root window is shown.
extern bool g_bWidgetsShown;

// The widget side of a state table with a main window. Binding walks the main window's widget
// tree once and records every widget that names a state under a key of its kind and the state
// name ("BUTT_" + name for the four plain input kinds, "QZIRLED_" + name + "__" + n and the like
// for the others), so that a value reaches every widget of its state. Once the main window has
// been shown, refreshes that come while nothing of the 2D engine is visible are parked, one
// value per name, and applied when something is visible again.
class CDataTableWidgets : public IDataTableWidgets {
 public:
  explicit CDataTableWidgets(CQtDataTable& table);

  void BindWidgets() override;
  void RefreshState(const char* name, double value, bool bAlsoPlainWidgets, bool bNoDeferral,
                    bool bForce) override;
  void RefreshStateByKey(const SNameKey& key, double value, bool bAlsoPlainWidgets, bool bNoDeferral,
                         bool bForce) override;
  void BlinkLeds(double dSelector, bool bPhase) override;

  // A refresh below the root (null: the main window, which also counts the other windows).
  void RefreshWidgets(QWidget* pRoot, const char* name, double value, bool bAlsoPlainWidgets,
                      bool bNoDeferral, bool bForce);
  void RefreshWidgets(QWidget* pRoot, const SNameKey& key, double value, bool bAlsoPlainWidgets,
                      bool bNoDeferral, bool bForce);

  // The widget registered under the key, null when there is none.
  QWidget* FindWidget(const std::string& sKey) const;
  const std::unordered_map<std::string, QWidget*>& Widgets() const { return m_mapWidgets; }
  const std::unordered_map<std::string, double>& PendingRefreshes() const { return m_mapPendingRefresh; }

 private:
  // Registers the widget under prefix + name + "__" + the first free number.
  void RegisterNumbered(const std::string& sPrefix, const std::string& sName, QWidget* pWidget);
  void BindPlainInput(QWidget* pWidget, const char* szPrefix, const char* szKind);
  void BindLineEdit(QWidget* pWidget);
  void BindLed(QWidget* pWidget);
  void BindLibraryWidget(QWidget* pWidget);
  // Shows the state's value where the state exists (no value is created).
  void ShowExisting(const std::string& sName, bool bNoDeferral);
  void ApplyToWidgets(const SNameKey& key, double value, bool bAlsoPlainWidgets);

  CQtDataTable& m_Table;
  // The registry: filled once by binding, never emptied; the widgets belong to the main window.
  std::unordered_map<std::string, QWidget*> m_mapWidgets;
  // A widget of m_mapWidgets by its kind: the index of its key's prefix in the order a refresh
  // sets the kinds (BUTT_, CBOX_, DIAL_, SLID_, EDIT_, QLED_, QZIRLED_, ...).
  struct SBoundWidget {
    int iKind;
    QWidget* pWidget;
    // A line edit's format, read from its properties when it is bound: the number of decimals
    // (-1: six significant digits) and the "name = " before the value (empty: the value alone).
    int iPrecision = -1;
    QString sLabel;
  };
  using BoundEntry = std::pair<const std::string, std::vector<SBoundWidget>>;
  // Records a key just registered in m_mapWidgets under its state name (under m_hWidgetsMutex).
  void NoteBound(const char* szPrefix, const std::string& sName, QWidget* pWidget);

  // The widgets of m_mapWidgets by state name, in the order a refresh sets them: by kind, then
  // by number (a plain kind has one, the last registered). Kept with the registry, so a refresh
  // finds a name's widgets with one look-up instead of building every kind's keys; most of the
  // plant's names have none.
  std::unordered_map<std::string, std::vector<SBoundWidget>> m_mapBoundWidgets;
  CNameIndex<BoundEntry> m_BoundIndex;  // m_mapBoundWidgets by C string
  // The lamps of m_mapWidgets, which the blink clock goes over, listed again after a registration.
  std::vector<QAbstractButton*> m_vecLamps;
  size_t m_uRegistrations = 0;  // registrations in m_mapWidgets so far (under m_hWidgetsMutex)
  size_t m_uLampsListedAt = 0;  // m_uRegistrations when m_vecLamps was listed
  // Refreshes parked while nothing is visible: the last value of each name.
  std::unordered_map<std::string, double> m_mapPendingRefresh;
};
