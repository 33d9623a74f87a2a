// CMyTransformObjectContainter: lookups and their reports, clicks and drags, frame binding, persistence by
// module.
#include <gtest/gtest.h>

#include <thread>

#include <QClipboard>
#include <QGuiApplication>

#include <boost/property_tree/ptree.hpp>

#include "platform/Windows.h"
#include "tests/support/TestSupport.h"
#include "scene/SceneReports.h"
#include "tests/support/SceneTestSupport.h"

using boost::property_tree::ptree;

namespace {

// Reads the system clipboard through Qt, where a not-found report leaves the missing name, as the
// checks after the reports show.
std::string ClipboardText() { return QGuiApplication::clipboard()->text().toStdString(); }

// A room of module 0 with a valve, a damaged part, a dial and two objects sharing a mesh.
class ContainerTest : public ::testing::Test {
 protected:
  // bIgnoreIfNotFound is set so binding the fixture tree never raises a report; the BindFrames
  // test shows a missing joint is reported only while the flag is false.
  ContainerTest() {
    m_App.Config().bIgnoreIfNotFound = true;
    m_hMain = m_App.MakeMainWindow();
    // Discards whatever message boxes were recorded while the window was made, so each test counts
    // reports from zero.
    TakeRecordedBoxes();
    SMeshFrame* pRoom = m_Tree.Add("Room");
    // Five sibling joints under Room, one for each object a test adds, so Bind finds every joint
    // by name.
    for (const char* sz : {"Valve_j", "Damaged_j", "Dial_j", "First_j", "Second_j"}) m_Tree.Add(sz, pRoom);
  }
  // Builds an entry with one clickable mesh and adds it to the container; the default three step
  // angles give a valve the states 0, 1 and 2, so repeated clicks cycle 1, 2, 0, 1.
  CMyTransformObject* Add(const char* szJoint, const char* szClickable, int eType,
                          std::vector<float> afAngles = Angles({0, 90, 180})) {
    STransformEntry entry;
    entry.sJointName = szJoint;
    entry.sClickable1 = szClickable;
    entry.eType = eType;
    entry.afAngles = afAngles;
    return AddEntry(m_Container, entry);
  }
  // Frames are bound for device copy 0; until this runs, objects are unbound and both clicks and
  // UpdateFrame pass them over.
  void Bind() { m_Container.BindFrames(m_Tree.Root(), 0); }
  // The face is always 1 and the module 0. The default pointer (0.5, 0.1) lies straight above the
  // centre, which a dial reads as 0 degrees.
  void Click(const char* szMesh, bool bDrag = false, float u = 0.5f, float v = 0.1f) {
    m_Container.OnObjectClicked(szMesh, u, v, 1, 0, bDrag);
  }

  CSceneTestApp m_App;
  HWND m_hMain;
  CFrameTree m_Tree;
  CMyTransformObjectContainter m_Container{false};
};

}  // namespace

TEST_F(ContainerTest, ClicksStepValvesAndDamagedPartsAndDragsSetDials) {
  CMyTransformObject* pValve = Add("Valve_j", "Valve_Wheel", MTO_TYPE_VALVE_CUSTOM);
  CMyTransformObject* pDamaged = Add("Damaged_j", "Damaged_Mesh", MTO_TYPE_DAMAGED);
  CMyTransformObject* pDial = Add("Dial_j", "Dial_Knob", MTO_TYPE_DIAL);
  Bind();

  std::vector<int> aStates;
  // Each click advances the valve one state and wraps after the last of its three angles.
  for (int i = 0; i < 4; ++i) {
    Click("Valve_Wheel");
    aStates.push_back(pValve->eState);
  }
  EXPECT_EQ(aStates, (std::vector<int>{1, 2, 0, 1}));
  Click("Valve_Wheel", true);  // a drag over a valve does nothing
  EXPECT_EQ(pValve->eState, 1);

  // A click puts a damaged part back in state 0 whatever its state was, so it is tried from 0 and
  // from 2.
  Click("Damaged_Mesh");
  EXPECT_EQ(pDamaged->eState, 0);
  pDamaged->eState = 2;
  Click("Damaged_Mesh");
  EXPECT_EQ(pDamaged->eState, 0);

  Click("Dial_Knob", false, 0.1f, 0.5f);  // 90 degrees
  EXPECT_FLOAT_EQ(pDial->fStateValue, 90.0f);
  EXPECT_TRUE(pDial->m_bValueChanged);
  // The dial is active under module filter 0, the module it was added with, but not under 1.
  EXPECT_TRUE(m_Container.IsClickableObjectActive("Dial_Knob", 0));
  EXPECT_FALSE(m_Container.IsClickableObjectActive("Dial_Knob", 1));
  Click("Dial_Knob", true, 0.5f, 0.1f);  // dragged to 0 degrees
  EXPECT_FLOAT_EQ(pDial->fStateValue, 0.0f);
  // A dial stays operated after the release (only levers and spring-return parts let go).
  m_Container.ReleaseDraggedObject();
  EXPECT_TRUE(pDial->m_bBeingOperated);

  // Clicks on a mesh of another module, or on an empty name, reach nothing.
  m_Container.OnObjectClicked("Valve_Wheel", 0.5f, 0.5f, 1, 3, false);
  Click("");
  EXPECT_EQ(pValve->eState, 1);
  // The seed -9 shows that the lookup really writes the state it found.
  int iState = -9;
  EXPECT_TRUE(m_Container.GetStateByClickableName("Valve_Wheel", 0, &iState));
  EXPECT_EQ(iState, 1);
  // A module filter of 1 misses the valve, and an empty clickable name finds nothing.
  EXPECT_FALSE(m_Container.GetStateByClickableName("Valve_Wheel", 1, &iState));
  EXPECT_FALSE(m_Container.GetStateByClickableName("", 0, &iState));
}

TEST_F(ContainerTest, AClickGoesOnToFurtherObjectsOnlyWhenAskedTo) {
  CMyTransformObject* pFirst = Add("First_j", "Shared_Mesh", MTO_TYPE_VALVE_CUSTOM);
  CMyTransformObject* pSecond = Add("Second_j", "Shared_Mesh", MTO_TYPE_VALVE_CUSTOM);
  Bind();
  // With two objects on one mesh, a click stops at the first unless that object has
  // bMoreThanOneTOWithInd set; then it goes on, and both step, the first from 1 to 2 and the
  // second from 0 to 1.
  Click("Shared_Mesh");
  EXPECT_EQ(pFirst->eState, 1);
  EXPECT_EQ(pSecond->eState, 0);

  pFirst->bMoreThanOneTOWithInd = true;
  Click("Shared_Mesh");
  EXPECT_EQ(pFirst->eState, 2);
  EXPECT_EQ(pSecond->eState, 1);
}

TEST_F(ContainerTest, AClickOnAValveReachesTheStateTableOnceTheWheelHasTurned) {
  CRecordingTable table;
  CMyTransformObject* pValve = Add("Valve_j", "Valve_Wheel", MTO_TYPE_VALVE_CUSTOM, Angles({0, 90}));
  Bind();
  Click("Valve_Wheel");
  // Right after the click the wheel has not turned yet, so the table receives nothing.
  m_Container.UpdateDataTable(&table, "Module");
  EXPECT_TRUE(table.Take().empty());
  // Ten frames of 0.1 s bring the wheel to 90 degrees, and across all twenty updates the table
  // ends with exactly one pair of calls.
  for (int i = 0; i < 10; ++i) {
    m_Container.UpdateFrame(0.1f);
    m_Container.UpdateDataTable(&table, "Other module");
    m_Container.UpdateDataTable(&table, "Module");
  }
  EXPECT_FLOAT_EQ(pValve->fCurrentAngle, D3DX_PI / 2);
  EXPECT_EQ(table.Take(), (std::vector<STableCall>{{"SetStateByObject", "Valve_j", false, 1.0},
                                                   {"OnObjectButtonsPressed", "Valve_j"}}));
  Click("Valve_Wheel");  // back to closed: state 0 needs no button press
  for (int i = 0; i < 10; ++i) m_Container.UpdateFrame(0.1f);
  m_Container.UpdateDataTable(&table, "Module");
  EXPECT_EQ(table.Take(), (std::vector<STableCall>{{"SetStateByObject", "Valve_j", false, 0.0}}));
}

TEST_F(ContainerTest, DuplicateNamesActOnTheFirstUnlessTheHostAsksForAll) {
  CMyTransformObject* pA = Add("Pump_j", "", MTO_TYPE_GAJGER);
  CMyTransformObject* pB = Add("Pump_j", "", MTO_TYPE_GAJGER);
  pB->fStateValue = 7.0f;
  // With module filter -1 and bLookForDuplicated3DObjects off, SetState acts on the first object
  // named Pump_j only.
  EXPECT_TRUE(m_Container.SetState("Pump_j", 3, 4.0f, -1));
  EXPECT_EQ(pA->eState, 3);
  EXPECT_EQ(pB->eState, 0);
  // With the flag on, the call with filter 0 sets both duplicates.
  m_App.Config().bLookForDuplicated3DObjects = true;
  EXPECT_TRUE(m_Container.SetState("Pump_j", 5, 6.0f, 0));
  EXPECT_EQ(pA->eState, 5);
  EXPECT_EQ(pB->eState, 5);
  int iState;
  float fValue;
  // GetState still reads the first duplicate: pB is given 9, but the result is pA's 5.
  pB->eState = 9;
  EXPECT_TRUE(m_Container.GetState("Pump_j", &iState, &fValue, -1, true));
  EXPECT_EQ(iState, 5);

  // An object under scaling is left alone, and the call still succeeds.
  pA->bUnderScalling = true;
  pB->bUnderScalling = true;
  EXPECT_TRUE(m_Container.SetState("Pump_j", 1, 1.0f, -1));
  EXPECT_EQ(pA->eState, 5);
  // A module filter other than -1 must match.
  EXPECT_FALSE(m_Container.IsTransformObject("Pump_j", -1));
  EXPECT_TRUE(m_Container.IsTransformObject("Pump_j", 0));
  // None of these calls raises a report, neither the false answer for filter -1 nor the skipped
  // scaled objects.
  EXPECT_TRUE(TakeRecordedBoxes().empty());
}

TEST_F(ContainerTest, NamesNotFoundAreReportedUnlessQuietAndNoObjectNamesAreSilent) {
  Add("Valve_j", "Valve_Wheel", MTO_TYPE_VALVE_CUSTOM);
  int iState = 0;
  float fValue = 1.0f;
  // "-" and "NULL" count as no object: lookups fail without a report, and GetState writes -1 to
  // the state.
  for (const char* sz : {"-", "NULL"}) {
    EXPECT_FALSE(m_Container.GetState(sz, &iState, &fValue, -1, false));
    EXPECT_EQ(iState, -1);
    EXPECT_EQ(m_Container.GetTOType(sz, -1), -1);
    EXPECT_FALSE(m_Container.IsTransformObject(sz, 0));
  }
  // A null name fails the same way, also without a report.
  EXPECT_FALSE(m_Container.GetState(nullptr, &iState, &fValue, -1, false));
  EXPECT_TRUE(TakeRecordedBoxes().empty());

  // Each of these three misses raises its own error box; the box from GetStateNo names GetState().
  EXPECT_EQ(m_Container.GetStateNo("Missing_j", -1), MTO_STATE_NOT_FOUND);
  EXPECT_EQ(m_Container.GetTOType("Valve_j", 4), -1);  // another module
  EXPECT_FALSE(m_Container.SetState("Missing_j", 1, 0.0f, -1));
  auto aBoxes = TakeRecordedBoxes();
  ASSERT_EQ(aBoxes.size(), 3u);
  EXPECT_EQ(aBoxes[0].sCaption, "3D Tolvek Error");
  EXPECT_EQ(aBoxes[0].sText, "MyTransformObject 'Missing_j' not found!\n( In GetState() )\n");
  EXPECT_EQ(aBoxes[0].uType, UINT(MB_OK | MB_ICONERROR));
  EXPECT_EQ(aBoxes[1].sText, "MyTransformObject 'Valve_j' not found!\n( In GetTOType() )\n");
  EXPECT_EQ(aBoxes[2].sText, "MyTransformObject 'Missing_j' not found!\n( In SetState() function )\n");
  // The clipboard holds the name from the latest report.
  EXPECT_EQ(ClipboardText(), "Missing_j");

  // Silent lookups stay silent; a quiet container reports nothing.
  int iType = -7;
  // Both lookups stay silent; GetCurrentAngle gives 0 for a name it cannot find.
  EXPECT_FALSE(m_Container.FindTOType("Missing_j", -1, &iType));
  EXPECT_EQ(m_Container.GetCurrentAngle("Missing_j"), 0.0f);
  m_Container.m_bQuiet = true;
  EXPECT_FALSE(m_Container.SetState("Missing_j", 1, 0.0f, -1));
  EXPECT_TRUE(TakeRecordedBoxes().empty());
}

TEST_F(ContainerTest, SetStateImmediateJumpsAndAMissingNameClosesTheApplication) {
  CMyTransformObject* pValve = Add("Valve_j", "Valve_Wheel", MTO_TYPE_VALVE_CUSTOM);
  // SetStateImmediate jumps without any frames: state 2 sets fCurrentAngle straight to 180
  // degrees, pi, and raises m_bStateChanged, which ClearChangeFlags then lowers.
  EXPECT_TRUE(m_Container.SetStateImmediate("Valve_j", 2));
  EXPECT_EQ(pValve->eState, 2);
  EXPECT_TRUE(pValve->m_bStateChanged);
  EXPECT_FLOAT_EQ(pValve->fCurrentAngle, D3DX_PI);
  m_Container.ClearChangeFlags("Valve_j");
  EXPECT_FALSE(pValve->m_bStateChanged);

  // A missing name is fatal here: the box says the application will exit, and a close message is
  // posted to the main window.
  EXPECT_FALSE(m_Container.SetStateImmediate("Missing_j", 1));
  auto aBoxes = TakeRecordedBoxes();
  ASSERT_EQ(aBoxes.size(), 1u);
  EXPECT_EQ(aBoxes[0].sText, "MyTransformObject 'Missing_j' not found!\nThe application will now exit.\n");
  EXPECT_TRUE(TakeCloseMessage(m_hMain));

  // With m_bQuiet the failure neither shows a box nor posts a close.
  m_Container.m_bQuiet = true;
  EXPECT_FALSE(m_Container.SetStateImmediate("Missing_j", 1));
  EXPECT_TRUE(TakeRecordedBoxes().empty());
  EXPECT_FALSE(TakeCloseMessage(m_hMain));
}

TEST_F(ContainerTest, ReportsFromOtherThreadsWaitForTheMainThread) {
  // Both misses happen on a worker thread, so their reports are held back instead of being shown
  // there.
  std::thread worker([this] {
    m_Container.SetState("Far_j", 1, 0.0f, -1);
    m_Container.SetStateImmediate("Far_j", 1);
  });
  worker.join();
  EXPECT_TRUE(TakeRecordedBoxes().empty());
  EXPECT_FALSE(TakeCloseMessage(m_hMain));

  // The first UpdateFrame on the main thread shows the held reports in the order they were made
  // and posts the close; FlushSceneReports then finds nothing left.
  m_Container.UpdateFrame(0.0f);
  auto aBoxes = TakeRecordedBoxes();
  ASSERT_EQ(aBoxes.size(), 2u);
  EXPECT_EQ(aBoxes[0].sText, "MyTransformObject 'Far_j' not found!\n( In SetState() function )\n");
  EXPECT_EQ(aBoxes[1].sText, "MyTransformObject 'Far_j' not found!\nThe application will now exit.\n");
  EXPECT_TRUE(TakeCloseMessage(m_hMain));
  EXPECT_EQ(ClipboardText(), "Far_j");
  FlushSceneReports();
  EXPECT_TRUE(TakeRecordedBoxes().empty());
}

TEST_F(ContainerTest, BindFramesMarksJointsBindsByModuleAndReportsMissingJoints) {
  CFrameTree tree;
  SMeshFrame* pRoot = tree.Add("R");
  SMeshFrame* pJoint = tree.Add("Lever_j", pRoot);
  SMeshFrame* pJJ = tree.Add("Leverjj", pRoot);
  SMeshFrame* pUnnamed = tree.Add(nullptr, pRoot);
  // Other_j is a frame of module 1, so the module-0 object named Other_j finds no joint, and the
  // Other_Glow mesh on that frame is not bound as the lever's second glow either.
  SMeshFrame* pOtherModule = tree.Add("Other_j", pRoot, "Other_Glow", 1);
  SMeshFrame* pGlow = tree.Add("Glow", pJoint, "Lever_Glow");
  SMeshFrame* pLaterGlow = tree.Add("Glow2", pRoot, "Lever_Glow");

  STransformEntry entry;
  entry.sJointName = "Lever_j";
  entry.sGlow1 = "Lever_Glow";
  entry.sGlow2 = "Other_Glow";
  CMyTransformObject* pLever = AddEntry(m_Container, entry);
  entry.sJointName = "Other_j";  // of module 0: the frame of module 1 does not count
  CMyTransformObject* pOther = AddEntry(m_Container, entry);

  // With bIgnoreIfNotFound off the missing joint is reported, while the lever's unbound second
  // glow raises no box.
  m_App.Config().bIgnoreIfNotFound = false;
  m_Container.BindFrames(tree.Root(), 0);
  // Binding writes a mark on every frame it walks, the unnamed one included, and Leverjj is marked
  // just like the joint Lever_j.
  EXPECT_EQ(pJoint->iJointMark, -1);
  EXPECT_EQ(pJJ->iJointMark, -1);
  EXPECT_EQ(pRoot->iJointMark, -2);
  EXPECT_EQ(pUnnamed->iJointMark, -2);
  EXPECT_EQ(pLever->m_pJointFrame[0], pJoint);
  // The search visits siblings before children: the glow below the joint is met last.
  EXPECT_EQ(pLever->m_pGlow1Frame[0], pGlow);
  (void)pLaterGlow;
  EXPECT_EQ(pLever->m_pGlow2Frame[0], nullptr);
  EXPECT_EQ(pOther->m_pJointFrame[0], nullptr);
  (void)pOtherModule;
  auto aBoxes = TakeRecordedBoxes();
  ASSERT_EQ(aBoxes.size(), 1u);
  EXPECT_EQ(aBoxes[0].sCaption, "Error");
  EXPECT_EQ(aBoxes[0].sText, "ERROR: TransforObject \"Other_j\" not found!\n");

  // An unbound object is skipped by the update and by clicks.
  pOther->fCurrentAngle = 5.0f;
  m_Container.UpdateFrame(1.0f);
  EXPECT_FLOAT_EQ(pOther->fCurrentAngle, 5.0f);

  // With the flag back on, binding again reports nothing.
  m_App.Config().bIgnoreIfNotFound = true;
  m_Container.BindFrames(tree.Root(), 0);
  EXPECT_TRUE(TakeRecordedBoxes().empty());
}

TEST_F(ContainerTest, InitFramesGivesEveryFrameItsStartingFields) {
  CFrameTree tree;
  SMeshFrame* pRoot = tree.Add("R");
  SMeshFrame* pSibling = tree.Add("S");
  SMeshFrame* pChild = tree.Add("C", pSibling);
  for (SMeshFrame* p : {pRoot, pSibling, pChild}) {
    p->bGlowOver = p->bHidden = p->bNumberedBox = true;
    p->iEffectKind = 4;
    p->fNoiseSize = 9.0f;
    p->iXFileIndex = 3;
    p->iModuleIndex = 2;
  }
  // InitFrames reaches siblings and children alike: every frame gets room 7, group 1, module 5 and
  // the default effect fields, while iXFileIndex keeps its 3 under the argument -9999.
  m_Container.InitFrames(tree.Root(), 7, 1, -9999, 5);
  for (SMeshFrame* p : {pRoot, pSibling, pChild}) {
    EXPECT_EQ(p->iFadeAlpha, -1);
    EXPECT_FALSE(p->bGlowOver || p->bHidden || p->bNumberedBox);
    EXPECT_EQ(p->iRoomNo, 7);
    EXPECT_EQ(p->iRoomGroup, 1);
    EXPECT_EQ(p->iXFileIndex, 3);
    EXPECT_EQ(p->iModuleIndex, 5);
    EXPECT_EQ(p->iEffectKind, 0);
    EXPECT_FLOAT_EQ(p->fNoiseSize, 1.0f);
    EXPECT_FLOAT_EQ(p->fColor1Strength, 0.2f);
    EXPECT_FLOAT_EQ(p->fColor2Strength, 0.03f);
  }
}

TEST_F(ContainerTest, SavesAndLoadsTheObjectsOfOneModuleUnderItsContainerKey) {
  CMyTransformObject* pValve = Add("Valve_j", "", MTO_TYPE_VALVE_CUSTOM);
  STransformEntry other;
  other.sJointName = "Valve_j";
  other.sOwnerModule = "Other";
  other.iModuleIndex = 1;
  CMyTransformObject* pOtherValve = AddEntry(m_Container, other);
  pValve->eState = 2;
  pValve->fCurrentAngle = 3.0f;
  pOtherValve->eState = 1;

  ptree tree;
  // The text after the backslash becomes m_sSerializableName and the key in the tree; the text
  // before it selects objects by owner module, so the valve owned by Other is left out.
  m_Container.Save(tree, "Module\\m_pTransformObjects");
  EXPECT_EQ(m_Container.m_sSerializableName, "m_pTransformObjects");
  EXPECT_EQ(tree.get<int>("m_pTransformObjects.Valve_j.eState"), 2);
  EXPECT_EQ(tree.get_child("m_pTransformObjects").size(), 1u);

  pValve->eState = 0;
  pValve->fCurrentAngle = 0.0f;
  pOtherValve->eState = 0;
  // Load restores only the object saved under that key; the other valve stays at 0.
  m_Container.Load(tree, "Module\\m_pTransformObjects");
  EXPECT_EQ(pValve->eState, 2);
  EXPECT_FLOAT_EQ(pValve->fCurrentAngle, 3.0f);
  EXPECT_EQ(pOtherValve->eState, 0);

  // A tree without the container keeps every value; a key without a module part selects the
  // objects without an owner module.
  m_Container.Load(ptree(), "Module\\m_pTransformObjects");
  EXPECT_EQ(pValve->eState, 2);
  ptree bare;
  m_Container.Save(bare, "m_pTransformObjects");
  EXPECT_EQ(bare.get_child("m_pTransformObjects").size(), 0u);
  // RemoveFromTree takes out the container's child, which here was all the tree held.
  m_Container.RemoveFromTree(tree, "m_pTransformObjects");
  EXPECT_TRUE(tree.empty());
}

TEST_F(ContainerTest, IntegrationLinkTablesListStatesAndTakeTheChangedOnes) {
  CMyTransformObject* pValve = Add("Valve_j", "", MTO_TYPE_VALVE_CUSTOM);
  CMyTransformObject* pGauge = Add("Gauge_j", "", MTO_TYPE_GAJGER);
  pValve->eState = 2;
  pValve->m_bStateChanged = true;
  pGauge->fStateValue = 3.5f;
  pGauge->m_bValueChanged = true;
  std::map<std::string, std::pair<int, float>> all, changed;
  // GetAllStates lists every object as a pair of state and value.
  m_Container.GetAllStates(all);
  EXPECT_EQ(all.size(), 2u);
  EXPECT_EQ(all["Gauge_j"], std::make_pair(0, 3.5f));
  // GetChangedStates takes only objects with m_bStateChanged and clears that flag; the gauge's
  // raised m_bValueChanged does not bring it in, and the valve's value is reported as 0.
  m_Container.GetChangedStates(changed);
  EXPECT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed["Valve_j"], std::make_pair(2, 0.0f));
  EXPECT_FALSE(pValve->m_bStateChanged);
  EXPECT_TRUE(pGauge->m_bValueChanged);  // indicators are not sent over the link

  // SetReturningTo0State sets the flag on the named object under module filter -1;
  // GetDoNotUpdateTOByUDP is false for an entry that never set it.
  m_Container.SetReturningTo0State("Valve_j", true, -1);
  EXPECT_TRUE(pValve->bReturningTo0State);
  EXPECT_FALSE(m_Container.GetDoNotUpdateTOByUDP("Valve_j"));
}
