// Fuzz target of scenario files (".sc3"): the input is the file, read into its events.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include <QList>
#include <QString>

#include "qtengine/CScenarioEditorWindow.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  const char* szPath = "Fuzz.sc3";
  if (FILE* pFile = std::fopen(szPath, "wb")) {
    std::fwrite(pData, 1, nSize, pFile);
    std::fclose(pFile);
  }
  QList<CScenarioEditorWindow::SFileEvent> events;
  QString sError;
  CScenarioEditorWindow::ReadScenarioFile(szPath, events, sError);
  return 0;
}
