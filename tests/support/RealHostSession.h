// CRealHostSession: the real host on the sample installation, driven step by step on its own message loop.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/Windows.h"
#include "tests/support/TestSupport.h"

class CMyD3DApplication;
class CQtDataTable_Interface;

// One run of the host (HostWinMain) on the sample installation of the run folder (or a copy of it),
// as a trainee or an instructor would use it. The test lists its steps; each waits for the event it needs (a
// condition, checked on a timer of the host's own message loop after every frame the host has
// drawn since the step before acted), then acts. Nothing waits for a fixed time. One generous
// limit over the whole run fails the test, naming the event that did not come, and closes the host.
class CRealHostSession {
 public:
  using Condition = std::function<bool(CMyD3DApplication&)>;
  using Action = std::function<void(CMyD3DApplication&)>;

  // The installation's folder (the run folder unless given) becomes the current folder for the
  // session's lifetime; the program's command line is its path there followed by sArguments.
  // Boxes recorded before are forgotten.
  explicit CRealHostSession(const std::string& sArguments = "", const std::string& sFolder = TestRunDir());
  ~CRealHostSession();
  CRealHostSession(const CRealHostSession&) = delete;
  CRealHostSession& operator=(const CRealHostSession&) = delete;

  // Adds a step: once the scene is up and the host has drawn a frame since the step before acted,
  // it waits until `until` holds, then runs `act`. sEvent names what it waits for. An action may
  // add steps; they come after those added before.
  CRealHostSession& Step(const std::string& sEvent, Condition until, Action act = {});
  // A step that acts on the next frame.
  CRealHostSession& Then(Action act);
  // A step that takes the About panel, up at the start, away by a click at its window's top left
  // corner, sent at once (a click when the panel is gone would reach the scene); that click does
  // nothing else.
  CRealHostSession& AboutPanelAway();
  // A step that activates the main window, as the trainee's click on it would.
  CRealHostSession& ActivateWindow();
  // The last step ends the program itself (its exit button, the 2D engine's Quit): the session
  // does not close the main window after it, it waits for the end.
  CRealHostSession& EndsByItself();

  // Runs the host until its message loop ends; after the last step's action the session closes
  // the main window (unless the program ends by itself). The program's exit code.
  int Run();

  // The limit ran out: the test failed with the event waited for, and the session closed the host.
  bool TimedOut() const { return m_bTimedOut; }
  // A condition that holds once `until` has held at an earlier frame and still holds: what
  // `until` sees has reached the next frame's drawing and the modules' step.
  Condition AfterAFrame(Condition until);

  // The first module's state table: the plant of the sample installation.
  static CQtDataTable_Interface& Plant();

 private:
  struct SStep {
    std::string sEvent;
    Condition until;
    Action act;
  };

  void Poll();
  void Close(CMyD3DApplication& app);

  std::unique_ptr<CScopedCurrentDir> m_pCwd;
  std::deque<SStep> m_Steps;
  size_t m_iNext = 0;
  bool m_bEndsByItself = false;
  bool m_bClosing = false;
  bool m_bTimedOut = false;
  int m_iFrames = 0;          // frames seen drawn since the scene came up (at most those drawn)
  int m_iFramesAtAction = 0;  // the frame count when the last step acted (or the scene came up)
  float m_fLastFrameTime = 0.0f;
  bool m_bSceneUp = false;
  bool m_bInStep = false;
  std::chrono::steady_clock::time_point m_Deadline;
};

// A left click at a point of a window's client area, as the pointer brings it, posted.
void PostLeftClick(HWND hWindow, POINT pt);

// Every box recorded since the last call as a failure: a run on the sample installation shows none.
void FailOnRecordedBoxes();
