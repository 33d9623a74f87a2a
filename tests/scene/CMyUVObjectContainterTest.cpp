// CMyUVObjectContainter: the press protocol over frames, pointer-over hand-over, state exchange, persistence.
#include <gtest/gtest.h>

#include <thread>

#include <boost/property_tree/ptree.hpp>

#include "tests/support/TestSupport.h"
#include "scene/CMyUVObjectContainter.h"
#include "tests/support/SceneTestSupport.h"

using boost::property_tree::ptree;

namespace {

class UVContainerTest : public ::testing::Test {
 protected:
  // Only the first of the 16 root slots is filled: one room whose four children carry meshes named
  // like the objects.
  UVContainerTest() {
    m_App.Config().bIgnoreIfNotFound = true;
    TakeRecordedBoxes();
    m_Container.SetMonitorLayout(true, 1);
    SMeshFrame* pRoom = m_Tree.Add("Room");
    for (const char* sz : {"Lamp", "Button", "Backing", "Glow"}) m_Tree.Add(sz, pRoom, sz);
    D3DXFRAME* apRoots[16] = {m_Tree.Root()};
    m_Container.SetRootFrames(apRoots);
  }
  CMyUVObject* Add(const char* szName, int eType, int iState = MUVO_STATE_OFF,
                   const char* szModule = "Module") {
    // With 64 and 1024 passed here, one texture step is 64 / 1024 = 0.0625 of the UV offset, the
    // unit the tests below compare against.
    return m_Container.Add(szName, eType, iState, false, 0, 64, 0, 0, 1.0f, 1024, true, szModule, false,
                           false, 0);
  }
  // One host frame: the container's update, the module's step ending with the exchange, the releases.
  std::vector<STableCall> Frame(float fSeconds = 0.02f) {
    m_Container.UpdateFrame(fSeconds, false);
    m_Container.SendChangedStates(&m_Table, "Module");
    m_Container.SendButtonEvents(&m_Table, "Module");
    m_Container.FinishButtonReleases();
    return m_Table.Take();
  }

  CSceneTestApp m_App;
  CFrameTree m_Tree;
  CRecordingTable m_Table;
  CMyUVObjectContainter m_Container{false};
};

using Calls = std::vector<STableCall>;

}  // namespace

TEST_F(UVContainerTest, AClickReachesTheTableAsPressReleaseAndIdleOverThreeFrames) {
  Add("Backing", MUVO_TYPE_BUTTONBACKING);
  Add("Lamp", MUVO_TYPE_LAMP);
  for (const char* szName : {"Backing", "Lamp"}) {
    // A press shows as state 1.0 at once; a held frame sends nothing; after the release the frame
    // sends the press call and state 1.0 again, the next frame sends 0.0, and then nothing
    // follows.
    m_Container.PressButton(szName, false);
    EXPECT_EQ(Frame(), (Calls{{"SetStateByObject", szName, true, 1.0}})) << szName;
    EXPECT_EQ(m_Container.GetButtonPressState(szName), 1);
    Frame();  // held: nothing new
    m_Container.ReleaseAllButtons(false);
    EXPECT_TRUE(m_Container.IsButtonReleased(szName));
    EXPECT_EQ(Frame(), (Calls{{"PressObjectButtons", szName}, {"SetStateByObject", szName, true, 1.0}}))
        << szName;
    EXPECT_EQ(Frame(), (Calls{{"SetStateByObject", szName, true, 0.0}})) << szName;
    EXPECT_TRUE(Frame().empty());
  }
}

TEST_F(UVContainerTest, PushButtonsComeUpByThemselvesAndBackingPlatesStayDownUntilReleased) {
  CMyUVObject* pButton = Add("Button", MUVO_TYPE_BUTTON);
  CMyUVObject* pBacking = Add("Backing", MUVO_TYPE_BUTTONBACKING);
  EXPECT_TRUE(m_Container.PressButton("Button", false));
  EXPECT_TRUE(m_Container.PressButton("Backing", false));
  // A push-button shows step 2 as soon as it is pressed: 2 * 64 / 1024 = 0.125.
  EXPECT_FLOAT_EQ(pButton->m_fAppliedUVOffset, 2.0f * 64.0f / 1024.0f);
  Frame(0.1f);
  Frame(0.1f);
  EXPECT_TRUE(pButton->bButtonDown);
  // After 0.1 + 0.1 seconds it is still down; the 0.01 frame takes it past a fifth of a second, so
  // it comes up by itself, reports its press and shows step 0.
  EXPECT_EQ(Frame(0.01f),
            (Calls{{"PressObjectButtons", "Button"}, {"SetStateByObject", "Button", true, 1.0}}));
  EXPECT_FALSE(pButton->bButtonDown);
  EXPECT_FLOAT_EQ(pButton->m_fAppliedUVOffset, 0.0f);
  EXPECT_TRUE(pBacking->bButtonDown);
  EXPECT_EQ(pBacking->m_iPressState, 1);

  // A second press of a plate that is already down is still a hit.
  EXPECT_TRUE(m_Container.PressButton("Backing", false));
  // Releasing lifts the plate and moves its press state from 1 to 2.
  EXPECT_TRUE(m_Container.ReleaseAllButtons(false));
  EXPECT_FALSE(pBacking->bButtonDown);
  EXPECT_EQ(pBacking->m_iPressState, 2);
  // Lamps take part in the press protocol but are no hit; an empty name is nothing.
  Add("Lamp", MUVO_TYPE_LAMP);
  EXPECT_FALSE(m_Container.PressButton("Lamp", false));
  EXPECT_FALSE(m_Container.PressButton("", false));
  // With bNoRedraw the look waits for the next apply.
  Frame();
  // With bNoRedraw the press is accepted but the offset stays 0 until the next frame applies the
  // look.
  EXPECT_TRUE(m_Container.PressButton("Button", true));
  EXPECT_FLOAT_EQ(pButton->m_fAppliedUVOffset, 0.0f);
  Frame();
  EXPECT_FLOAT_EQ(pButton->m_fAppliedUVOffset, 2.0f * 64.0f / 1024.0f);
}

TEST_F(UVContainerTest, PointerOverIsHandedOverAndShownAtTheNextFrame) {
  CMyUVObject* pBacking = Add("Backing", MUVO_TYPE_BUTTONBACKING);
  CMyUVObject* pGlow = Add("Glow", MUVO_TYPE_GLOWLAMPBUTTON);
  Add("Button", MUVO_TYPE_BUTTON);
  // Only backing plates and glow lamp buttons take the pointer; push-buttons, empty names and
  // unknown names return false.
  EXPECT_TRUE(m_Container.SetMouseOver("Backing"));
  EXPECT_TRUE(m_Container.SetMouseOver("Glow"));
  EXPECT_FALSE(m_Container.SetMouseOver("Button"));  // push-buttons do not react to the pointer
  EXPECT_FALSE(m_Container.SetMouseOver(""));
  EXPECT_FALSE(m_Container.SetMouseOver("Unknown"));
  EXPECT_FALSE(pBacking->bButtonOver);
  // The report comes from another thread and is joined before the frame; the container shows it
  // only at the next UpdateFrame.
  std::thread picking([this] { m_Container.SetMouseOver("Backing"); });
  picking.join();
  Frame();
  EXPECT_TRUE(pBacking->bButtonOver);
  // The pointer-over look is step 1, 64 / 1024.
  EXPECT_FLOAT_EQ(pBacking->m_fAppliedUVOffset, 64.0f / 1024.0f);
  EXPECT_TRUE(pGlow->bButtonOver);
  // The glow object's frame is the fourth child of the room, and that frame's glow-over flag is
  // set.
  EXPECT_TRUE(m_Tree.Root()->pFrameFirstChild->pFrameSibling->pFrameSibling->pFrameSibling ==
              pGlow->m_apFrame[0]);
  EXPECT_TRUE(pGlow->m_apFrame[0]->bGlowOver);

  // Pressed and moved away, a backing plate stays down until the release.
  m_Container.PressButton("Backing", false);
  // Twenty frames of 0.05 seconds with no pointer reports clear the over look, while the pressed
  // plate stays down.
  for (int i = 0; i < 20; ++i) Frame(0.05f);
  EXPECT_TRUE(pBacking->bButtonDown);
  EXPECT_FALSE(pBacking->bButtonOver);
  m_Container.ReleaseAllButtons(false);
  EXPECT_FALSE(pBacking->bButtonDown);
}

TEST_F(UVContainerTest, DuplicateNamesPressUpToTheFirstButtonAndHoverTheFirstThatReacts) {
  CMyUVObject* pLamp = Add("Lamp", MUVO_TYPE_LAMP);
  CMyUVObject* pButton = Add("Lamp", MUVO_TYPE_BUTTON);
  CMyUVObject* pLater = Add("Lamp", MUVO_TYPE_BUTTON);
  // The press marks every object named Lamp up to the first button: the lamp and the first button
  // get 1, the later button keeps 0.
  EXPECT_TRUE(m_Container.PressButton("Lamp", false));
  EXPECT_EQ(pLamp->m_iPressState, 1);
  EXPECT_EQ(pButton->m_iPressState, 1);
  EXPECT_EQ(pLater->m_iPressState, 0);

  CMyUVObject* pOver1 = Add("Over", MUVO_TYPE_UV_OVER);
  CMyUVObject* pOver2 = Add("Over", MUVO_TYPE_UV_OVER);
  m_Container.SetMouseOver("Over");
  Frame();
  EXPECT_TRUE(pOver1->bButtonOver);
  EXPECT_FALSE(pOver2->bButtonOver);
  // A second report while the first object is already over lights the next object of that name.
  m_Container.SetMouseOver("Over");  // the first one is already over: the next one lights too
  Frame();
  EXPECT_TRUE(pOver2->bButtonOver);
}

TEST_F(UVContainerTest, StatesFromTheTableAreSetOnceAndChangesAreSentBack) {
  CMyUVObject* pLamp = Add("Lamp", MUVO_TYPE_LAMP);
  Add("Glow", MUVO_TYPE_LAMP, MUVO_STATE_OFF, "Other");
  const int aValues[] = {0, 1, 2, 3, 4, 7};
  const int aStates[] = {MUVO_STATE_OFF,       MUVO_STATE_ON,        MUVO_STATE_UNUSED,
                         MUVO_STATE_BLINKING1, MUVO_STATE_BLINKING2, MUVO_STATE_UNUSED};
  // Table values map 0 to off, 1 to on, 3 and 4 to the two blink states, and both 2 and 7 to
  // unused.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(m_Container.DataTableValueToUVState(aValues[i]), aStates[i]);

  m_Container.SetState("Lamp", MUVO_STATE_OFF);  // unchanged: nothing to send
  // Glow belongs to module Other, so a frame that exchanges with Module sends nothing for it.
  m_Container.SetState("Glow", MUVO_STATE_ON);   // another module's object
  EXPECT_TRUE(Frame().empty());
  m_Container.SetState("Lamp", MUVO_STATE_ON);
  // The new on state is sent as 1.0 and shows step 1, 0.0625.
  EXPECT_EQ(Frame(), (Calls{{"SetStateByObject", "Lamp", false, 1.0}}));
  EXPECT_FLOAT_EQ(pLamp->m_fAppliedUVOffset, 0.0625f);
  m_Container.SetState("Lamp", MUVO_STATE_OFF);
  m_Container.ClearChangedFlag("Lamp");  // a change from the table is not echoed
  EXPECT_TRUE(Frame().empty());
  EXPECT_FLOAT_EQ(pLamp->m_fAppliedUVOffset, 0.0f);

  int iType = 0;
  EXPECT_TRUE(m_Container.GetUVType("Lamp", &iType));
  EXPECT_EQ(iType, MUVO_TYPE_LAMP);
  // On a miss GetUVType returns false and writes 255, and no error box appears.
  EXPECT_FALSE(m_Container.GetUVType("Missing", &iType));
  EXPECT_EQ(iType, 255);
  EXPECT_TRUE(TakeRecordedBoxes().empty());

  // An unknown name is reported whatever the ignore flag says.
  m_Container.SetState("Missing", 1);
  EXPECT_EQ(m_Container.GetState("Missing"), MUVO_STATE_NOT_FOUND);
  auto aBoxes = TakeRecordedBoxes();
  ASSERT_EQ(aBoxes.size(), 2u);
  EXPECT_EQ(aBoxes[0].sCaption, "Error");
  EXPECT_EQ(aBoxes[0].sText, "ERROR - UVObject not found! (Missing)\n");
}

TEST_F(UVContainerTest, ButtonPressStateAnswersForTheModule) {
  Add("Lamp", MUVO_TYPE_LAMP);
  Add("Button", MUVO_TYPE_BUTTON);
  EXPECT_EQ(m_Container.GetButtonPressState("Lamp"), 0);  // nothing pressed at all
  // UpdateFrame with true marks the first frame, where idle objects still answer 0.
  m_Container.UpdateFrame(0.0f, true);
  EXPECT_EQ(m_Container.GetButtonPressState("Lamp"), 0);  // first frame: idle objects count
  m_Container.UpdateFrame(0.0f, false);
  m_Container.PressButton("Button", false);
  // Once a button is pressed, an idle object answers -1 and the pressed one 1.
  EXPECT_EQ(m_Container.GetButtonPressState("Lamp"), -1);  // idle while another is pressed
  EXPECT_EQ(m_Container.GetButtonPressState("Button"), 1);
  EXPECT_FALSE(m_Container.IsButtonReleased("Button"));
}

TEST_F(UVContainerTest, EventsStayPendingForAnotherModuleAndATableNotReady) {
  Add("Lamp", MUVO_TYPE_LAMP, MUVO_STATE_OFF, "Other");
  m_Container.PressButton("Lamp", false);
  // The press of Other's lamp is not sent in a Module frame; a table that is not ready gets
  // nothing, and the event stays pending until Other exchanges with a ready table.
  EXPECT_TRUE(Frame().empty());
  CRecordingTable notReady(0);
  m_Container.SendButtonEvents(&notReady, "Other");
  EXPECT_TRUE(notReady.Take().empty());
  m_Container.SendButtonEvents(&m_Table, "Other");
  EXPECT_EQ(m_Table.Take(), (Calls{{"SetStateByObject", "Lamp", true, 1.0}}));
}

TEST_F(UVContainerTest, SaveAndLoadRestoreBlinkPhasesAndTheModulesObjectsOnly) {
  CMyUVObject* pLamp = Add("Lamp", MUVO_TYPE_LAMP, MUVO_STATE_ON);
  CMyUVObject* pOther = Add("Glow", MUVO_TYPE_LAMP, MUVO_STATE_ON, "Other");
  // After 0.3 seconds blink 2 has flipped and its timer restarted at 0, while blink 1 is still
  // counting at 0.3.
  m_Container.UpdateFrame(0.3f, false);  // blink 2 flipped, blink 1 at 0.3 s
  m_Container.fGlobalBlink2Delay = 0.5f;
  ptree tree;
  // The path's last part, m_pUVObjects, is the key used in the tree; only Module's objects are
  // written.
  m_Container.Save(tree, "Module\\m_pUVObjects");
  EXPECT_EQ(m_Container.m_sSerializableName, "m_pUVObjects");
  EXPECT_EQ(tree.get<int>("m_pUVObjects.Lamp.State"), MUVO_STATE_ON);
  EXPECT_FALSE(tree.get_child_optional("m_pUVObjects.Glow"));

  CMyUVObjectContainter restored(false);
  restored.SetMonitorLayout(true, 1);
  D3DXFRAME* apRoots[16] = {m_Tree.Root()};
  restored.SetRootFrames(apRoots);
  CMyUVObject* pRestored = restored.Add("Lamp", MUVO_TYPE_LAMP, MUVO_STATE_OFF, false, 0, 64, 0, 0, 1.0f,
                                        1024, true, "Module", false, false, 0);
  CMyUVObject* pUntouched = restored.Add("Glow", MUVO_TYPE_LAMP, MUVO_STATE_OFF, false, 0, 64, 0, 0, 1.0f,
                                         1024, true, "Other", false, false, 0);
  // The new container gets the blink timers, the delay and the lit flags back, but only Module's
  // Lamp state; Other's Glow stays off.
  restored.Load(tree, "Module\\m_pUVObjects");
  EXPECT_FLOAT_EQ(restored.fGlobalBlink1Timer, 0.3f);
  EXPECT_FLOAT_EQ(restored.fGlobalBlink2Timer, 0.0f);
  EXPECT_FLOAT_EQ(restored.fGlobalBlink2Delay, 0.5f);
  EXPECT_FALSE(restored.bGlobalBlink1Lighted);
  EXPECT_TRUE(restored.bGlobalBlink2Lighted);
  EXPECT_EQ(pRestored->State, MUVO_STATE_ON);
  EXPECT_EQ(pUntouched->State, MUVO_STATE_OFF);
  (void)pLamp;
  (void)pOther;

  // A tree without the container keeps the phases.
  restored.fGlobalBlink1Delay = 0.9f;
  // An empty tree leaves the phases, so the 0.9 delay remains.
  restored.Load(ptree(), "Module\\m_pUVObjects");
  EXPECT_FLOAT_EQ(restored.fGlobalBlink1Delay, 0.9f);
}

TEST_F(UVContainerTest, IntegrationLinkTablesListStatesChangesAndNewPresses) {
  CMyUVObject* pLamp = Add("Lamp", MUVO_TYPE_LAMP, MUVO_STATE_ON);
  Add("Button", MUVO_TYPE_BUTTON);
  std::map<std::string, int> all, changed, presses;
  // GetAllStates lists every object by name with its state.
  m_Container.GetAllStates(all);
  EXPECT_EQ(all, (std::map<std::string, int>{{"Button", MUVO_STATE_OFF}, {"Lamp", MUVO_STATE_ON}}));
  m_Container.SetState("Lamp", MUVO_STATE_OFF);
  // GetChangedStates reports the lamp's change and clears its changed flag.
  m_Container.GetChangedStates(changed);
  EXPECT_EQ(changed, (std::map<std::string, int>{{"Lamp", MUVO_STATE_OFF}}));
  EXPECT_FALSE(pLamp->m_bStateChanged);

  m_Container.PressButton("Button", false);
  m_Container.GetPressEvents(presses);
  EXPECT_EQ(presses, (std::map<std::string, int>{{"Button", 1}}));
  presses.clear();
  // A press event is handed out once: the second call finds nothing new.
  m_Container.GetPressEvents(presses);
  EXPECT_TRUE(presses.empty());
  EXPECT_FALSE(m_Container.GetDoNotSendBtPressByUDP("Button"));
}
