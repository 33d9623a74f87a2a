// CQtDataTable: set-up subtrees of every value and the alarm list, and the ".sav" files.
#include "datatable/CQtDataTable.h"

#include <cstdio>
#include <sstream>

#include <boost/property_tree/info_parser.hpp>

#include <QFileDialog>
#include <QString>

#include "platform/Windows.h"
#include "platform/WholeFileWriting.h"
#include "datatable/CAlarmSystem.h"
#include "datatable/CMutexLock.h"
#include "datatable/DataTableText.h"

namespace pt = boost::property_tree;

namespace {

const char* const SETUP_KEY = "Tolvek2D_Module";
const char* const SETUP_FOLDER = "Setups";
const char* const SETUP_FILTER = "Tolvek 2D Setup File (*.sav)";

// A value as set-up text: 16 significant digits, no trailing zeros (1750, 20.39, 0.5).
std::string NumberText(double value) {
  char sz[40];
  std::snprintf(sz, sizeof(sz), "%.16g", value);
  return sz;
}

// The 2D engine writes its text files with CR LF line ends.
std::string WithCrLf(const std::string& sText) {
  std::string sOut;
  sOut.reserve(sText.size() + sText.size() / 16);
  for (char c : sText) {
    if (c == '\n') sOut += '\r';
    sOut += c;
  }
  return sOut;
}

}  // namespace

// ---- Set-up subtrees ----

void CQtDataTable::WriteSetupTree(pt::ptree& tree, const char* path) {
  const std::string sKey = DataTableText::SetupKeyOfPath(path);
  if (sKey.empty()) return;
  pt::ptree& node = tree.put_child(pt::ptree::path_type(sKey, '.'), pt::ptree());
  pt::ptree& data = node.put_child("DataTable", pt::ptree());
  {
    // Each name is one child taken as it stands: a name holding "." stays one key. The empty
    // name is no state of the plant (it is what buttons that name no state press), so a set-up
    // does not hold it.
    CMutexLock lock(m_hValuesMutex);
    for (const auto& entry : m_mapValues)
      if (!entry.first.empty())
        data.push_back(std::make_pair(entry.first, pt::ptree(NumberText(entry.second))));
  }
  if (CAlarmSystem* pAlarms = AlarmSystemOfWindow()) pAlarms->SaveAlarms(node, "Alarms");
}

void CQtDataTable::SaveSetup(pt::ptree& tree, const char* path) {
  WriteSetupTree(tree, path);
  AddLogEntry("Setup saved.", 1, nullptr);
}

void CQtDataTable::LoadSetup(pt::ptree& tree, const char* path) {
  const std::string sKey = DataTableText::SetupKeyOfPath(path);
  pt::ptree empty;
  pt::ptree* pNode = &empty;
  if (!sKey.empty()) {
    if (boost::optional<pt::ptree&> node = tree.get_child_optional(pt::ptree::path_type(sKey, '.')))
      pNode = &*node;
  }

  if (boost::optional<pt::ptree&> data = pNode->get_child_optional("DataTable")) {
    for (const auto& child : *data) {
      // Children are taken one by one, never as paths, so every name comes back as it was saved.
      const char* szName = child.first.c_str();
      if (IsParameter(szName) || IsSlider(szName)) {
        SP(szName, child.second.get_value<double>(0.0), true, false, true);
      } else if (const boost::optional<int> iValue = child.second.get_value_optional<int>()) {
        SS(szName, *iValue, true, false, true, false);
      } else if (const boost::optional<double> dValue = child.second.get_value_optional<double>()) {
        // A state that holds a fraction, such as a receiver pressure that the Resources window set
        // on a name its read had made a state: read as a whole number it would come back as 0.
        SP(szName, *dValue, true, false, true);
      } else {
        SS(szName, 0, true, false, true, false);
      }
    }
  }
  if (CAlarmSystem* pAlarms = AlarmSystemOfWindow()) pAlarms->LoadAlarms(*pNode, "Alarms");
  AddLogEntry("Setup loaded.", 1, nullptr);
}

void CQtDataTable::RemoveSetup(pt::ptree& tree, const char* name) {
  if (!name) return;
  if (*name) {
    if (boost::optional<pt::ptree&> node = tree.get_child_optional(pt::ptree::path_type(name, '.')))
      if (CAlarmSystem* pAlarms = AlarmSystemOfWindow()) pAlarms->RemoveAlarms(*node, "Alarms");
  }
  CQtDataTable_Interface::RemoveSetup(tree, name);
}

// ---- ".sav" files ----

bool CQtDataTable::LoadSetupFile(QWidget* pParent, const char* szFileName) {
  if (!szFileName) return false;
  pt::ptree tree;
  try {
    pt::read_info(PlatformResolvePath(szFileName), tree);
  } catch (const pt::ptree_error&) {
    // Nothing is applied from a file that cannot be read: the plant and the alarms stay as they are.
    ShowWarningBox(DataTableText::Format("Unable to load file %1", {szFileName}), "", DATATABLE_BOX_OK);
    return false;
  }
  LoadSetup(tree, SETUP_KEY);
  return true;
}

bool CQtDataTable::SaveSetupFile(QWidget* pParent, const char* szFileName) {
  if (!szFileName) return false;
  std::string sError;
  try {
    pt::ptree tree;
    WriteSetupTree(tree, SETUP_KEY);
    std::ostringstream text;
    pt::write_info(text, tree, pt::info_writer_make_settings(' ', 4));
    // Written whole or not at all: a failed write keeps the previous set-up.
    if (!PlatformWriteFileWhole(szFileName, WithCrLf(text.str()), sError) && sError.empty())
      sError = "Unknown error";
  } catch (const std::exception& e) {
    sError = e.what();
  }
  if (!sError.empty()) {
    ShowWarningBox(DataTableText::Format("Unable to save file %1", {szFileName}), sError, DATATABLE_BOX_OK);
    return false;
  }
  // Logged once the file is written, so that a failed save is not reported as saved.
  AddLogEntry("Setup saved.", 1, nullptr);
  return true;
}

std::string CQtDataTable::ChooseSetupFileName(QWidget* pParent, bool bSave) {
  const QString sFolder = QString::fromStdString(PlatformResolvePath(SETUP_FOLDER));
  const QString sName =
      bSave ? QFileDialog::getSaveFileName(pParent, QStringLiteral("Save Setup"), sFolder, SETUP_FILTER)
            : QFileDialog::getOpenFileName(pParent, QStringLiteral("Open Setup"), sFolder, SETUP_FILTER);
  return sName.toStdString();
}

bool CQtDataTable::OpenSetupDialog(QWidget* pParent) {
  const std::string sName = ChooseSetupFileName(pParent, false);
  if (sName.empty()) return false;
  return LoadSetupFile(pParent, sName.c_str());
}

bool CQtDataTable::SaveSetupDialog(QWidget* pParent) {
  const std::string sName = ChooseSetupFileName(pParent, true);
  if (sName.empty()) return false;
  return SaveSetupFile(pParent, sName.c_str());
}
