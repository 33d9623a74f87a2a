// Fixture of the module's link tests: a module over a small scene and a 2D engine, with a link that captures
// its datagrams and a clock of the test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/TestSupport.h"
#include "shared/CSimModuleHostData.h"
#include "scene/CMyTransformObjectContainter.h"
#include "scene/CMyUVObjectContainter.h"
#include "scene/MyUVObjectEnums.h"
#include "simmodule/CVostrel_Module.h"
#include "tests/support/SceneTestSupport.h"
#include "UdpTestSupport.h"

// Scene: the custom valve "V1" (two states, open), the gauge "G1", the switch "SW1" (three
// states) and the UV lamp "L1" and button "B1".
class LinkModuleTest : public ::testing::Test {
 protected:
  LinkModuleTest() {
    m_App.Config().bIgnoreIfNotFound = true;
    TakeRecordedBoxes();
    STransformEntry valve;
    valve.sJointName = "V1";
    valve.eState = 1;
    AddEntry(m_Objects, valve);
    STransformEntry gauge;
    gauge.sJointName = "G1";
    gauge.sClickable1 = "";
    gauge.eType = MTO_TYPE_GAJGER;
    AddEntry(m_Objects, gauge);
    STransformEntry selector;
    selector.sJointName = "SW1";
    selector.eType = MTO_TYPE_SWITCH_CUSTOM;
    selector.afAngles = Angles({0.0f, 45.0f, 90.0f});
    AddEntry(m_Objects, selector);
    m_UV.SetMonitorLayout(true, 1);
    SMeshFrame* pRoom = m_Tree.Add("Room");
    for (const char* sz : {"L1", "B1"}) m_Tree.Add(sz, pRoom, sz);
    D3DXFRAME* apRoots[16] = {m_Tree.Root()};
    m_UV.SetRootFrames(apRoots);
    m_UV.Add("L1", MUVO_TYPE_LAMP, MUVO_STATE_OFF, false, 0, 64, 0, 0, 1.0f, 1024, true, "Module", false,
             false, 0);
    m_UV.Add("B1", MUVO_TYPE_BUTTON, MUVO_STATE_OFF, false, 0, 64, 0, 0, 1.0f, 1024, true, "Module", false,
             false, 0);

    m_Data.pTransformObjects = &m_Objects;
    m_Data.pUVObjects = &m_UV;
    m_pModule.reset(new CVostrel_Module(0, "Halcora_KRV", "Plug.smd", "Halcora", "Halcora_2D.so", "QDT.xls",
                                        "", 0, &m_Data));
    m_pModule->m_pQDT = &m_Engine;
    m_pModule->m_fnSeconds = [this] { return m_dNow; };
    m_Link.m_pSocket->m_fnSeconds = [this] { return m_dNow; };
    m_Link.m_iOwnStationNo = 2;
    m_pModule->m_pLink = &m_Link;
  }
  ~LinkModuleTest() override {
    m_pModule->m_pLink = nullptr;
    m_pModule.reset();
  }
  // The datagrams sent since the last call, as (station, text).
  std::vector<std::pair<int, std::string>> Sent() { return m_Link.Take(); }

  double m_dNow = 1000.0;
  CSceneTestApp m_App;
  CFrameTree m_Tree;
  CMyTransformObjectContainter m_Objects{false};
  CMyUVObjectContainter m_UV{false};
  CLinkEngine m_Engine;
  CCapturingLink m_Link;
  CSimModuleHostData m_Data;
  std::unique_ptr<CVostrel_Module> m_pModule;
};

typedef std::vector<std::pair<int, std::string>> CSentList;
