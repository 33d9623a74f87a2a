// CDataTableWidgets: binding of named widgets, refresh with parking while hidden, LED blinking.
#include "datatable/CDataTableWidgets.h"

#include <cstring>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDial>
#include <QLineEdit>
#include <QMetaMethod>
#include <QMetaObject>
#include <QPushButton>
#include <QSlider>
#include <QVariant>
#include <QWidget>

#include "datatable/CMutexLock.h"
#include "datatable/CQtDataTable.h"
#include "datatable/DataTableQtText.h"
#include "widgets/QZirEdit.h"
#include "widgets/QZirGauge.h"
#include "widgets/QZirImage.h"
#include "widgets/QZirLED.h"
#include "widgets/QZirLevel.h"
#include "widgets/QZirPushButton.h"
#include "widgets/QZirTextLamp.h"

// Set by the first refresh made while its root window is shown; refreshes are parked only after that.
bool g_bWidgetsShown = false;

namespace {

using DataTableText::ToNarrow;
using DataTableText::ToQString;

// Kinds are told apart by their exact class: a subclass does not count as its base.
template <class T>
bool IsExactly(const QWidget* pWidget) {
  // Compares meta-object pointers; a subclass has its own meta-object, so it fails the test.
  return pWidget->metaObject() == &T::staticMetaObject;
}

// The 2D engine's simple lamp, a radio button: the table knows it by its class name and paints it
// through its invokable setState(int), so that it depends on the widget library and Qt only.
const char* const LAMP_CLASS_NAME = "QLED";

bool IsLamp(const QWidget* pWidget) {
  // Matches by class-name string, so any class named QLED counts, whatever its C++ type.
  return std::strcmp(pWidget->metaObject()->className(), LAMP_CLASS_NAME) == 0;
}

void SetLampState(QAbstractButton* pLamp, int iState) {
  // The method is looked up by its signature once per class, not by name on every call, and
  // called straight through the object's meta-call (what a direct invocation of a method with
  // one int comes down to, without matching the argument's type name again on every call).
  static const QMetaObject* s_pClass = nullptr;
  // The cache holds one class. If lamps of different classes alternate, the lookup is repeated on
  // each switch. A class without setState(int) leaves the lamp untouched.
  static int s_iSetState = -1;
  const QMetaObject* pClass = pLamp->metaObject();
  if (pClass != s_pClass) {
    s_pClass = pClass;
    s_iSetState = pClass->indexOfMethod("setState(int)");
  }
  if (s_iSetState < 0) return;
  // args[0] is the return slot, null for a void method; args[1] points at the int argument.
  void* args[] = {nullptr, &iState};
  QMetaObject::metacall(pLamp, QMetaObject::InvokeMetaMethod, s_iSetState, args);
}

// rfind starting at position 0 can only match at the start.
bool StartsWith(const std::string& s, const char* szPrefix) { return s.rfind(szPrefix, 0) == 0; }

bool EndsWith(const std::string& s, const std::string& sSuffix) {
  return s.size() >= sSuffix.size() && s.compare(s.size() - sSuffix.size(), sSuffix.size(), sSuffix) == 0;
}

// The kinds' key prefixes, in the order a refresh sets them; the first four are the plain inputs.
const char* const KIND_PREFIXES[] = {
    "BUTT_",      "CBOX_",      "DIAL_",      "SLID_",           "EDIT_",         "QLED_",    "QZIRLED_",
    "QZIRGAUGE_", "QZIRLEVEL_", "QZIRIMAGE_", "QZIRPUSHBUTTON_", "QZIRTEXTLAMP_", "QZIREDIT_"};
// Same order as KIND_PREFIXES. NoteBound keeps each name's widget list sorted by this value, and
// ApplyToWidgets sets widgets in that order. Kinds up to KIND_SLID are the plain inputs.
enum EKind {
  KIND_BUTT,
  KIND_CBOX,
  KIND_DIAL,
  KIND_SLID,
  KIND_EDIT,
  KIND_QLED,
  KIND_QZIRLED,
  KIND_QZIRGAUGE,
  KIND_QZIRLEVEL,
  KIND_QZIRIMAGE,
  KIND_QZIRPUSHBUTTON,
  KIND_QZIRTEXTLAMP,
  KIND_QZIREDIT,
  KIND_COUNT
};

int KindOf(const char* szPrefix) {
  for (int i = 0; i < KIND_COUNT; ++i)
    if (std::strcmp(KIND_PREFIXES[i], szPrefix) == 0) return i;
  // An unknown prefix gives KIND_COUNT, which ApplyToWidgets ignores.
  return KIND_COUNT;
}

std::string NumberedKey(const std::string& sPrefix, const std::string& sName, int n) {
  // Example: "EDIT_", "Speed", 0 give "EDIT_Speed__0".
  return sPrefix + sName + "__" + std::to_string(n);
}

// A line edit shows the value alone when it is an input field or final, else "name = value":
// the label before the value, empty for the value alone.
QString LineEditLabel(const QLineEdit* pEdit, const std::string& sName) {
  const QVariant final = pEdit->property("final");
  const QVariant editBox = pEdit->property("editBox");
  const bool bFinal = final.isValid() ? final.toBool() : false;
  const int iEditBox = editBox.isValid() ? editBox.toInt() : 0;
  // Example: name "Speed", with editBox 0 or missing and final false, gives "Speed = ".
  return iEditBox != 0 || bFinal ? QString() : ToQString(sName) + QStringLiteral(" = ");
}

int LineEditPrecision(const QLineEdit* pEdit) {
  const QVariant precision = pEdit->property("precision");
  // A missing precision gives -1, which ShowOnLineEdit turns into 6 significant digits.
  return precision.isValid() ? precision.toInt() : -1;
}

void ShowOnLineEdit(QLineEdit* pEdit, int iPrecision, const QString& sLabel, double value) {
  const QString sValue =
      iPrecision >= 0 ? QString::number(value, 'f', iPrecision) : QString::number(value, 'g', 6);
  // A line edit lays its text out again on every setText, shown or not; most changes of a value
  // keep the text its precision shows.
  if (sLabel.isEmpty()) {
    if (pEdit->text() != sValue) pEdit->setText(sValue);
    return;
  }
  const QString sText = sLabel + sValue;
  if (pEdit->text() != sText) pEdit->setText(sText);
}

}  // namespace

CDataTableWidgets::CDataTableWidgets(CQtDataTable& table) : m_Table(table) {}

QWidget* CDataTableWidgets::FindWidget(const std::string& sKey) const {
  auto it = m_mapWidgets.find(sKey);
  // Gives null for an unknown key.
  return it == m_mapWidgets.end() ? nullptr : it->second;
}

// ---- Binding ----

void CDataTableWidgets::BindWidgets() {
  QWidget* pMain = m_Table.m_pParentWidget;
  // Without a main window nothing is bound.
  if (!pMain) return;
  IDataTableView* pView = m_Table.m_pTableView;
  // Rows added while binding are appended unsorted; EndWidgetRows sorts them once at the end.
  if (pView) pView->BeginWidgetRows();

  // The whole tree, each widget before its own children, siblings in creation order.
  const QList<QWidget*> widgets = pMain->findChildren<QWidget*>();
  for (QWidget* pWidget : widgets) {
    // Exact Qt classes are tested first, then the lamp by class name; anything else is tried as a
    // library widget.
    if (IsExactly<QPushButton>(pWidget))
      BindPlainInput(pWidget, "BUTT_", "QPushButton");
    else if (IsExactly<QCheckBox>(pWidget))
      BindPlainInput(pWidget, "CBOX_", "QCheckBox");
    else if (IsExactly<QDial>(pWidget))
      BindPlainInput(pWidget, "DIAL_", "QDial");
    else if (IsExactly<QSlider>(pWidget))
      BindPlainInput(pWidget, "SLID_", "QSlider");
    else if (IsExactly<QLineEdit>(pWidget))
      BindLineEdit(pWidget);
    else if (IsLamp(pWidget))
      BindLed(pWidget);
    else
      BindLibraryWidget(pWidget);
  }

  if (pView) {
    pView->EndWidgetRows();
    m_Table.RebuildRowIndex();
  }
}

void CDataTableWidgets::RegisterNumbered(const std::string& sPrefix, const std::string& sName,
                                         QWidget* pWidget) {
  int n = 0;
  while (m_mapWidgets.count(NumberedKey(sPrefix, sName, n))) ++n;
  m_mapWidgets[NumberedKey(sPrefix, sName, n)] = pWidget;
  NoteBound(sPrefix.c_str(), sName, pWidget);
}

void CDataTableWidgets::NoteBound(const char* szPrefix, const std::string& sName, QWidget* pWidget) {
  // Bumping the counter makes BlinkLeds list the lamps again.
  ++m_uRegistrations;
  const int iKind = KindOf(szPrefix);
  auto inserted = m_mapBoundWidgets.try_emplace(sName);
  // A name is indexed once, when its widget list is first created. The stored element pointer
  // stays valid as the map grows.
  if (inserted.second) m_BoundIndex.Add(CNameIndex<BoundEntry>::MakeKey(sName.c_str()), &*inserted.first);
  std::vector<SBoundWidget>& widgets = inserted.first->second;
  auto it = widgets.begin();
  while (it != widgets.end() && it->iKind <= iKind) ++it;
  // A plain kind's key holds the last widget registered; a numbered kind's next number follows its last.
  if (iKind <= KIND_SLID && it != widgets.begin() && (it - 1)->iKind == iKind) {
    (it - 1)->pWidget = pWidget;
    return;
  }
  SBoundWidget bound{iKind, pWidget, -1, QString()};
  // The form's line edits keep their format properties for the run: read once here, not on
  // every refresh.
  if (iKind == KIND_EDIT) {
    // KIND_EDIT comes only from BindLineEdit, which accepts exact QLineEdits, so the cast holds.
    const auto* pEdit = static_cast<const QLineEdit*>(pWidget);
    bound.iPrecision = LineEditPrecision(pEdit);
    bound.sLabel = LineEditLabel(pEdit, sName);
  }
  widgets.insert(it, bound);
}

void CDataTableWidgets::BindPlainInput(QWidget* pWidget, const char* szPrefix, const char* szKind) {
  const QString sObjectName = pWidget->objectName();
  // Only object names starting with '_' are bound, and the name drops the underscore: "_Pump"
  // becomes "Pump".
  if (!sObjectName.startsWith(QLatin1Char('_'))) return;
  const QString sQtName = sObjectName.mid(1);
  const std::string sName = ToNarrow(sQtName);
  QWidget* pMain = m_Table.m_pParentWidget;
  {
    CMutexLock lock(m_Table.m_hWidgetsMutex);
    m_mapWidgets[szPrefix + sName] = pWidget;
    NoteBound(szPrefix, sName, pWidget);
  }

  auto* pButton = qobject_cast<QAbstractButton*>(pWidget);
  auto* pSlider = qobject_cast<QAbstractSlider*>(pWidget);
  if (IsExactly<QCheckBox>(pWidget)) pButton->setText(sQtName);
  pWidget->setToolTip(sQtName);
  {
    CMutexLock lock(m_Table.m_hValuesMutex);
    // The widget's own state overwrites any stored value: checked gives 1, unchecked 0, and a dial
    // or slider gives its position. A dial and a slider both derive from QAbstractSlider.
    m_Table.m_mapValues[sName] = pButton ? (pButton->isChecked() ? 1.0 : 0.0) : pSlider->value();
  }

  const bool bView = m_Table.m_pTableView != nullptr;
  // Push buttons join the button set and sliders the slider set. All four kinds get a table row,
  // labelled with the Qt class name, when a view exists.
  if (IsExactly<QPushButton>(pWidget)) {
    if (bView) m_Table.AddTableRow(sName.c_str(), szKind, false, 0);
    CMutexLock lock(m_Table.m_hButtonsMutex);
    m_Table.m_setButtons.insert(sName);
  } else if (IsExactly<QSlider>(pWidget)) {
    {
      CMutexLock lock(m_Table.m_hSlidersMutex);
      m_Table.m_setSliders.insert(sName);
    }
    if (bView) m_Table.AddTableRow(sName.c_str(), szKind, false, 0);
  } else if (bView) {
    m_Table.AddTableRow(sName.c_str(), szKind, false, 0);
  }

  {
    CMutexLock lock(m_Table.m_hValuesMutex);
    const double value = m_Table.m_mapValues[sName];
    // Pushes the value to every widget bound to the name, including this one. This refresh may
    // still be parked while hidden.
    RefreshWidgets(pMain, sName.c_str(), value, true, false, false);
  }

  if (IsExactly<QPushButton>(pWidget)) {
    // Buttons report press and release, a check box its clicks and a dial its value. A slider
    // reports both dragging and value changes.
    QObject::connect(pWidget, SIGNAL(pressed()), pMain, SLOT(setQDTMouseDownState()));
    QObject::connect(pWidget, SIGNAL(released()), pMain, SLOT(setQDTMouseUpState()));
  } else if (IsExactly<QCheckBox>(pWidget)) {
    QObject::connect(pWidget, SIGNAL(clicked(bool)), pMain, SLOT(setQDTState(bool)));
  } else if (IsExactly<QDial>(pWidget)) {
    QObject::connect(pWidget, SIGNAL(valueChanged(int)), pMain, SLOT(setQDTState(int)));
  } else {
    QObject::connect(pWidget, SIGNAL(sliderMoved(int)), pMain, SLOT(setQDTState(int)));
    QObject::connect(pWidget, SIGNAL(valueChanged(int)), pMain, SLOT(setQDTState(int)));
  }
}

void CDataTableWidgets::BindLineEdit(QWidget* pWidget) {
  auto* pEdit = static_cast<QLineEdit*>(pWidget);
  const QString sText = pEdit->text();
  // The name comes from the line edit's text, not its object name; several edits may share a name
  // and get numbered keys.
  if (!sText.startsWith(QLatin1Char('_'))) return;
  const QString sQtName = sText.mid(1);
  const std::string sName = ToNarrow(sQtName);
  {
    CMutexLock lock(m_Table.m_hWidgetsMutex);
    RegisterNumbered("EDIT_", sName, pWidget);
  }
  const QVariant final = pEdit->property("final");
  const QVariant hint = pEdit->property("hint");
  const bool bFinal = final.isValid() ? final.toBool() : false;
  // Final edits show their hint as tooltip, or none when there is no hint; the others show the
  // name.
  pEdit->setToolTip(bFinal ? (hint.isValid() ? hint.toString() : QString()) : sQtName);
  // The main window's slot finds the state by object name, so the name goes there too.
  pEdit->setObjectName(sText);
  // Final edits are refreshed at once even while hidden, because bNoDeferral is true for them.
  ShowExisting(sName, bFinal);

  const QVariant editBox = pEdit->property("editBox");
  bool bIsInt = false;
  // The connection is made only when editBox reads as exactly the integer 1.
  if (editBox.isValid() && editBox.toInt(&bIsInt) == 1 && bIsInt)
    QObject::connect(pEdit, SIGNAL(editingFinished()), m_Table.m_pParentWidget,
                     SLOT(onEditBox_editingFinished()));
}

void CDataTableWidgets::BindLed(QWidget* pWidget) {
  auto* pLed = static_cast<QAbstractButton*>(pWidget);
  const QString sText = pLed->text();
  if (!sText.startsWith(QLatin1Char('_'))) return;
  const QString sQtName = sText.mid(1);
  const std::string sName = ToNarrow(sQtName);
  {
    CMutexLock lock(m_Table.m_hWidgetsMutex);
    RegisterNumbered("QLED_", sName, pWidget);
  }
  pLed->setToolTip(sQtName);
  ShowExisting(sName, false);
  // The text loses its underscore here, so a later BindWidgets pass skips this LED unless the name
  // itself starts with '_'.
  pLed->setText(sQtName);
}

void CDataTableWidgets::BindLibraryWidget(QWidget* pWidget) {
  const char* szPrefix = nullptr;
  QStringList names;
  bool bAlwaysRegister = false;
  if (IsExactly<QZirLED>(pWidget)) {
    szPrefix = "QZIRLED_";
    names << static_cast<QZirLED*>(pWidget)->parName();
  } else if (IsExactly<QZirGauge>(pWidget)) {
    szPrefix = "QZIRGAUGE_";
    names << static_cast<QZirGauge*>(pWidget)->parName();
  } else if (IsExactly<QZirLevel>(pWidget)) {
    szPrefix = "QZIRLEVEL_";
    names << static_cast<QZirLevel*>(pWidget)->parName();
  } else if (IsExactly<QZirImage>(pWidget)) {
    auto* pImage = static_cast<QZirImage*>(pWidget);
    szPrefix = "QZIRIMAGE_";
    // An image binds three names and a library push button four; each name becomes its own
    // numbered key to the same widget.
    names << pImage->parName() << pImage->parNameAuto() << pImage->parNameStandBy();
  } else if (IsExactly<QZirPushButton>(pWidget)) {
    auto* pButton = static_cast<QZirPushButton*>(pWidget);
    szPrefix = "QZIRPUSHBUTTON_";
    names << pButton->parName() << pButton->parName_bt() << pButton->parName_exe() << pButton->parName_lock();
  } else if (IsExactly<QZirTextLamp>(pWidget)) {
    szPrefix = "QZIRTEXTLAMP_";
    names << static_cast<QZirTextLamp*>(pWidget)->parName();
  } else if (IsExactly<QZirEdit>(pWidget)) {
    szPrefix = "QZIREDIT_";
    names << static_cast<QZirEdit*>(pWidget)->parName();
    bAlwaysRegister = true;  // an edit without a name shows the state with the empty name
  } else {
    return;
  }

  {
    CMutexLock lock(m_Table.m_hWidgetsMutex);
    for (const QString& sQtName : names)
      if (!sQtName.isEmpty() || bAlwaysRegister) RegisterNumbered(szPrefix, ToNarrow(sQtName), pWidget);
  }
  QWidget* pMain = m_Table.m_pParentWidget;
  {
    CMutexLock lock(m_Table.m_hValuesMutex);
    for (const QString& sQtName : names) {
      // Only names that already have a value are shown at once.
      if (sQtName.isEmpty()) continue;
      const std::string sName = ToNarrow(sQtName);
      auto it = m_Table.m_mapValues.find(sName);
      if (it != m_Table.m_mapValues.end())
        RefreshWidgets(pMain, sName.c_str(), it->second, true, false, false);
    }
  }

  if (auto* pButton = IsExactly<QZirPushButton>(pWidget) ? static_cast<QZirPushButton*>(pWidget) : nullptr) {
    {
      CMutexLock lock(m_Table.m_hButtonsMutex);
      // The bt name joins the button set, and the main state is always shown, being created with 0
      // when it is missing.
      m_Table.m_setButtons.insert(ToNarrow(pButton->parName_bt()));
    }
    const std::string sName = ToNarrow(pButton->parName());
    CMutexLock lock(m_Table.m_hValuesMutex);
    const double value = m_Table.m_mapValues[sName];  // a missing state is created with 0
    RefreshWidgets(pMain, sName.c_str(), value, true, false, false);
  }

  if (IsExactly<QZirImage>(pWidget)) {
    // Images report both state changes and clicks; library push buttons report only clicks.
    QObject::connect(pWidget, SIGNAL(Signal_StateChanged(QString, int)), pMain,
                     SLOT(setQDTState(QString, int)));
    QObject::connect(pWidget, SIGNAL(Signal_bt_Click(QString, int)), pMain, SLOT(setQDTState(QString, int)));
  } else if (IsExactly<QZirPushButton>(pWidget)) {
    QObject::connect(pWidget, SIGNAL(Signal_bt_Click(QString, int)), pMain, SLOT(setQDTState(QString, int)));
  }
}

void CDataTableWidgets::ShowExisting(const std::string& sName, bool bNoDeferral) {
  CMutexLock lock(m_Table.m_hValuesMutex);
  auto it = m_Table.m_mapValues.find(sName);
  // A name without a stored value leaves the widget as it is.
  if (it != m_Table.m_mapValues.end())
    RefreshWidgets(m_Table.m_pParentWidget, sName.c_str(), it->second, true, bNoDeferral, false);
}

// ---- Refresh ----

void CDataTableWidgets::RefreshState(const char* name, double value, bool bAlsoPlainWidgets, bool bNoDeferral,
                                     bool bForce) {
  // A null root means the main window, and counts as no root given when deciding whether to park.
  RefreshWidgets(nullptr, name, value, bAlsoPlainWidgets, bNoDeferral, bForce);
}

void CDataTableWidgets::RefreshStateByKey(const SNameKey& key, double value, bool bAlsoPlainWidgets,
                                          bool bNoDeferral, bool bForce) {
  RefreshWidgets(nullptr, key, value, bAlsoPlainWidgets, bNoDeferral, bForce);
}

void CDataTableWidgets::RefreshWidgets(QWidget* pRoot, const char* name, double value, bool bAlsoPlainWidgets,
                                       bool bNoDeferral, bool bForce) {
  RefreshWidgets(pRoot, CNameIndex<BoundEntry>::MakeKey(name ? name : ""), value, bAlsoPlainWidgets,
                 bNoDeferral, bForce);
}

void CDataTableWidgets::RefreshWidgets(QWidget* pRoot, const SNameKey& key, double value,
                                       bool bAlsoPlainWidgets, bool bNoDeferral, bool bForce) {
  const char* const name = key.szName;
  const bool bRootGiven = pRoot != nullptr;
  if (!pRoot) pRoot = m_Table.m_pParentWidget;
  if (!pRoot) return;

  // Nothing is parked before the first refresh made while the root was shown, or when bNoDeferral
  // is set.
  if (!bNoDeferral && g_bWidgetsShown) {
    CMutexLock lock(m_Table.m_hPendingRefreshMutex);
    // Another window of the 2D engine may show widgets while the main window is hidden.
    if (!bForce && pRoot->isHidden() &&
        !(m_Table.m_pTableView && !bRootGiven && m_Table.IsOtherWindowVisible())) {
      // Only the last value per name is kept: "Pump" set to 1 and then 0 while hidden parks a
      // single 0.
      m_mapPendingRefresh[name] = value;
      return;
    }
    if (!m_mapPendingRefresh.empty()) {
      // Taken out of the map first: widget signals may park new values while these are applied.
      std::unordered_map<std::string, double> parked;
      parked.swap(m_mapPendingRefresh);
      for (const auto& entry : parked)
        RefreshWidgets(pRoot, entry.first.c_str(), entry.second, true, true, bForce);
    }
  }
  // Setting this flag turns parking on for every later refresh.
  if (!g_bWidgetsShown && !pRoot->isHidden()) g_bWidgetsShown = true;
  ApplyToWidgets(key, value, bAlsoPlainWidgets);
}

void CDataTableWidgets::ApplyToWidgets(const SNameKey& key, double value, bool bAlsoPlainWidgets) {
  const BoundEntry* pBound = m_BoundIndex.Find(key);
  if (!pBound) return;
  const std::string& sName = pBound->first;
  // Lamps, dials, sliders and state widgets take this converted state. Check marks, gauges, levels
  // and edits use the raw value.
  const int iValue = CQtDataTable::TruncateToState(value);

  for (const SBoundWidget& bound : pBound->second) {
    QWidget* const w = bound.pWidget;
    switch (bound.iKind) {
      case KIND_BUTT:
      case KIND_CBOX:
        // Any nonzero value checks: 0.5 checks the box. Plain inputs are skipped when
        // bAlsoPlainWidgets is false, while the other kinds are always set.
        if (bAlsoPlainWidgets) static_cast<QAbstractButton*>(w)->setChecked(value != 0);
        break;
      case KIND_DIAL:
      case KIND_SLID:
        if (bAlsoPlainWidgets) static_cast<QAbstractSlider*>(w)->setValue(iValue);
        break;
      case KIND_EDIT:
        ShowOnLineEdit(static_cast<QLineEdit*>(w), bound.iPrecision, bound.sLabel, value);
        break;
      case KIND_QLED: {
        auto* pLed = static_cast<QAbstractButton*>(w);
        SetLampState(pLed, iValue);
        // The blink clock flashes the LEDs so marked: 250 in the slow phase, 125 in the fast one.
        pLed->setAutoRepeat(iValue == 3 || iValue == 4);
        pLed->setAutoRepeatDelay(value == 3 ? 250 : value == 4 ? 125 : 0);
        break;
      }
      case KIND_QZIRLED:
        static_cast<QZirLED*>(w)->setState(iValue);
        break;
      case KIND_QZIRGAUGE:
        static_cast<QZirGauge*>(w)->setState(static_cast<float>(value));
        break;
      case KIND_QZIRLEVEL: {
        auto* pLevel = static_cast<QZirLevel*>(w);
        // The level is a percentage of level_100Proc: value 5 with level_100Proc 20 gives 25.
        pLevel->setLevel(value / pLevel->level_100Proc() * 100);
        break;
      }
      case KIND_QZIRIMAGE: {
        auto* pImage = static_cast<QZirImage*>(w);
        // The name's suffix picks the setter: "Pump_standBy" goes to setStandBy, "Pump_auto" to
        // setAuto, anything else to setState.
        if (EndsWith(sName, "_standBy"))
          pImage->setStandBy(iValue);
        else if (EndsWith(sName, "_auto"))
          pImage->setAuto(iValue);
        else
          pImage->setState(iValue);
        break;
      }
      case KIND_QZIRPUSHBUTTON: {
        auto* pButton = static_cast<QZirPushButton*>(w);
        const bool bBt = StartsWith(sName, "bt_");
        const bool bExe = EndsWith(sName, "_exe");
        const bool bLock = EndsWith(sName, "_lock");
        // "bt_Pump" sets bt, "Pump_exe" sets exe, "Pump_lock" sets lock and "Pump" sets the main
        // state. A "bt_" name that also ends in "_exe" or "_lock" sets nothing.
        if (bBt && !bExe && !bLock)
          pButton->setState_bt(iValue);
        else if (!bBt && bExe)
          pButton->setState_exe(iValue);
        else if (!bBt && bLock)
          pButton->setState_lock(iValue);
        else if (!bBt)
          pButton->setState(iValue);
        break;
      }
      case KIND_QZIRTEXTLAMP:
        static_cast<QZirTextLamp*>(w)->setState(iValue);
        break;
      case KIND_QZIREDIT: {
        auto* pEdit = static_cast<QZirEdit*>(w);
        // A QZirEdit's precision is read from the widget on every refresh, unlike the cached
        // line-edit precision.
        const QString sText = QString::number(value, 'f', pEdit->precision());
        if (pEdit->text() != sText) pEdit->setText(sText);
        break;
      }
      default:
        break;
    }
  }
}

// ---- Blinking ----

void CDataTableWidgets::BlinkLeds(double dSelector, bool bPhase) {
  // The lamp list is rebuilt only when registrations have changed since it was last built. A lamp
  // appears once per key it is registered under.
  if (m_uLampsListedAt != m_uRegistrations) {
    m_vecLamps.clear();
    for (const auto& entry : m_mapWidgets)
      if (IsLamp(entry.second)) m_vecLamps.push_back(static_cast<QAbstractButton*>(entry.second));
    m_uLampsListedAt = m_uRegistrations;
  }
  for (QAbstractButton* pLed : m_vecLamps) {
    if (!pLed->autoRepeat()) continue;
    const int iDelay = pLed->autoRepeatDelay();
    // Selector 3 drives slow-marked lamps and 4 fast ones; the phase sets state 1 or 0. The mark
    // itself is left unchanged, so the lamp keeps blinking.
    if ((iDelay == 250 && dSelector == 3) || (iDelay == 125 && dSelector == 4))
      SetLampState(pLed, bPhase ? 1 : 0);
  }
}
