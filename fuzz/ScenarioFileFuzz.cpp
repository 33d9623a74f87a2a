// Fuzz target of scenario files (".sc3"): the input is the file, read into its events as the
// scenario editor's Load reads it.
#include <cstddef>
#include <cstdint>

#include <QList>
#include <QString>

#include "fuzz/FuzzSupport.h"
#include "qtengine/CScenarioEditorWindow.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  FuzzWriteFile("Input.sc3", pData, nSize);
  QList<CScenarioEditorWindow::SFileEvent> events;
  QString sError;
  CScenarioEditorWindow::ReadScenarioFile("Input.sc3", events, sError);
  FuzzForgetBoxes();
  return 0;
}
