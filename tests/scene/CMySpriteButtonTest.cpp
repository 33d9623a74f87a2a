// Tests of sprite buttons without a device: hits, push-button, radio and toggle groups, command texts,
// enable states, group operations, set-up keys and the window fit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <boost/property_tree/ptree.hpp>

#include "shared/CQtDataTable_Interface.h"
#include "scene/CMySpriteButtonsContainter.h"
#include "tests/support/TestSupport.h"

namespace {

// What the command function received, in order.
struct SCommandCall {
  // The two text fields hold "(null)" instead of a null pointer, so a call that passed no text can
  // still be compared as a string.
  std::string sCommand;  // "(null)" for a null text
  std::string sBoxView;
  int iGroup;
  bool bKeepPushed;
  // Lets EXPECT_EQ compare whole vectors of calls, field by field and in order.
  bool operator==(const SCommandCall& o) const {
    return sCommand == o.sCommand && sBoxView == o.sBoxView && iGroup == o.iGroup &&
           bKeepPushed == o.bKeepPushed;
  }
};
// Cleared in SetUp, so each test sees only its own calls.
std::vector<SCommandCall> g_aCalls;
// The value RecordCommand hands back. The box-view test sets it to 1 to show that a nonzero answer
// to the box-view call stops the command call.
int g_iCommandResult = 0;

// Each call is stored with its null texts turned into "(null)". The two unnamed bool arguments are
// ignored.
int RecordCommand(const char* szCommand, const char* szBoxView, bool, bool, int iGroup, bool bKeepPushed) {
  g_aCalls.push_back(
      {szCommand ? szCommand : "(null)", szBoxView ? szBoxView : "(null)", iGroup, bKeepPushed});
  return g_iCommandResult;
}

class SpriteButtons : public ::testing::Test {
 protected:
  void SetUp() override {
    g_aCalls.clear();
    g_iCommandResult = 0;
    TakeRecordedBoxes();
  }

  // A 20 x 10 button at (x, 0) of the group, enabled, taking commands.
  CMySpriteButton* Add(int x, int iGroup, const char* szCommand = nullptr, const char* szBoxView = nullptr,
                       bool bNotExclusive = false, bool bKeepPushed = false,
                       int eEnabled = MYBUTTONENABLE_ENABLED) {
    return m_Buttons.AddButton(nullptr, eEnabled, 1, x, 0, 20, 10, 1, 0, "Module", 0, 0, 0, 0, 0, 0, iGroup,
                               false, nullptr, 0, -1, szCommand, szBoxView, false, false, RecordCommand,
                               bNotExclusive, bKeepPushed, nullptr);
  }
  // The third argument 1 presses and 0 only moves the pointer. The last argument is the module,
  // matched against a button's m_iModuleFilter. The default y of 5 lies inside the 10-high buttons
  // placed at y 0.
  void Press(int x, int y = 5) { m_Buttons.HandleMouse(x, y, 1, 0); }

  // No device: no sprite, and the sheet is not searched for on disk.
  CMySpriteButtonsContainter m_Buttons{nullptr, "Buttons.dds", nullptr, 1};
};

TEST_F(SpriteButtons, HitIsStrictlyInsideTheRectangle) {
  // The button spans x 100 to 120 and y 50 to 60.
  CMySpriteButton* p = m_Buttons.AddButton(nullptr, MYBUTTONENABLE_ENABLED, 1, 100, 50, 20, 10, 1, 0, "", 0,
                                           0, 0, 0, 0, 0, 0, false, nullptr, 0, -1, nullptr, nullptr, false,
                                           false, nullptr, false, false, nullptr);
  struct SCase {
    int x, y;
    bool bHit;
  };
  // Both edges count as outside. For x, 100 and 120 miss while 101 hits. For y, 50 and 60 miss
  // while 51 and 59 hit.
  for (const SCase& c :
       {SCase{100, 55, false}, SCase{101, 55, true}, SCase{110, 50, false}, SCase{110, 51, true},
        SCase{119, 59, true}, SCase{120, 55, false}, SCase{110, 60, false}}) {
    // A move-only call answers whether the point hit, and the look follows it: OVER on a hit,
    // NORMAL when the pointer is off the button.
    EXPECT_EQ(c.bHit, p->HandleMouse(c.x, c.y, 0)) << c.x << ", " << c.y;
    EXPECT_EQ(c.bHit ? SPRITEBUTTON_OVER : SPRITEBUTTON_NORMAL, p->m_iDisplayState);
  }
}

TEST_F(SpriteButtons, RadioGroupPressReleasesTheOthersUnlessKeptOrNotExclusive) {
  // Buttons are 20 wide and placed 30 apart, so a press at x + 5 reaches exactly one of them.
  CMySpriteButton* a = Add(0, 5);
  CMySpriteButton* b = Add(30, 5, nullptr, nullptr, false, /*bKeepPushed*/ true);
  CMySpriteButton* c = Add(60, 5);
  CMySpriteButton* loose = Add(90, 5, nullptr, nullptr, /*bNotExclusive*/ true);
  // Both are set pushed by hand, so the press on a can show which of them it releases.
  b->m_bPushedDown = true;
  c->m_bPushedDown = true;

  Press(5);
  EXPECT_TRUE(a->m_bPushedDown);
  EXPECT_TRUE(b->m_bPushedDown);  // kept
  EXPECT_FALSE(c->m_bPushedDown);
  EXPECT_EQ(SPRITEBUTTON_PUSHED, a->m_iDisplayState);

  Press(95);  // releases nobody and is not pushed by its own press
  EXPECT_TRUE(a->m_bPushedDown);
  EXPECT_FALSE(loose->m_bPushedDown);
}

TEST_F(SpriteButtons, ToggleButtonFlipsAndShowsPushedOverUnderThePointer) {
  // With group 1000 the button acts as a toggle: each press flips m_bPushedDown.
  CMySpriteButton* t = Add(0, 1000);
  Press(5);
  EXPECT_TRUE(t->m_bPushedDown);
  // A move over a pushed toggle still counts as a hit and shows PUSHED_OVER. After the second
  // press, the same move shows OVER.
  EXPECT_TRUE(m_Buttons.HandleMouse(5, 5, 0, 0));
  EXPECT_EQ(SPRITEBUTTON_PUSHED_OVER, t->m_iDisplayState);
  Press(5);
  EXPECT_FALSE(t->m_bPushedDown);
  m_Buttons.HandleMouse(5, 5, 0, 0);
  EXPECT_EQ(SPRITEBUTTON_OVER, t->m_iDisplayState);
  // Vertical strip: the four looks one height apart.
  EXPECT_EQ(30, t->m_ptPushedOver.y);
}

TEST_F(SpriteButtons, BoxViewGoesFirstAndTheCommandOnlyWhenThatGaveZero) {
  // Command "Cmd" with box view "View1".
  Add(0, 0, "Cmd", "View1");
  Press(5);
  // The box view is sent first with a null command, then the command with a null view. Both calls
  // carry group 0 and no keep-pushed flag.
  EXPECT_EQ((std::vector<SCommandCall>{{"(null)", "View1", 0, false}, {"Cmd", "(null)", 0, false}}),
            g_aCalls);

  g_aCalls.clear();
  g_iCommandResult = 1;
  Press(5);
  EXPECT_EQ((std::vector<SCommandCall>{{"(null)", "View1", 0, false}}), g_aCalls);

  // Without a command function the texts are not kept.
  CMySpriteButton* p =
      m_Buttons.AddButton(nullptr, 1, 1, 0, 0, 1, 1, 0, 0, "", 0, 0, 0, 0, 0, 0, 0, false, nullptr, 0, -1,
                          "Cmd", "View", true, true, nullptr, false, false, nullptr);
  // The two true flags passed in are also dropped, not just the texts.
  EXPECT_TRUE(p->m_sCommand.empty() && p->m_sBoxView.empty() && !p->m_bForray && !p->m_bResetBoxes);
}

TEST_F(SpriteButtons, ButtonThatIsNotEnabledKeepsItsNormalLookAndAnswersFalse) {
  // MYBUTTONENABLE_SHOWN draws the button but makes it not enabled.
  CMySpriteButton* p = Add(0, 1000, "Cmd", nullptr, false, false, MYBUTTONENABLE_SHOWN);
  // Neither a move nor a press counts as a hit, and no command is sent.
  EXPECT_FALSE(m_Buttons.HandleMouse(5, 5, 0, 0));
  EXPECT_FALSE(m_Buttons.HandleMouse(5, 5, 1, 0));
  EXPECT_FALSE(p->m_bPushedDown);
  EXPECT_TRUE(g_aCalls.empty());
}

TEST_F(SpriteButtons, ModuleFilterSelectsTheButtonsThatTakePointerInput) {
  CMySpriteButton* p = Add(0, 1000);
  // With filter 2 the button ignores input for module 1 and takes input for module 2.
  p->m_iModuleFilter = 2;
  EXPECT_FALSE(m_Buttons.HandleMouse(5, 5, 1, 1));
  EXPECT_FALSE(p->m_bPushedDown);
  EXPECT_TRUE(m_Buttons.HandleMouse(5, 5, 1, 2));
  EXPECT_TRUE(p->m_bPushedDown);
}

TEST_F(SpriteButtons, EnableRequestsRespectTheLockedStates) {
  struct SCase {
    int eFrom, eAsked, eResult;
  };
  for (const SCase& c :
       {SCase{4, 1, 3}, SCase{3, 2, 4}, SCase{3, 1, 1}, SCase{4, 2, 2}, SCase{0, 1, 1}, SCase{1, 2, 2}}) {
    CMySpriteButton* p = Add(0, 7);
    p->m_eEnabled = c.eFrom;
    m_Buttons.SetButtonEnableState(7, c.eAsked);
    EXPECT_EQ(c.eResult, p->m_eEnabled) << c.eFrom << " asked " << c.eAsked;
    // Emptying the container before the next case means group 7 holds only that case's button.
    m_Buttons.DeleteAllButtons();
  }

  // By command: a hidden request locks, a second one unlocks; other commands are untouched.
  CMySpriteButton* p = Add(0, 8, "Go");
  CMySpriteButton* other = Add(30, 8, "Stop");
  m_Buttons.SetEnableStateByCommand(8, "Go", MYBUTTONENABLE_HIDDEN);
  EXPECT_EQ(MYBUTTONENABLE_HIDDEN_LOCKED, p->m_eEnabled);
  m_Buttons.SetEnableStateByCommand(8, "Go", MYBUTTONENABLE_HIDDEN);
  EXPECT_EQ(MYBUTTONENABLE_HIDDEN, p->m_eEnabled);
  EXPECT_EQ(MYBUTTONENABLE_ENABLED, other->m_eEnabled);
}

TEST_F(SpriteButtons, GroupOperationsCheckSelectAndPlace) {
  CMySpriteButton* a = Add(0, 3, "A", "ViewA");
  CMySpriteButton* b = Add(30, 3, "B", "ViewB");
  // B is matched by its command "B" and pushed. Passing false leaves a unpushed.
  m_Buttons.CheckButtonByCommand(3, "B", false);
  EXPECT_FALSE(a->m_bPushedDown);
  EXPECT_TRUE(b->m_bPushedDown);
  EXPECT_TRUE(m_Buttons.IsButtonChecked(3));
  m_Buttons.UncheckButtonByCommand(3, "B");
  EXPECT_FALSE(b->m_bPushedDown);

  a->m_bPushedDown = true;
  m_Buttons.SelectButtonByCommand(3, "Nowhere");  // none matches: the pushed one stays pushed
  EXPECT_TRUE(a->m_bPushedDown);
  // SelectButtonByCommand matches the box view text "ViewB", not the command. It pushes b and
  // releases a.
  m_Buttons.SelectButtonByCommand(3, "ViewB");
  EXPECT_FALSE(a->m_bPushedDown);
  EXPECT_TRUE(b->m_bPushedDown);

  // With b pushed, toggling the group moves the push to a and releases b.
  m_Buttons.ToggleButtonChecked(3);
  EXPECT_TRUE(a->m_bPushedDown);
  EXPECT_FALSE(b->m_bPushedDown);

  // The false flag wins over the ENABLED value passed with it: a is hidden, and it is moved to x
  // 7.
  m_Buttons.SetGroupButtonState(3, false, 7, 8, MYBUTTONENABLE_ENABLED);
  EXPECT_EQ(7, a->m_iX);
  EXPECT_EQ(MYBUTTONENABLE_HIDDEN, a->m_eEnabled);
  EXPECT_EQ(30, b->m_iX);  // only the first button of the group
  // A group with no buttons reports nothing checked.
  EXPECT_FALSE(m_Buttons.IsButtonChecked(99));
}

// A state table that knows one state.
class COneStateTable : public CQtDataTable_Interface {
 public:
  int m_iValue = 0;
  // Only "s_lamp" is a known state here.
  bool IsState(const char* name) override { return std::string(name) == "s_lamp"; }
  // A known state reads as m_iValue; any other name reads as 0.
  int GS(const char* name) override { return IsState(name) ? m_iValue : 0; }
};

TEST_F(SpriteButtons, ButtonsFollowTheirTwoDState) {
  CMySpriteButton* p =
      m_Buttons.AddButton(nullptr, 1, 1, 0, 0, 20, 10, 1, 0, "", 0, 0, 0, 0, 0, 0, 9, false, nullptr, 0, -1,
                          nullptr, nullptr, false, false, nullptr, false, false, "s_lamp");
  CMySpriteButton* unknown =
      m_Buttons.AddButton(nullptr, 1, 1, 0, 0, 20, 10, 1, 0, "", 0, 0, 0, 0, 0, 0, 10, false, nullptr, 0, -1,
                          nullptr, nullptr, false, false, nullptr, false, false, "s_other");
  COneStateTable table;
  // A value of 0 hides the button and 1 shows it. A button whose state the table does not know
  // keeps the enable state it was added with.
  m_Buttons.UpdateFromDataTable(&table);
  EXPECT_EQ(MYBUTTONENABLE_HIDDEN, p->m_eEnabled);
  table.m_iValue = 1;
  m_Buttons.UpdateFromDataTable(&table);
  EXPECT_EQ(MYBUTTONENABLE_SHOWN, p->m_eEnabled);
  EXPECT_EQ(MYBUTTONENABLE_ENABLED, unknown->m_eEnabled);
}

TEST_F(SpriteButtons, SavesAndLoadsTheModulesButtonsUnderGroupAndNumberKeys) {
  CMySpriteButton* a = Add(0, 7);
  CMySpriteButton* b = Add(30, 7);
  CMySpriteButton* foreign = Add(60, 7);
  // This button belongs to another module, so Save leaves it out and the saved node has only 2
  // entries.
  foreign->m_sOwnerModuleName = "Other";
  // Numbers within a group follow the order of adding, starting at 0.
  EXPECT_EQ(0, a->m_iNumberInGroup);
  EXPECT_EQ(1, b->m_iNumberInGroup);
  b->m_bPushedDown = true;
  b->m_eEnabled = MYBUTTONENABLE_SHOWN_LOCKED;

  boost::property_tree::ptree tree;
  // The text after the backslash names the child node. The part before it is matched against the
  // owner module, which Add sets to "Module".
  m_Buttons.Save(tree, "Module\\m_pSpriteButtons_diagram");
  const auto& node = tree.get_child("m_pSpriteButtons_diagram");
  EXPECT_EQ(2u, node.size());
  EXPECT_FALSE(node.get<bool>("Gr7_No0.PushedDownState"));
  EXPECT_TRUE(node.get<bool>("Gr7_No1.PushedDownState"));
  EXPECT_EQ(3, node.get<int>("Gr7_No1.Enabled"));

  b->m_bPushedDown = false;
  b->m_eEnabled = MYBUTTONENABLE_ENABLED;
  a->m_eEnabled = MYBUTTONENABLE_HIDDEN;
  // Load keeps the current state when an entry cannot be read as a number, and reads the other
  // entries as usual.
  tree.put("m_pSpriteButtons_diagram.Gr7_No0.Enabled", "not a number");
  m_Buttons.Load(tree, "Module\\m_pSpriteButtons_diagram");
  EXPECT_TRUE(b->m_bPushedDown);
  EXPECT_EQ(MYBUTTONENABLE_SHOWN_LOCKED, b->m_eEnabled);
  EXPECT_EQ(MYBUTTONENABLE_HIDDEN, a->m_eEnabled);  // unreadable: kept
}

TEST(SpriteButtonsWindowFit, ScaleAndOffsetCentreTheLayout) {
  CMySpriteButtonsContainter buttons(nullptr, "Buttons.dds", nullptr, 1);
  // The layout of 1280 x 1024 goes into 1920 x 1080. The scale is the smaller ratio, 1080 / 1024 =
  // 1.0546875 against 1.5. The scaled width is 1280 x 1.0546875 = 1350, so the x offset is (1920 -
  // 1350) / 2 = 285. The height fills the window, so the y offset is 0.
  buttons.SetWindowFit(true, false, 1920, 1080, 0, 0, 0, 0, 1280, 1024);
  EXPECT_FLOAT_EQ(1.0546875f, buttons.GetScale());
  int aiOffset[2];
  buttons.GetOffset(aiOffset);
  EXPECT_EQ(285, aiOffset[0]);
  EXPECT_EQ(0, aiOffset[1]);

  // A position of -1 counts as 0; a position moves the layout in scaled layout pixels.
  buttons.SetWindowFit(false, true, 800, 600, 0, 0, -1, 100, 1600, 1200);
  EXPECT_FLOAT_EQ(0.5f, buttons.GetScale());
  buttons.GetOffset(aiOffset);
  EXPECT_EQ(0, aiOffset[0]);
  EXPECT_EQ(50, aiOffset[1]);
  EXPECT_TRUE(buttons.IsWindowFitOn());

  // A layout without a size is not scaled.
  buttons.SetWindowFit(true, true, 800, 600, 0, 0, 0, 0, 0, 0);
  EXPECT_FLOAT_EQ(1.0f, buttons.GetScale());
}

// A click function that deletes the container whose buttons are being walked.
CMySpriteButtonsContainter* g_pDoomed = nullptr;
int DeleteDoomedContainer() {
  delete g_pDoomed;
  // Nulling the pointer keeps the loop below from deleting the container a second time.
  g_pDoomed = nullptr;
  return 0;
}
int ClearDoomedContainer() {
  g_pDoomed->DeleteAllButtons();
  return 0;
}

TEST(SpriteButtonsDeletion, ClickFunctionThatDeletesButtonsEndsTheWalkAtOnce) {
  // Each click function gets a fresh container. The first deletes the container during the walk;
  // the second only empties it.
  for (auto pfnClick : {&DeleteDoomedContainer, &ClearDoomedContainer}) {
    CMySpriteButtonsContainter* pContainer =
        new CMySpriteButtonsContainter(nullptr, "Buttons.dds", nullptr, 1);
    g_pDoomed = pContainer;
    // The click function is set on the first button, and RecordCommand would then receive its
    // command "Cmd".
    pContainer->AddButton(pfnClick, 1, 1, 0, 0, 20, 10, 1, 0, "", 0, 0, 0, 0, 0, 0, 0, false, nullptr, 0, -1,
                          "Cmd", nullptr, false, false, RecordCommand, false, false, nullptr);
    // A second button on the same rectangle, which the walk would reach next if it went on.
    pContainer->AddButton(nullptr, 1, 1, 0, 0, 20, 10, 1, 0, "", 0, 0, 0, 0, 0, 0, 0, false, nullptr, 0, -1,
                          nullptr, nullptr, false, false, nullptr, false, false, nullptr);
    g_aCalls.clear();
    // The press is still reported as a hit even though the buttons are gone.
    EXPECT_TRUE(pContainer->HandleMouse(5, 5, 1, 0));
    EXPECT_TRUE(g_aCalls.empty());  // the deleted button's command is not passed on
    // After ClearDoomedContainer the container still exists and is deleted here. After
    // DeleteDoomedContainer the pointer is already null.
    if (g_pDoomed) delete g_pDoomed;
  }
}

}  // namespace
