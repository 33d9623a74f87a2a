// CSerializable: slot order shared with the plug-in, key paths, removal and the shared empty tree.
#include <gtest/gtest.h>

#include <cstring>

#include <boost/property_tree/ptree.hpp>

#include "shared/CSerializable.h"
#include "scene/CSceneSerializable.h"
#include "scene/CStringGajger.h"

using boost::property_tree::ptree;
using CalborClasses::CSerializable;

namespace {

// Under g++ a pointer to a virtual member function holds 1 + the byte offset of its vtable entry.
template <typename F>
long VtableIndex(F pfn) {
  long iRaw;
  std::memcpy(&iRaw, &pfn, sizeof(iRaw));
  return (iRaw - 1) / static_cast<long>(sizeof(void*));
}

}  // namespace

TEST(CSerializable, VirtualOperationsKeepTheirSlotOrder) {
  // Slot 0 is the destructor, which takes two entries under g++.
  EXPECT_EQ(VtableIndex(&CSerializable::WriteDataFile), 2);
  EXPECT_EQ(VtableIndex(&CSerializable::ProcessMasterFiles), 3);
  EXPECT_EQ(VtableIndex(&CSerializable::WriteRecord), 4);
  EXPECT_EQ(VtableIndex(&CSerializable::ReservedHook), 5);
  EXPECT_EQ(VtableIndex(&CSerializable::Save), 6);
  EXPECT_EQ(VtableIndex(&CSerializable::Load), 7);
  EXPECT_EQ(VtableIndex(&CSerializable::RemoveFromTree), 8);
  EXPECT_EQ(VtableIndex(&CSerializable::IsDataFileOwner), 9);
  EXPECT_EQ(VtableIndex(&CSerializable::RawCheckPoint), 10);
  // Six texts after the table pointer and nothing else.
  EXPECT_EQ(sizeof(CSerializable), sizeof(void*) + 6 * sizeof(std::string));
  // The scene objects' base fills the hooks in the same slots and adds nothing.
  EXPECT_EQ(VtableIndex(&CSceneSerializable::WriteDataFile), 2);
  EXPECT_EQ(VtableIndex(&CSceneSerializable::ProcessMasterFiles), 3);
  EXPECT_EQ(VtableIndex(&CSceneSerializable::WriteRecord), 4);
  EXPECT_EQ(VtableIndex(&CSceneSerializable::ReservedHook), 5);
  EXPECT_EQ(sizeof(CSceneSerializable), sizeof(CSerializable));
}

TEST(CSerializable, RemoveFromTreeErasesTheFirstDirectChildNamedLiterally) {
  CStringGajger readout("bar", "", 1, 0.0, 0, 0, 1.0, 1.0, 0, false, 0, 1.0);
  ptree tree;
  tree.push_back(ptree::value_type("m_pUVObjects", ptree()))->second.put("a", 1);
  tree.push_back(ptree::value_type("m_pUVObjects", ptree()))->second.put("a", 2);
  tree.put_child(ptree::path_type("a.b", '/'), ptree("dotted"));
  tree.put("a.b", "nested");

  readout.RemoveFromTree(tree, "m_pUVObjects");
  ASSERT_EQ(tree.count("m_pUVObjects"), 1u);
  EXPECT_EQ(tree.get<int>("m_pUVObjects.a"), 2);

  readout.RemoveFromTree(tree, "a.b");
  EXPECT_EQ(tree.count("a.b"), 0u);
  EXPECT_EQ(tree.get<std::string>("a.b"), "nested");

  readout.RemoveFromTree(tree, "missing");
  readout.RemoveFromTree(tree, nullptr);
  EXPECT_EQ(tree.size(), 2u);
}

TEST(CSerializable, ContainerKeysSplitAtTheFirstBackslash) {
  struct SCase {
    const char* szKey;
    const char* szModule;
    const char* szContainer;
  } aCases[] = {{"Vostrel\\m_pUVObjects", "Vostrel", "m_pUVObjects"},
                {"m_pTransformObjects", "", "m_pTransformObjects"},
                {"A\\B\\C", "A", "B\\C"}};
  for (const SCase& c : aCases) {
    std::string sModule = "x", sContainer = "y";
    CSerializable::SplitContainerKey(c.szKey, sModule, sContainer);
    EXPECT_EQ(sModule, c.szModule) << c.szKey;
    EXPECT_EQ(sContainer, c.szContainer) << c.szKey;
  }
}

TEST(CSerializable, DottedNamesNestAndMissingNodesReadTheSharedEmptyTree) {
  ptree tree;
  CSerializable::PutNode(tree, "Pump.Valve_1").put("State", 3);
  EXPECT_EQ(tree.get<int>("Pump.Valve_1.State"), 3);
  EXPECT_EQ(CSerializable::GetNode(tree, "Pump.Valve_1").get<int>("State"), 3);
  EXPECT_EQ(&CSerializable::GetNode(tree, "Pump.Missing"), &CSerializable::EmptyTree());
  EXPECT_TRUE(CSerializable::EmptyTree().empty());

  // Saving again replaces the node.
  CSerializable::PutNode(tree, "Pump.Valve_1").put("Other", 1);
  EXPECT_EQ(tree.count("Pump.Valve_1.State"), 0u);
  EXPECT_FALSE(tree.get_optional<int>("Pump.Valve_1.State"));
}
