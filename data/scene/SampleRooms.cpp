// The two rooms of the sample installation's sea-water cooling system, as frame trees.
#include "SampleRooms.h"

#include <string>

#include "SampleConsole.h"
#include "SceneParts.h"

namespace {

const double kPipe = 0.07;  // radius of the sea-water lines
const double kHeight = 3.6;

// Floor, walls and deckhead of a room, with light fittings and hull frames on its x = -5 side.
// Their names carry "_WALL": the pointer passes through them.
void AddShell(SFrame& room, const std::string& sPrefix, double z0, double z1) {
  CMesh& floor = room.AddMesh(sPrefix + "_Floor_WALL", Materials::Textured("FloorPlate.dds", 4, 0.1));
  floor.AddQuad({-5, 0, z1}, {5, 0, z1}, {5, 0, z0}, {-5, 0, z0}, {0, 1, 0}, 0, 0, 10 * 2, (z1 - z0) * 2);
  CMesh& walls = room.AddMesh(sPrefix + "_Bulkheads_WALL", Materials::Textured("Bulkhead.dds", 4, 0.05));
  const double w = (z1 - z0) / 2;
  walls.AddQuad({-5, kHeight, z0}, {-5, kHeight, z1}, {-5, 0, z1}, {-5, 0, z0}, {1, 0, 0}, 0, 0, w, 1.8);
  walls.AddQuad({5, kHeight, z1}, {5, kHeight, z0}, {5, 0, z0}, {5, 0, z1}, {-1, 0, 0}, 0, 0, w, 1.8);
  walls.AddQuad({5, kHeight, z0}, {-5, kHeight, z0}, {-5, 0, z0}, {5, 0, z0}, {0, 0, 1}, 0, 0, 5, 1.8);
  walls.AddQuad({-5, kHeight, z1}, {5, kHeight, z1}, {5, 0, z1}, {-5, 0, z1}, {0, 0, -1}, 0, 0, 5, 1.8);
  CMesh& deckhead = room.AddMesh(sPrefix + "_Deckhead_WALL", Materials::Textured("Deckhead.dds", 2, 0));
  deckhead.AddQuad({-5, kHeight, z0}, {5, kHeight, z0}, {5, kHeight, z1}, {-5, kHeight, z1}, {0, -1, 0}, 0, 0,
                   10, z1 - z0);
  CMesh& frames = room.AddMesh(sPrefix + "_HullFrames_WALL", Materials::Painted(0.72, 0.73, 0.68));
  for (double z = z0 + 0.7; z < z1 - 0.3; z += 1.4)
    AddBox(frames, {-5, 0, z - 0.04}, {-4.82, kHeight, z + 0.04});
  CMesh& lights = room.AddMesh(sPrefix + "_Lights_WALL", Materials::Light());
  for (double x : {-2.5, 2.5})
    for (double z = z0 + 2; z < z1 - 1; z += 3.5)
      AddBox(lights, {x - 0.6, kHeight - 0.08, z - 0.09}, {x + 0.6, kHeight, z + 0.09});
}

// A panel cabinet standing against a wall at z = zWall, its front (facing -Z) at zWall - depth.
// The cabinet and its front plate let the pointer through to the zoom box behind the front, which
// reaches down to boxBottom (the floor for a panel on a stand).
SFrame& AddPanelCabinet(SFrame& room, const std::string& sName, const SVec3& lo, const SVec3& hi,
                        double boxBottom) {
  SFrame& panel = room.AddChild(sName);
  CMesh& cabinet = panel.AddMesh(sName + "_Cabinet_WALL", Materials::Painted(0.78, 0.79, 0.76, 10, 0.15));
  AddBox(cabinet, {lo.x, lo.y, lo.z + 0.01}, hi);
  CMesh& front = panel.AddMesh(sName + "_Front_WALL", Materials::Painted(0.86, 0.87, 0.84, 10, 0.15));
  AddPlateFacingMinusZ(front, lo.x + 0.02, lo.y + 0.02, hi.x - 0.02, hi.y - 0.02, lo.z);
  AddZoomBox(room, sName + "_box01", {lo.x - 0.02, boxBottom, lo.z + 0.012},
             {hi.x + 0.02, hi.y + 0.02, hi.z});
  return panel;
}

}  // namespace

std::vector<std::unique_ptr<SFrame>> BuildPumpRoom() {
  std::vector<std::unique_ptr<SFrame>> frames;
  frames.push_back(std::make_unique<SFrame>("SW_PumpRoom"));
  SFrame& room = *frames.back();
  AddShell(room, "PumpRoom", -6.5, 6);

  // Sea chests against the ship's side, each with its suction and inner valve on the line that
  // leads to the suction header in front of the pumps.
  SFrame& chests = room.AddChild("SW_SeaChests");
  CMesh& casings = chests.AddMesh("SW_SeaChest_Casings", Materials::Painted(0.3, 0.45, 0.36));
  const SMaterial sw = Materials::SeaWaterPipe();
  const SVec3 stemUp{0, 1, -0.85};
  struct SChest {
    double z;
    const char *szOuter, *szInner, *szPlate;
  };
  for (const SChest& chest : {SChest{3.4, "V_SW_01", "V_SW_04", "Plate_SeaChest1.dds"},
                              SChest{0.8, "V_SW_02", "V_SW_03", "Plate_SeaChest2.dds"}}) {
    AddBox(casings, {-4.95, 0, chest.z - 0.55}, {-4.25, 1.05, chest.z + 0.55});
    AddBox(casings, {-4.3, 0.3, chest.z - 0.3}, {-4.2, 0.8, chest.z + 0.3});
    SFrame& plate = chests.AddChild(std::string("SW_SeaChest_Plate_") + chest.szOuter,
                                    SMatrix::Oriented({-4.24, 0.9, chest.z}, {0, 1, 0}, {-1, 0, 0}));
    AddPlate(plate, std::string(chest.szOuter) + "_ChestPlate", chest.szPlate, -0.3, -0.08, 0.3, 0.08, 0);
    AddPipe(room, std::string("SW_Pipe_Chest_") + chest.szOuter, {-4.2, 0.55, chest.z}, {-2.0, 0.55, chest.z},
            kPipe, sw);
    AddValve(room, chest.szOuter, {-3.6, 0.55, chest.z}, {1, 0, 0}, stemUp, kPipe);
    AddValve(room, chest.szInner, {-2.75, 0.55, chest.z}, {1, 0, 0}, stemUp, kPipe);
  }
  AddPipe(room, "SW_Pipe_ChestLink", {-2.0, 0.55, 3.4}, {-2.0, 0.55, 0.8}, kPipe, sw);
  AddPipe(room, "SW_Pipe_SuctionHeader", {-2.0, 0.55, 0.8}, {1.4, 0.55, 0.8}, kPipe * 1.2, sw);
  AddZoomBox(room, "SeaChests_box01", {-5, 0, 0.15}, {-4.15, 1.12, 4.05});

  // The two pumps: suction from the header through the suction valve, discharge up a riser
  // through the discharge valve, past the pump's pressure gauge, into the discharge header that
  // leaves through the wall to the coolers.
  struct SPump {
    const char *szName, *szPlate, *szSuction, *szDischarge, *szGauge, *szBox;
    double x;
  };
  for (const SPump& p :
       {SPump{"SW_Pump1", "Plate_Pump1.dds", "V_SW_08", "V_SW_11", "G_PP1_DPRES_NEEDLE", "Pump1_box01", -0.6},
        SPump{"SW_Pump2", "Plate_Pump2.dds", "V_SW_07", "V_SW_12", "G_PP2_DPRES_NEEDLE", "Pump2_box01",
              1.4}}) {
    const double z = 2.6, riser = p.x + 0.85;
    AddVerticalPump(room, p.szName, p.szPlate, {p.x, 0, z});
    AddPipe(room, std::string(p.szName) + "_SuctionPipe", {p.x, 0.55, 0.8}, {p.x, 0.55, z - 0.36}, kPipe, sw);
    AddValve(room, p.szSuction, {p.x, 0.55, 1.55}, {0, 0, 1}, {0, 1, -0.9}, kPipe);
    AddPipe(room, std::string(p.szName) + "_DischargeOut", {p.x + 0.36, 0.42, z}, {riser, 0.42, z}, kPipe,
            sw);
    AddPipe(room, std::string(p.szName) + "_Riser", {riser, 0.42, z}, {riser, 2.6, z}, kPipe, sw);
    AddValve(room, p.szDischarge, {riser, 1.25, z}, {0, 1, 0}, {0, 0.3, -1}, kPipe);
    AddPipe(room, std::string(p.szName) + "_GaugeStalk", {riser, 1.95, z}, {riser, 1.95, z - 0.16}, 0.012,
            Materials::Steel());
    AddGauge(room, p.szGauge, "Dial_Pressure6.dds", {riser, 1.95, z - 0.2}, {0, 0.15, -1}, 0.1);
    AddZoomBox(room, p.szBox, {p.x - 0.45, 0, z - 0.45}, {p.x + 0.45, 1.9, z + 0.45});
  }
  AddPipe(room, "SW_Pipe_DischargeHeader", {0.25, 2.6, 2.6}, {2.25, 2.6, 2.6}, kPipe * 1.2, sw);
  AddPipe(room, "SW_Pipe_ToCoolers", {2.25, 2.6, 2.6}, {2.25, 2.6, 6.0}, kPipe * 1.2, sw);

  // The starter panel on the wall beside the door: the line pressure gauge, and per pump its
  // running lamp with its start and stop push-buttons. It stands far enough towards the ship's
  // side that the overview's line of sight to its buttons passes beside pump 1's zoom box.
  const double xPanel = -2.8, zFront = 5.6;
  SFrame& panel =
      AddPanelCabinet(room, "StarterPanel", {xPanel - 1.0, 0.6, zFront}, {xPanel + 1.0, 2.0, 6.0}, 0.58);
  AddPlate(panel, "StarterPanel_Title", "Plate_StarterPanel.dds", xPanel - 0.9, 1.86, xPanel + 0.9, 1.97,
           zFront - 0.004);
  AddGauge(room, "G_SW_PUMP_PT_NEEDLE", "Dial_LinePressure.dds", {xPanel, 1.52, zFront - 0.01}, {0, 0, -1},
           0.14);
  struct SColumn {
    const char *szLamp, *szStart, *szStop, *szPlate;
    double x;
  };
  for (const SColumn& c :
       {SColumn{"L_PP1_RUN", "PB_PP1_START", "PB_PP1_STOP", "Plate_Starter1.dds", xPanel - 0.6},
        SColumn{"L_PP2_RUN", "PB_PP2_START", "PB_PP2_STOP", "Plate_Starter2.dds", xPanel + 0.6}}) {
    AddPlate(panel, std::string(c.szLamp) + "_Plate", c.szPlate, c.x - 0.28, 1.2, c.x + 0.28, 1.34,
             zFront - 0.004);
    AddLamp(panel, c.szLamp, "LampGreen.dds", c.x, 1.07, zFront - 0.005, 0.05);
    AddPushButton(panel, c.szStart, "ButtonStart.dds", c.x - 0.13, 0.84, zFront - 0.005, 0.06);
    AddPushButton(panel, c.szStop, "ButtonStop.dds", c.x + 0.13, 0.84, zFront - 0.005, 0.06);
  }

  // The door to the central cooler room, with its sign.
  AddDoor(room, "PumpRoom_Door", "DoorToCoolerRoom.dds", {3.6, 0, 6.0}, -1);
  AddPlate(room, "PumpRoom_DoorSign", "Plate_ToCoolerRoom.dds", 3.05, 2.3, 4.15, 2.6, 5.99);
  AddZoomBox(room, "Door_box01", {3.0, 0, 5.8}, {4.2, 2.2, 6.0});

  AddConsole(room);
  return frames;
}

std::vector<std::unique_ptr<SFrame>> BuildCoolerRoom() {
  std::vector<std::unique_ptr<SFrame>> frames;
  frames.push_back(std::make_unique<SFrame>("SW_CoolerRoom"));
  SFrame& room = *frames.back();
  AddShell(room, "CoolerRoom", 6, 16);
  const SMaterial sw = Materials::SeaWaterPipe(), fw = Materials::FreshWaterPipe();

  // Supply from the pumps: through the wall, then a header above the coolers.
  AddPipe(room, "SW_Pipe_FromPumps", {2.25, 2.6, 6.0}, {2.25, 2.6, 9.0}, kPipe * 1.2, sw);
  AddPipe(room, "SW_Pipe_CoolerSupply", {2.25, 2.6, 9.0}, {-1.65, 2.6, 9.0}, kPipe * 1.2, sw);
  // Outlet header along the floor to the overboard line.
  AddPipe(room, "SW_Pipe_CoolerReturn", {-1.65, 0.45, 9.4}, {3.6, 0.45, 9.4}, kPipe * 1.2, sw);
  AddPipe(room, "SW_Pipe_Overboard", {3.6, 0.45, 9.4}, {3.6, 0.45, 16.0}, kPipe * 1.2, sw);

  struct SCooler {
    const char *szName, *szPlate, *szInlet, *szOutlet, *szGauge;
    double x;
  };
  for (const SCooler& c :
       {SCooler{"CentralCooler1", "Plate_Cooler1.dds", "V_SW_21", "V_SW_22", "G_COOL1_SPRES_NEEDLE", -1.4},
        SCooler{"CentralCooler2", "Plate_Cooler2.dds", "V_SW_17", "V_SW_18", "G_COOL2_SPRES_NEEDLE", 1.0}}) {
    SFrame& cooler = room.AddChild(c.szName, SMatrix::Translation({c.x, 0, 10.0}));
    CMesh& plates =
        cooler.AddMesh(std::string(c.szName) + "_FramePlates", Materials::Painted(0.3, 0.45, 0.62, 16, 0.2));
    AddBox(plates, {-0.46, 0.12, 0}, {0.46, 1.98, 0.14});     // frame plate (front)
    AddBox(plates, {-0.46, 0.12, 1.22}, {0.46, 1.98, 1.34});  // pressure plate
    AddBox(plates, {-0.1, 0.12, 2.05}, {0.1, 2.1, 2.2});      // support column
    CMesh& pack =
        cooler.AddMesh(std::string(c.szName) + "_PlatePack", Materials::Textured("PlatePack.dds", 30, 0.4));
    AddBox(pack, {-0.4, 0.24, 0.14}, {0.4, 1.86, 1.22});
    CMesh& bars = cooler.AddMesh(std::string(c.szName) + "_Bars", Materials::Steel());
    AddBox(bars, {-0.07, 1.98, 0}, {0.07, 2.1, 2.2});
    AddBox(bars, {-0.05, 0.12, 0}, {0.05, 0.22, 2.2});
    AddPlate(cooler, std::string(c.szName) + "_NamePlate", c.szPlate, -0.3, 1.0, 0.3, 1.2, -0.002);
    // Nozzles: sea water on the left (inlet top, outlet bottom), fresh water on the right.
    const double xs = c.x - 0.25, xf = c.x + 0.25;
    AddPipe(room, std::string(c.szName) + "_SW_InletDrop", {xs, 2.6, 9.0}, {xs, 1.7, 9.0}, kPipe, sw);
    AddPipe(room, std::string(c.szName) + "_SW_Inlet", {xs, 1.7, 9.0}, {xs, 1.7, 10.0}, kPipe, sw);
    AddValve(room, c.szInlet, {xs, 2.2, 9.0}, {0, 1, 0}, {0.35, 0.2, -1}, kPipe);
    // The inlet pressure gauge sits on the drop below the valve, in front of it: seen from above,
    // the valve and its hand-wheel stay clear of the dial.
    AddPipe(room, std::string(c.szName) + "_GaugeStalk", {xs, 1.85, 9.0}, {xs, 1.85, 8.88}, 0.012,
            Materials::Steel());
    AddGauge(room, c.szGauge, "Dial_Pressure4.dds", {xs, 1.85, 8.85}, {0.3, 0.15, -1}, 0.085);
    AddPipe(room, std::string(c.szName) + "_SW_Outlet", {xs, 0.45, 10.0}, {xs, 0.45, 9.4}, kPipe, sw);
    AddValve(room, c.szOutlet, {xs, 0.45, 9.72}, {0, 0, 1}, {0.3, 1, -0.8}, kPipe);
    AddPipe(room, std::string(c.szName) + "_FW_Inlet", {xf, 1.7, 10.0}, {xf, 1.7, 9.6}, kPipe * 0.9, fw);
    AddPipe(room, std::string(c.szName) + "_FW_InletRiser", {xf, 1.7, 9.6}, {xf, kHeight, 9.6}, kPipe * 0.9,
            fw);
    AddPipe(room, std::string(c.szName) + "_FW_Outlet", {xf, 0.45, 10.0}, {xf, 0.45, 9.75}, kPipe * 0.9, fw);
    // The fresh-water outlet goes down through the deck, so that no pipe runs across the name plate.
    AddPipe(room, std::string(c.szName) + "_FW_OutletDrop", {xf, 0.45, 9.75}, {xf, 0, 9.75}, kPipe * 0.9, fw);
  }
  AddZoomBox(room, "Coolers_box01", {-1.9, 0.1, 9.97}, {1.5, 2.12, 12.25});

  // The overboard valve and the hull fitting at the ship's side.
  AddValve(room, "V_SW_29", {3.6, 0.45, 12.6}, {0, 0, 1}, {-0.35, 1, -0.8}, kPipe * 1.2);
  CMesh& hull = room.AddMesh("SW_Overboard_Fitting", Materials::CastIron());
  AddBox(hull, {3.25, 0.1, 15.8}, {3.95, 0.8, 16.0});
  AddPlate(room, "SW_Overboard_Plate", "Plate_Overboard.dds", 3.2, 0.95, 4.0, 1.2, 15.98);
  AddZoomBox(room, "Overboard_box01", {3.1, 0.05, 15.2}, {4.1, 1.3, 16.0});

  // The cooler panel: the sea water's temperature after the coolers, the line pressure after
  // them, the fresh water's temperature after the three-way valve, and the common alarm lamp.
  const double xp = 2.4;  // the panel's centre
  SFrame& panel = AddPanelCabinet(room, "CoolerPanel", {xp - 0.6, 0.9, 11.0}, {xp + 0.6, 1.9, 11.3}, 0);
  CMesh& stand = room.AddMesh("CoolerPanel_Stand_WALL", Materials::Steel());
  AddBox(stand, {xp - 0.1, 0, 11.1}, {xp + 0.1, 0.9, 11.25});
  const double zFront = 11.0;
  AddPlate(panel, "CoolerPanel_Title", "Plate_CoolerPanel.dds", xp - 0.55, 1.77, xp + 0.3, 1.87,
           zFront - 0.004);
  AddLamp(panel, "L_COMMON_ALARM", "LampRed.dds", xp + 0.46, 1.8, zFront - 0.005, 0.045);
  AddGauge(room, "G_SW_COOLER_TT_NEEDLE", "Dial_SeaWaterTemperature.dds", {xp - 0.37, 1.42, zFront - 0.01},
           {0, 0, -1}, 0.12);
  AddGauge(room, "G_SW_OVER_PT_NEEDLE", "Dial_OutletPressure.dds", {xp, 1.42, zFront - 0.01}, {0, 0, -1},
           0.12);
  AddGauge(room, "G_FW_3WAY_TT_NEEDLE", "Dial_FreshWaterTemperature.dds", {xp + 0.37, 1.42, zFront - 0.01},
           {0, 0, -1}, 0.12);

  // The door back to the pump room, seen from this side (the right button leads there).
  AddDoor(room, "CoolerRoom_Door", "DoorToPumpRoom.dds", {3.6, 0, 6.0}, 1);
  return frames;
}

std::vector<SGaugeDial> SceneDials() {
  return {{"Dial_Pressure6.dds", 0, 6, 1, 5, "bar", "PUMP DISCHARGE", 5},
          {"Dial_LinePressure.dds", 0, 6, 1, 5, "bar", "SW PUMP OUTLET PRESSURE", 5},
          {"Dial_Pressure4.dds", 0, 4, 1, 5, "bar", "COOLER SW INLET", 10},
          {"Dial_OutletPressure.dds", 0, 4, 1, 5, "bar", "SW AFTER COOLERS", 10},
          {"Dial_SeaWaterTemperature.dds", 0, 100, 20, 4, "°C", "SW OUTLET TEMP.", 200},
          {"Dial_FreshWaterTemperature.dds", 0, 100, 20, 4, "°C", "FW TEMP. AFTER 3-WAY V.", 80}};
}

std::vector<SNamePlate> ScenePlates() {
  return {{"Plate_SeaChest1.dds", {"SEA CHEST No.1"}, 256, 64, false},
          {"Plate_SeaChest2.dds", {"SEA CHEST No.2"}, 256, 64, false},
          {"Plate_Pump1.dds", {"SW PUMP No.1", "300 m3/h  37 kW"}, 256, 128, false},
          {"Plate_Pump2.dds", {"SW PUMP No.2", "300 m3/h  37 kW"}, 256, 128, false},
          {"Plate_StarterPanel.dds", {"SW PUMP STARTER PANEL"}, 512, 64, false},
          {"Plate_Starter1.dds", {"SW PUMP No.1", "RUN   START   STOP"}, 256, 64, false},
          {"Plate_Starter2.dds", {"SW PUMP No.2", "RUN   START   STOP"}, 256, 64, false},
          {"Plate_ToCoolerRoom.dds", {"CENTRAL COOLER ROOM  >"}, 512, 128, true},
          {"Plate_Cooler1.dds", {"CENTRAL COOLER No.1", "SW / FW"}, 256, 128, false},
          {"Plate_Cooler2.dds", {"CENTRAL COOLER No.2", "SW / FW"}, 256, 128, false},
          {"Plate_Overboard.dds", {"SW OVERBOARD"}, 256, 64, true},
          {"Plate_CoolerPanel.dds", {"COOLER PANEL"}, 256, 64, false}};
}
