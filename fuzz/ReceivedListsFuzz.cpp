// Fuzz target of what stations send, read and applied: the input is one or more datagrams (each ended by
// its NUL, as it travels), from stations 1, 3 and 0 in turn, read by the link's dispatcher into its tables,
// queued by the module's listener and applied in the module's frames to a small scene (a custom valve, a
// gauge, a selector switch, a UV lamp and a UV button) and to a started 2D engine window with a sorted
// variables view; the frames also answer what the stations asked for.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include <string>
#include <vector>

#include "framework/CD3DApplication.h"
#include "fuzz/CFuzzMainWindow.h"
#include "fuzz/FuzzSupport.h"
#include "scene/CMeshHeirarchy.h"
#include "scene/CMyTransformObjectContainter.h"
#include "scene/CMyUVObjectContainter.h"
#include "scene/MyTransformObjectEnums.h"
#include "scene/MyUVObjectEnums.h"
#include "shared/CSimModuleHostData.h"
#include "simmodule/CUdpStationLink.h"
#include "simmodule/CVostrel_Module.h"

namespace {

// Stations of the input's datagrams, in turn; the module is station 2.
const int kStations[] = {1, 3, 0};
// Datagrams of one input at most (more would only repeat the frames' work).
const int kDatagramLimit = 64;

// The room frame and its two UV meshes "L1" and "B1", as a loaded mesh file gives them.
class CRoomFrames {
 public:
  CRoomFrames() {
    Init(m_Room, "Room");
    for (int i = 0; i < 2; ++i) {
      Init(m_aMeshFrames[i], m_asNames[i].c_str());
      m_aMeshes[i].Name = &m_asNames[i][0];
      m_aMeshFrames[i].pMeshContainer = &m_aMeshes[i];
    }
    m_Room.pFrameFirstChild = &m_aMeshFrames[0];
    m_aMeshFrames[0].pFrameSibling = &m_aMeshFrames[1];
  }
  SMeshFrame* Root() { return &m_Room; }

 private:
  void Init(SMeshFrame& frame, const char* szName) {
    frame.Name = const_cast<char*>(szName);
    D3DXMatrixIdentity(&frame.TransformationMatrix);
    D3DXMatrixIdentity(&frame.mCombined);
    frame.iFadeAlpha = -1;
    frame.iJointMark = -2;
    frame.fNoiseSize = 1.0f;
    frame.fColor1Strength = 0.2f;
    frame.fColor2Strength = 0.03f;
  }

  std::string m_asNames[2] = {"L1", "B1"};
  SMeshFrame m_Room{};
  SMeshFrame m_aMeshFrames[2]{};
  SMeshContainer m_aMeshes[2] = {};
};

// A transform object of the scene description's defaults with its type, state and angles (the rest
// ended by the -1000 marker).
void AddObject(CMyTransformObjectContainter& objects, const char* szName, const char* szClickable, int eType,
               int eState, std::vector<float> afAngles) {
  afAngles.resize(16, -1000.0f);
  objects.Add(szName, szClickable, "", "", "", "", "", "", 0, eType, Y_TRANSFORM, Y_TRANSFORM, eState, 0.0f,
              0.0f, 1.0f, 0.0f, 2.0f, false, "Module", 0, afAngles.data(), false, false, false, false, false,
              0.0f, -172.0f, 172.0f, 0.0f, 100.0f, -10.0f, 10.0f);
}

// A link whose datagrams go nowhere: what the frames send is composed and dropped.
class CSilentLink : public CUdpStationLink {
 public:
  void SendToStation(int, const char*) override {}
};

// The scene, the 2D engine, the link and the module of one input.
class CStation {
 public:
  CStation() {
    m_App.m_HostConfig.bIgnoreIfNotFound = true;
    AddObject(m_Objects, "V1", "Valve_Wheel", MTO_TYPE_VALVE_CUSTOM, 1, {0.0f, 90.0f});
    AddObject(m_Objects, "G1", "", MTO_TYPE_GAJGER, 0, {0.0f, 90.0f});
    AddObject(m_Objects, "SW1", "Valve_Wheel", MTO_TYPE_SWITCH_CUSTOM, 0, {0.0f, 45.0f, 90.0f});
    m_UV.SetMonitorLayout(true, 1);
    D3DXFRAME* apRoots[16] = {m_Frames.Root()};
    m_UV.SetRootFrames(apRoots);
    m_UV.Add("L1", MUVO_TYPE_LAMP, MUVO_STATE_OFF, false, 0, 64, 0, 0, 1.0f, 1024, true, "Module", false,
             false, 0);
    m_UV.Add("B1", MUVO_TYPE_BUTTON, MUVO_STATE_OFF, false, 0, 64, 0, 0, 1.0f, 1024, true, "Module", false,
             false, 0);

    // The 2D engine as its window starts: a few names of each kind, then the view sorts its rows.
    m_Window.Start("NoDescriptions.xls");
    m_Window.SS("s_pump", 1, true, false, false, false);
    m_Window.SS("bt_start", 0, true, false, false, false);
    m_Window.SP("p_pressure", 2.5, true, false, false);
    if (IDataTableView* pView = m_Window.GetTableView()) pView->SetSortingEnabled(true);

    for (int iKey = 0; iKey <= 3; ++iKey)
      m_Link.m_mapStations[iKey] = SStationAddress{"127.0.0.1", 6050 + iKey};
    m_Link.m_pSocket->m_iLastStation = 3;
    m_Link.m_iOwnStationNo = 2;
    m_Link.m_bRunning = true;
    m_Link.m_pSocket->m_fnSeconds = [this] { return m_dNow; };

    m_Data.pTransformObjects = &m_Objects;
    m_Data.pUVObjects = &m_UV;
    m_pModule.reset(new CVostrel_Module(0, "Halcora_KRV", "Plug.smd", "Halcora", "Halcora_2D.so", "QDT.xls",
                                        "", 0, &m_Data));
    m_pModule->m_pQDT = &m_Window;
    m_pModule->m_fnSeconds = [this] { return m_dNow; };
    m_Link.m_pSocket->AddListener(&m_pModule->m_ReceivedLists);
    m_pModule->m_pLink = &m_Link;
  }
  ~CStation() {
    m_pModule->m_pLink = nullptr;
    m_pModule.reset();
  }

  // One datagram from the station, then the module's frame a little later.
  void Receive(int iStation, const char* pText, size_t nBytes) {
    m_Link.m_pSocket->HandleDatagram(pText, nBytes, "127.0.0.1",
                                     static_cast<unsigned short>(6050 + iStation));
    m_dNow += 0.25;
    m_pModule->UpdateLink();
  }

 private:
  double m_dNow = 1000.0;
  CD3DApplication m_App;  // the application object whose configuration the scene objects read
  CRoomFrames m_Frames;
  CMyTransformObjectContainter m_Objects{false};
  CMyUVObjectContainter m_UV{false};
  CFuzzMainWindow m_Window;
  CSilentLink m_Link;
  CSimModuleHostData m_Data;
  std::unique_ptr<CVostrel_Module> m_pModule;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  {
    CStation station;
    const char* p = reinterpret_cast<const char*>(pData);
    const char* const pEnd = p + nSize;
    for (int i = 0; p < pEnd && i < kDatagramLimit; ++i) {
      const char* pNul = static_cast<const char*>(std::memchr(p, '\0', pEnd - p));
      const size_t nBytes = pNul ? pNul - p + 1 : pEnd - p;
      station.Receive(kStations[i % 3], p, nBytes);
      p += nBytes;
    }
  }
  FuzzForgetBoxes();
  return 0;
}
