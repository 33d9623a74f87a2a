// CSerializable: base of every object that saves itself into a property tree and loads itself back.
#pragma once

#include <cstdio>
#include <string>

#include <boost/property_tree/ptree.hpp>

namespace CalborClasses {

// The host's set-up save and load reach scene objects, read-outs and simulation modules only
// through this interface. The layout is shared with the simulation-module plug-in, whose module
// class has this class as its second base: six texts in this order and no other data, and the
// virtual operations in the order below (the order of declaration is the virtual table's).
class CSerializable {
 public:
  CSerializable() = default;
  CSerializable(const CSerializable&) = default;
  CSerializable& operator=(const CSerializable&) = default;

  virtual ~CSerializable() = default;
  // The once-a-second data-file hooks of the station exchange: the data folder and the key of
  // the object (a module's serializable name). The data folder is a text pointer where a 32-bit
  // build passed it in an int.
  virtual int WriteDataFile(const char* szDataFolder, const char* szPath) = 0;
  virtual int ProcessMasterFiles(const char* szDataFolder, const char* szPath) = 0;
  virtual int WriteRecord(const char* szDataFolder, const char* szPath) = 0;
  virtual bool ReservedHook(int iArg1, int iArg2) = 0;
  // Writes the object's state under the path szKey ("." separates levels) of tree.
  virtual void Save(boost::property_tree::ptree& tree, const char* szKey) = 0;
  // Reads it back from the same path; a missing or unreadable key keeps the current value.
  virtual void Load(const boost::property_tree::ptree& tree, const char* szKey) = 0;
  // Erases the first direct child of tree named szKey (the name is not split at points).
  virtual void RemoveFromTree(boost::property_tree::ptree& tree, const char* szKey) {
    if (!szKey) return;
    for (auto it = tree.begin(); it != tree.end(); ++it) {
      if (it->first == szKey) {
        tree.erase(it);
        return;
      }
    }
  }
  virtual bool IsDataFileOwner() { return false; }
  virtual bool RawCheckPoint(bool bWrite, int iArg, FILE* pFile) { return false; }

  // The one empty tree that every load of a missing node reads from; never changed.
  static const boost::property_tree::ptree& EmptyTree() {
    static const boost::property_tree::ptree s_Empty;
    return s_Empty;
  }

  // Splits a container key "module\container" at its first backslash. Without a backslash the
  // module part is empty and the whole key is the container key.
  static void SplitContainerKey(const char* szKey, std::string& sModule, std::string& sContainer) {
    const std::string sKey = szKey ? szKey : "";
    const std::string::size_type iSlash = sKey.find('\\');
    if (iSlash == std::string::npos) {
      sModule.clear();
      sContainer = sKey;
    } else {
      sModule = sKey.substr(0, iSlash);
      sContainer = sKey.substr(iSlash + 1);
    }
  }

  // The node a leaf object saves into: created (with missing parents) or replaced by an empty one.
  static boost::property_tree::ptree& PutNode(boost::property_tree::ptree& tree, const char* szKey) {
    return tree.put_child(boost::property_tree::ptree::path_type(szKey ? szKey : "", '.'),
                          boost::property_tree::ptree());
  }

  // The node a leaf object loads from; the shared empty tree when there is none.
  static const boost::property_tree::ptree& GetNode(const boost::property_tree::ptree& tree,
                                                    const char* szKey) {
    return tree.get_child(boost::property_tree::ptree::path_type(szKey ? szKey : "", '.'), EmptyTree());
  }

  // Key of the last Save or Load (containers keep the container part of it).
  std::string m_sSerializableName;
  // Five further texts that the plug-in's module class fills; the scene objects leave them empty.
  std::string m_sSimModulesDllFileName;
  std::string m_sSimModulePath;
  std::string m_sTolvek2DQtFileName;
  std::string m_sSimModule_QDTDescriptionsXlsFileName;
  std::string m_sTolvek2DQtPath;
};

}  // namespace CalborClasses
