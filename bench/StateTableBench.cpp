// The state table's reads and writes by name beside a plain unordered_map of the same names.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QLineEdit>
#include <QVariant>

#include "datatable/CDataTableWidgets.h"
#include "datatable/CMutexLock.h"
#include "qtengine/MainWindow.h"
#include "qtengine/QLED.h"
#include "widgets/QZirEdit.h"
#include "widgets/QZirGauge.h"
#include "widgets/QZirImage.h"
#include "widgets/QZirLED.h"
#include "widgets/QZirLevel.h"
#include "widgets/QZirPushButton.h"
#include "widgets/QZirTextLamp.h"

namespace {

// The 2D engine's main window after its plant's defaults (never shown, its timer never runs):
// its names and values are the ones the plant and the host read and write.
class CBenchWindow : public MainWindow {
 public:
  CBenchWindow() : MainWindow(nullptr, "") {}
  std::unordered_map<std::string, double> Values() {
    CMutexLock lock(m_hValuesMutex);
    return m_mapValues;
  }
  const std::unordered_map<std::string, QWidget*>& Registry() const { return m_pOwnWidgets->Widgets(); }
  // Whether a widget is bound to the name: a registry key is a kind's prefix, the name, and for
  // most kinds "__" and a number.
  bool HasWidget(const std::string& sName) const {
    for (const auto& entry : m_pOwnWidgets->Widgets()) {
      const std::string& sKey = entry.first;
      const size_t uStart = sKey.find('_') + 1;
      if (sKey.compare(uStart, sName.size(), sName) != 0) continue;
      const size_t uEnd = uStart + sName.size();
      if (uEnd == sKey.size() || sKey.compare(uEnd, 2, "__") == 0) return true;
    }
    return false;
  }
};

struct SNamedValue {
  std::string sName;
  double dValue;
};

// The changed write's floor: one widget bound to a name with what its setter needs worked out
// beforehand (the kind, which setter of a widget with several, a line edit's format).
enum EFloorSetter {
  SET_CHECKED,        // a push button or check box: setChecked
  SET_SLIDER,         // a dial or slider: setValue
  SET_LINE_EDIT,      // a line edit: its text
  SET_LAMP,           // the 2D engine's lamp: its state and blink marks
  SET_LED,            // QZirLED::setState
  SET_GAUGE,          // QZirGauge::setState
  SET_LEVEL,          // QZirLevel::setLevel
  SET_IMAGE,          // QZirImage::setState
  SET_IMAGE_AUTO,     // QZirImage::setAuto
  SET_IMAGE_STANDBY,  // QZirImage::setStandBy
  SET_BUTTON,         // QZirPushButton::setState
  SET_BUTTON_BT,      // QZirPushButton::setState_bt
  SET_BUTTON_EXE,     // QZirPushButton::setState_exe
  SET_BUTTON_LOCK,    // QZirPushButton::setState_lock
  SET_TEXT_LAMP,      // QZirTextLamp::setState
  SET_ZIR_EDIT,       // QZirEdit: its text
  SET_NONE,
};

struct SFloorWidget {
  int iKindOrder;  // the order in which a refresh sets the kinds
  EFloorSetter eSetter;
  QWidget* pWidget;
  int iPrecision = -1;  // a line edit's
  QString sLabel;       // a line edit's "name = ", empty when it shows the value alone
};

bool EndsWith(const std::string& s, const char* szSuffix) {
  const size_t n = std::strlen(szSuffix);
  return s.size() >= n && s.compare(s.size() - n, n, szSuffix) == 0;
}

// The setter of a library widget of that kind for the name, as a refresh chooses it.
EFloorSetter SetterOf(const std::string& sPrefix, const std::string& sName) {
  if (sPrefix == "BUTT_" || sPrefix == "CBOX_") return SET_CHECKED;
  if (sPrefix == "DIAL_" || sPrefix == "SLID_") return SET_SLIDER;
  if (sPrefix == "EDIT_") return SET_LINE_EDIT;
  if (sPrefix == "QLED_") return SET_LAMP;
  if (sPrefix == "QZIRLED_") return SET_LED;
  if (sPrefix == "QZIRGAUGE_") return SET_GAUGE;
  if (sPrefix == "QZIRLEVEL_") return SET_LEVEL;
  if (sPrefix == "QZIRIMAGE_")
    return EndsWith(sName, "_standBy") ? SET_IMAGE_STANDBY
           : EndsWith(sName, "_auto")  ? SET_IMAGE_AUTO
                                       : SET_IMAGE;
  if (sPrefix == "QZIRPUSHBUTTON_") {
    const bool bBt = sName.rfind("bt_", 0) == 0, bExe = EndsWith(sName, "_exe"),
               bLock = EndsWith(sName, "_lock");
    if (bBt) return bExe || bLock ? SET_NONE : SET_BUTTON_BT;
    return bExe ? SET_BUTTON_EXE : bLock ? SET_BUTTON_LOCK : SET_BUTTON;
  }
  if (sPrefix == "QZIRTEXTLAMP_") return SET_TEXT_LAMP;
  if (sPrefix == "QZIREDIT_") return SET_ZIR_EDIT;
  return SET_NONE;
}

// The widgets of the registry by name, each with its setter, in the order a refresh sets them.
std::unordered_map<std::string, std::vector<SFloorWidget>> FloorWidgets(
    const std::unordered_map<std::string, QWidget*>& registry) {
  static const char* const kPrefixes[] = {
      "BUTT_",      "CBOX_",      "DIAL_",      "SLID_",           "EDIT_",         "QLED_",    "QZIRLED_",
      "QZIRGAUGE_", "QZIRLEVEL_", "QZIRIMAGE_", "QZIRPUSHBUTTON_", "QZIRTEXTLAMP_", "QZIREDIT_"};
  std::unordered_map<std::string, std::vector<SFloorWidget>> byName;
  for (const auto& entry : registry) {
    const std::string& sKey = entry.first;
    for (int iKind = 0; iKind < 13; ++iKind) {
      const std::string sPrefix = kPrefixes[iKind];
      if (sKey.rfind(sPrefix, 0) != 0) continue;
      std::string sName = sKey.substr(sPrefix.size());
      if (iKind >= 4) sName.erase(sName.rfind("__"));  // numbered kinds: "__" and a number
      SFloorWidget w{iKind, SetterOf(sPrefix, sName), entry.second, -1, QString()};
      if (w.eSetter == SET_LINE_EDIT) {
        const QVariant final = w.pWidget->property("final"), precision = w.pWidget->property("precision"),
                       editBox = w.pWidget->property("editBox");
        w.iPrecision = precision.isValid() ? precision.toInt() : -1;
        const bool bValueOnly =
            (editBox.isValid() && editBox.toInt() != 0) || (final.isValid() && final.toBool());
        if (!bValueOnly) w.sLabel = QString::fromLatin1(sName.c_str()) + QStringLiteral(" = ");
      }
      if (w.eSetter != SET_NONE) byName[sName].push_back(w);
      break;
    }
  }
  for (auto& entry : byName)
    std::stable_sort(
        entry.second.begin(), entry.second.end(),
        [](const SFloorWidget& a, const SFloorWidget& b) { return a.iKindOrder < b.iKindOrder; });
  return byName;
}

void ApplyFloor(const std::vector<SFloorWidget>& widgets, double value) {
  const int iValue = CQtDataTable::TruncateToState(value);
  for (const SFloorWidget& w : widgets) {
    switch (w.eSetter) {
      case SET_CHECKED:
        static_cast<QAbstractButton*>(w.pWidget)->setChecked(value != 0);
        break;
      case SET_SLIDER:
        static_cast<QAbstractSlider*>(w.pWidget)->setValue(iValue);
        break;
      case SET_LINE_EDIT: {
        auto* pEdit = static_cast<QLineEdit*>(w.pWidget);
        const QString sValue =
            w.iPrecision >= 0 ? QString::number(value, 'f', w.iPrecision) : QString::number(value, 'g', 6);
        const QString sText = w.sLabel.isEmpty() ? sValue : w.sLabel + sValue;
        if (pEdit->text() != sText) pEdit->setText(sText);
        break;
      }
      case SET_LAMP: {
        auto* pLed = static_cast<QLED*>(w.pWidget);
        pLed->setState(iValue);
        pLed->setAutoRepeat(iValue == 3 || iValue == 4);
        pLed->setAutoRepeatDelay(value == 3 ? 250 : value == 4 ? 125 : 0);
        break;
      }
      case SET_LED:
        static_cast<QZirLED*>(w.pWidget)->setState(iValue);
        break;
      case SET_GAUGE:
        static_cast<QZirGauge*>(w.pWidget)->setState(static_cast<float>(value));
        break;
      case SET_LEVEL: {
        auto* pLevel = static_cast<QZirLevel*>(w.pWidget);
        pLevel->setLevel(value / pLevel->level_100Proc() * 100);
        break;
      }
      case SET_IMAGE:
        static_cast<QZirImage*>(w.pWidget)->setState(iValue);
        break;
      case SET_IMAGE_AUTO:
        static_cast<QZirImage*>(w.pWidget)->setAuto(iValue);
        break;
      case SET_IMAGE_STANDBY:
        static_cast<QZirImage*>(w.pWidget)->setStandBy(iValue);
        break;
      case SET_BUTTON:
        static_cast<QZirPushButton*>(w.pWidget)->setState(iValue);
        break;
      case SET_BUTTON_BT:
        static_cast<QZirPushButton*>(w.pWidget)->setState_bt(iValue);
        break;
      case SET_BUTTON_EXE:
        static_cast<QZirPushButton*>(w.pWidget)->setState_exe(iValue);
        break;
      case SET_BUTTON_LOCK:
        static_cast<QZirPushButton*>(w.pWidget)->setState_lock(iValue);
        break;
      case SET_TEXT_LAMP:
        static_cast<QZirTextLamp*>(w.pWidget)->setState(iValue);
        break;
      case SET_ZIR_EDIT: {
        auto* pEdit = static_cast<QZirEdit*>(w.pWidget);
        const QString sText = QString::number(value, 'f', pEdit->precision());
        if (pEdit->text() != sText) pEdit->setText(sText);
        break;
      }
      case SET_NONE:
        break;
    }
  }
}

struct SFixture {
  CBenchWindow window;
  std::vector<SNamedValue> all;       // every name with its value
  std::vector<SNamedValue> integral;  // the names whose value a state (an int) holds unchanged
  std::vector<SNamedValue> unbound;   // the names that no widget shows
  std::unordered_map<std::string, double> map;
  // Per name of all, the widgets a changed write of it sets (none for most names).
  std::unordered_map<std::string, std::vector<SFloorWidget>> floorByName;
  std::vector<const std::vector<SFloorWidget>*> floor;

  SFixture() {
    for (const auto& entry : window.Values()) {
      all.push_back({entry.first, entry.second});
      if (entry.second == std::trunc(entry.second) && std::fabs(entry.second) < 1e9)
        integral.push_back({entry.first, entry.second});
      if (!window.HasWidget(entry.first)) unbound.push_back({entry.first, entry.second});
    }
    map = window.Values();
    floorByName = FloorWidgets(window.Registry());
    static const std::vector<SFloorWidget> kNone;
    for (const SNamedValue& n : all) {
      auto it = floorByName.find(n.sName);
      floor.push_back(it == floorByName.end() ? &kNone : &it->second);
    }
  }
};

SFixture& Fixture() {
  static SFixture* s = new SFixture();  // lives to the end: the window is torn down with the application
  return *s;
}

// Runs op on the names in turn, one name per iteration.
template <class Op>
void OverNames(benchmark::State& state, const std::vector<SNamedValue>& names, Op op) {
  size_t i = 0;
  for (auto _ : state) {
    op(names[i]);
    if (++i == names.size()) i = 0;
  }
  state.counters["names"] = static_cast<double>(names.size());
}

// ---- The plain counterpart: find with a prebuilt key, store ----

void BM_MapFind(benchmark::State& state) {
  SFixture& f = Fixture();
  OverNames(state, f.all,
            [&](const SNamedValue& n) { benchmark::DoNotOptimize(f.map.find(n.sName)->second); });
}
BENCHMARK(BM_MapFind);

void BM_MapStore(benchmark::State& state) {
  SFixture& f = Fixture();
  double d = 0;
  OverNames(state, f.all, [&](const SNamedValue& n) {
    f.map.find(n.sName)->second = d;
    d += 1;
    benchmark::ClobberMemory();
  });
}
BENCHMARK(BM_MapStore);

// ---- What a read cannot go below: the mutex each operation takes, held and released alone ----

// m_hValuesMutex's kind: a platform mutex (unnamed, re-entrant) taken and released by handle.
void BM_PlatformMutexHold(benchmark::State& state) {
  HANDLE h = CreateMutexW(nullptr, FALSE, nullptr);
  for (auto _ : state) {
    WaitForSingleObject(h, INFINITE);
    ReleaseMutex(h);
  }
  CloseHandle(h);
}
BENCHMARK(BM_PlatformMutexHold);

// The two atomic steps any such mutex needs: take (compare-exchange) and release (exchange).
void BM_AtomicTakeRelease(benchmark::State& state) {
  std::atomic<void*> owner{nullptr};
  int iSelf = 0;
  for (auto _ : state) {
    void* none = nullptr;
    owner.compare_exchange_strong(none, &iSelf, std::memory_order_acquire);
    benchmark::DoNotOptimize(owner.exchange(nullptr));
  }
}
BENCHMARK(BM_AtomicTakeRelease);

// ---- The state table through its interface, as the plant and the host call it ----

void BM_GP(benchmark::State& state) {
  SFixture& f = Fixture();
  CQtDataTable_Interface& table = f.window;
  OverNames(state, f.all, [&](const SNamedValue& n) { benchmark::DoNotOptimize(table.GP(n.sName.c_str())); });
}
BENCHMARK(BM_GP);

void BM_GS(benchmark::State& state) {
  SFixture& f = Fixture();
  CQtDataTable_Interface& table = f.window;
  OverNames(state, f.all, [&](const SNamedValue& n) { benchmark::DoNotOptimize(table.GS(n.sName.c_str())); });
}
BENCHMARK(BM_GS);

void BM_SPUnchanged(benchmark::State& state) {
  SFixture& f = Fixture();
  CQtDataTable_Interface& table = f.window;
  OverNames(state, f.all,
            [&](const SNamedValue& n) { table.SP(n.sName.c_str(), n.dValue, true, false, false); });
}
BENCHMARK(BM_SPUnchanged);

void BM_SSUnchanged(benchmark::State& state) {
  SFixture& f = Fixture();
  CQtDataTable_Interface& table = f.window;
  OverNames(state, f.integral, [&](const SNamedValue& n) {
    table.SS(n.sName.c_str(), static_cast<int>(n.dValue), true, false, false, false);
  });
}
BENCHMARK(BM_SSUnchanged);

// A changed value: stored, its row of the variables table updated and its bound widgets set.
// Each pass over the names moves every value one further from where it started.
void SetChanged(benchmark::State& state, const std::vector<SNamedValue>& names) {
  CQtDataTable_Interface& table = Fixture().window;
  static double s_dOffset = 1;
  size_t i = 0;
  for (auto _ : state) {
    const SNamedValue& n = names[i];
    table.SP(n.sName.c_str(), n.dValue + s_dOffset, true, false, false);
    if (++i == names.size()) {
      i = 0;
      ++s_dOffset;
    }
  }
  state.counters["names"] = static_cast<double>(names.size());
}

void BM_SPChanged(benchmark::State& state) { SetChanged(state, Fixture().all); }
BENCHMARK(BM_SPChanged);

// The changed write's floor: the value stored in a map, then exactly the setters that a changed
// write of the name calls on the same widgets of the same form, with what each needs (kind,
// setter, a line edit's format) worked out beforehand. Values move as in BM_SPChanged.
void BM_SPChangedFloor(benchmark::State& state) {
  SFixture& f = Fixture();
  static double s_dOffset = 1;
  size_t i = 0;
  for (auto _ : state) {
    const SNamedValue& n = f.all[i];
    const double value = n.dValue + s_dOffset;
    f.map.find(n.sName)->second = value;
    ApplyFloor(*f.floor[i], value);
    if (++i == f.all.size()) {
      i = 0;
      ++s_dOffset;
    }
  }
  state.counters["names"] = static_cast<double>(f.all.size());
}
BENCHMARK(BM_SPChangedFloor);

// The same for the names that no widget shows (most of the plant's).
void BM_SPChangedUnbound(benchmark::State& state) { SetChanged(state, Fixture().unbound); }
BENCHMARK(BM_SPChangedUnbound);

}  // namespace
