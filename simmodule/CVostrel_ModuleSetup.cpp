// CVostrel_Module: the module's part of a saved set-up (2D engine states, scene objects, read-outs).
#include <string>

#include <boost/format.hpp>
#include <boost/property_tree/ptree.hpp>

#include "simmodule/CVostrel_Module.h"
#include "shared/CQtDataTable_Interface.h"
#include "scene/CMySpriteButtonsContainter.h"
#include "scene/CMyTransformObjectContainter.h"
#include "scene/CMyUVObjectContainter.h"
#include "scene/CStringGajger.h"

namespace {

using boost::property_tree::ptree;

const char kEngineChild[] = "Tolvek2D_Module";
const char kTransformObjectsChild[] = "m_pTransformObjects";
const char kSpriteButtonsChild[] = "m_pSpriteButtons_diagram";
const char kUVObjectsChild[] = "m_pUVObjects";

// The path a callee of the module's child splits itself: the module's key, a backslash, its name.
std::string CalleePath(const std::string& sKey, const char* szName) { return sKey + "\\" + szName; }

std::string ReadoutName(int i) { return (boost::format("m_pStringGajger__%03d") % i).str(); }

}  // namespace

void CVostrel_Module::Save(ptree& tree, const char* szKey) {
  const std::string sKey = szKey ? szKey : "";
  m_sSerializableName = sKey;
  ptree& child = PutNode(tree, sKey.c_str());
  if (m_pQDT && !m_bQDTBypass) m_pQDT->SaveSetup(child, CalleePath(sKey, kEngineChild).c_str());
  if (m_pTransformObjects) m_pTransformObjects->Save(child, CalleePath(sKey, kTransformObjectsChild).c_str());
  if (m_pSpriteButtons_diagram)
    m_pSpriteButtons_diagram->Save(child, CalleePath(sKey, kSpriteButtonsChild).c_str());
  if (m_pUVObjects) m_pUVObjects->Save(child, CalleePath(sKey, kUVObjectsChild).c_str());
  for (int i = 0; i < VOSTREL_READOUT_COUNT; ++i)
    if (m_pStringGajger[i]) m_pStringGajger[i]->Save(child, ReadoutName(i).c_str());
}

void CVostrel_Module::Load(const ptree& tree, const char* szKey) {
  const std::string sKey = szKey ? szKey : "";
  m_sSerializableName = sKey;
  // The engine's interface takes a tree it may change; it only reads from a copy of the child.
  ptree child = GetNode(tree, sKey.c_str());
  if (m_pQDT && !m_bQDTBypass) m_pQDT->LoadSetup(child, CalleePath(sKey, kEngineChild).c_str());
  if (m_pTransformObjects) m_pTransformObjects->Load(child, CalleePath(sKey, kTransformObjectsChild).c_str());
  if (m_pSpriteButtons_diagram)
    m_pSpriteButtons_diagram->Load(child, CalleePath(sKey, kSpriteButtonsChild).c_str());
  if (m_pUVObjects) m_pUVObjects->Load(child, CalleePath(sKey, kUVObjectsChild).c_str());
  for (int i = 0; i < VOSTREL_READOUT_COUNT; ++i)
    if (m_pStringGajger[i]) m_pStringGajger[i]->Load(child, ReadoutName(i).c_str());
}

void CVostrel_Module::RemoveFromTree(ptree& tree, const char* szKey) {
  if (!szKey) return;
  // The parts the module itself wrote are cleared in the child of the name it last saved or loaded
  // under (the name the host knows it by), or in an empty tree when there is none; the child named
  // by the key is then erased whole.
  ptree empty;
  boost::optional<ptree&> found;
  if (!m_sSerializableName.empty())
    found = tree.get_child_optional(ptree::path_type(m_sSerializableName, '.'));
  ptree& child = found ? *found : empty;
  if (m_pQDT && !m_bQDTBypass) m_pQDT->RemoveSetup(child, kEngineChild);
  if (m_pTransformObjects) m_pTransformObjects->RemoveFromTree(child, kTransformObjectsChild);
  if (m_pSpriteButtons_diagram) m_pSpriteButtons_diagram->RemoveFromTree(child, kSpriteButtonsChild);
  if (m_pUVObjects) m_pUVObjects->RemoveFromTree(child, kUVObjectsChild);
  CSerializable::RemoveFromTree(tree, szKey);
}
