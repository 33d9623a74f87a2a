// Helpers of the 2D engine's window tests: form objects that pages not laid down yet would supply.
#pragma once

#include <QObject>
#include <QWidget>

#include "tests/qtengine/PlantFixture.h"

// The form's object of that name; where the form does not hold it yet, one made under the
// parent, with the main window's slot for its signal connected as the form's set-up connects
// it by name (szSignal and szSlot in SIGNAL()/SLOT() form, or null for no connection).
template <class T>
T* FormObjectOrStandIn(MainWindow& window, QWidget* pParent, const char* szName,
                       const char* szSignal = nullptr, const char* szSlot = nullptr) {
  if (T* pObject = window.findChild<T*>(szName)) return pObject;
  T* pObject = new T(pParent);
  pObject->setObjectName(szName);
  if (szSignal && szSlot) QObject::connect(pObject, szSignal, &window, szSlot);
  return pObject;
}
