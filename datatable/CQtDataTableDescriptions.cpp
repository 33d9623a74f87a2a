// CQtDataTable: the description file that describes states and ties them to 3D objects, and its report.
#include "datatable/CQtDataTable.h"

#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/Windows.h"
#include "platform/WholeFileWriting.h"
#include "datatable/CMutexLock.h"
#include "datatable/DataTableText.h"

namespace {

const char* const DEFAULT_DESCRIPTION_FILE = "QDTDescriptions.xls";
const char* const DUPLICATES_REPORT_FILE = "DuplicatedAssigmentsInXLS.txt";

// The name after a command-line switch: from one character past the switch up to the next blank.
std::string NameAfterSwitch(const std::string& sCommandLine, size_t iSwitch) {
  size_t i = iSwitch + 4;
  if (i >= sCommandLine.size()) return std::string();
  // Skip the one separating character (all bytes of it, should it not be plain ASCII).
  ++i;
  while (i < sCommandLine.size() && (static_cast<unsigned char>(sCommandLine[i]) & 0xC0) == 0x80) ++i;
  const size_t end = sCommandLine.find(' ', i);
  return sCommandLine.substr(i, end == std::string::npos ? std::string::npos : end - i);
}

// A line without its line end (LF or CR LF).
void StripLineEnd(std::string& sLine) {
  if (!sLine.empty() && sLine.back() == '\r') sLine.pop_back();
}

// A text as one field of the tab-separated file: a tab or a line break typed into a description
// would split its row, so each is written as a blank.
std::string FieldText(std::string sText) {
  for (char& c : sText)
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  return sText;
}

}  // namespace

std::string CQtDataTable::ChooseDescriptionFileName(const std::string& sCommandLine,
                                                    const char* szCallerName) {
  if (szCallerName && *szCallerName) return szCallerName;
  std::string sName;
  size_t iSwitch = sCommandLine.find("-xls");
  if (iSwitch == std::string::npos) iSwitch = sCommandLine.find("/xls");
  if (iSwitch != std::string::npos) sName = NameAfterSwitch(sCommandLine, iSwitch);
  if (sName.empty()) return DEFAULT_DESCRIPTION_FILE;
  return PlatformUtf8ToCp1252(sName);
}

void CQtDataTable::InitDataTable(QWidget* pParentWidget, const char* szFileName) {
  m_pParentWidget = pParentWidget;
  m_szQDTDescriptionsXlsFileName = ChooseDescriptionFileName(GetProcessCommandLine(), szFileName);
  ReadDescriptionFile(m_szQDTDescriptionsXlsFileName.c_str());  // a missing file leaves the maps empty
  InstallWindowSide();
  if (m_pTableView) m_pTableView->InitTableView();
  BindWidgets();
}

bool CQtDataTable::ReadDescriptionFile(const char* szFileName) {
  const std::string sFileName = DataTableText::OrEmpty(szFileName);
  std::ifstream in(PlatformResolvePath(sFileName), std::ios::binary);
  if (!in) return false;

  std::string sLine;
  std::getline(in, sLine);
  StripLineEnd(sLine);
  const size_t iHeaderFields = DataTableText::Split(sLine, '\t').size();
  std::getline(in, sLine);  // the spare line

  // Each 3D object and the first state that claimed it, for this read only.
  std::map<std::string, std::string> firstStateOf;
  auto checkDuplicate = [&](const std::vector<std::string>& objects, size_t index, const std::string& sState,
                            const char* szForm) {
    if (index >= objects.size() || objects[index].empty()) return;
    const std::string& sObject = objects[index];
    std::string& sFirst = firstStateOf[sObject];
    if (sFirst.empty())
      sFirst = sState;
    else
      m_slDuplicatedAssigments.push_back(DataTableText::Format(szForm, {sObject, sFirst, sState, sFileName}));
  };

  CMutexLock lockDescriptions(m_hDescriptionsMutex);
  CMutexLock lockObjects(m_h3DObjectsMutex);
  CMutexLock lock2ndObjects(m_h3D2ndObjectsMutex);
  while (std::getline(in, sLine)) {
    StripLineEnd(sLine);
    if (!sLine.empty() && sLine[0] == '\x1A') break;  // end-of-file marker
    const std::vector<std::string> fields = DataTableText::Split(sLine, '\t');
    const std::string& sName = fields[0];
    if (fields.size() >= 2 && !fields[1].empty()) m_mapDescriptions[sName] = fields[1];
    if (iHeaderFields >= 3 && fields.size() >= 3 && !fields[2].empty()) {
      m_map3DObjects[sName] = fields[2];
      const std::vector<std::string> objects = DataTableText::Split(fields[2], ';');
      const char* szForm =
          "Found duplicate object \"%1\" assignment to states \"%2\" and \"%3\" in \"%4\" file.";
      checkDuplicate(objects, 0, sName, szForm);
      checkDuplicate(objects, 1, sName, szForm);
    }
    if (iHeaderFields >= 4 && fields.size() >= 4 && !fields[3].empty()) {
      m_map3D2ndObjects[sName] = fields[3];
      const std::vector<std::string> objects = DataTableText::Split(fields[3], ';');
      const char* szForm =
          "Found duplicate object \"%1\" assignment to states \n\"%2\" and \"%3\"\n in \"%4\" file.";
      checkDuplicate(objects, 0, sName, szForm);
      checkDuplicate(objects, 1, sName, szForm);
    }
  }
  return true;
}

bool CQtDataTable::SaveDescriptionFile(const char* szFileName) {
  const std::string sFileName = DataTableText::OrEmpty(szFileName);
  std::ostringstream out;
  out << "NAME\tDESCRIPTION\t3D_OBJECT\t3D_2ND_OBJECT\r\n"
      << "\t\r\n";
  {
    CMutexLock lockDescriptions(m_hDescriptionsMutex);
    CMutexLock lockObjects(m_h3DObjectsMutex);
    CMutexLock lock2ndObjects(m_h3D2ndObjectsMutex);
    std::set<std::string> names;
    for (const auto* map : {&m_mapDescriptions, &m_map3DObjects, &m_map3D2ndObjects})
      for (const auto& entry : *map) names.insert(entry.first);
    auto textOf = [](const std::map<std::string, std::string>& map, const std::string& sName) {
      auto it = map.find(sName);
      return it == map.end() ? std::string() : FieldText(it->second);
    };
    for (const std::string& sName : names)
      out << FieldText(sName) << '\t' << textOf(m_mapDescriptions, sName) << '\t'
          << textOf(m_map3DObjects, sName) << '\t' << textOf(m_map3D2ndObjects, sName) << "\r\n";
  }
  // Written whole or not at all: a failed write keeps the previous file.
  std::string sError;
  if (!PlatformWriteFileWhole(sFileName, out.str(), sError)) {
    ShowWarningBox(DataTableText::Format("Unable to save file %1", {sFileName}), sError, DATATABLE_BOX_OK);
    return false;
  }
  return true;
}

void CQtDataTable::WriteDuplicatedAssigmentsInXLS() {
  std::string sText;
  for (const std::string& sMessage : m_slDuplicatedAssigments) sText += sMessage + "\r\n";
  std::string sError;
  if (!PlatformWriteFileWhole(DUPLICATES_REPORT_FILE, sText, sError))
    ShowWarningBox(DataTableText::Format("Unable to save file %1", {DUPLICATES_REPORT_FILE}), sError,
                   DATATABLE_BOX_OK);
}
