// Picking test scene: an entity of a valve wheel, a lamp button and a zoom box in front of an orthographic
// view.
#include "PickSceneSupport.h"

#include <fstream>

#include "scene/CXfileEntity.h"
#include "scene/CMyTransformObjectContainter.h"
#include "scene/CMyUVObjectContainter.h"
#include "scene/CRoom.h"
#include "tests/support/D3DXTestMath.h"
#include "tests/support/EntityTestSupport.h"
#include "tests/support/SceneTestSupport.h"

void BuildPickScene(CMyD3DApplication& app, const std::string& sDir) {
  // The file is written as text with three frames, all at identity translation, so each square's
  // corner values place it directly in view space: the valve spans -0.5 to 0.5, the lamp -0.9 to
  // -0.5 and the box 0.6 to 0.9 on both axes.
  const std::string sPath = sDir + "/PickScene.x";
  std::ofstream(sPath, std::ios::binary) << WriteXFile(
      {XFrameWith("Valve_j", TranslationMatrix(0, 0, 0), XSquare("Valve_Wheel", -0.5f, -0.5f, 0.5f, 0.5f, 5)),
       XFrameWith("Lamp_j", TranslationMatrix(0, 0, 0), XSquare("Lamp", -0.9f, -0.9f, -0.5f, -0.5f, 5)),
       XFrameWith("Hatch", TranslationMatrix(0, 0, 0), XSquare("Hatch_box01", 0.6f, 0.6f, 0.9f, 0.9f, 2))},
      EXFileForm::Text);
  CXfileEntity* pEntity = new CXfileEntity(0);
  // No device is handed to the loader: all sixteen slots are null.
  IDirect3DDevice9* apDevices[16] = {};
  pEntity->LoadXFile(apDevices, sPath.c_str(), 0, 0, 0, 0, nullptr, nullptr, nullptr);
  app.m_pMainEntity = pEntity;
  // Room 0 and group 0 are current, so the scene's meshes count as being in the room the picks
  // look at.
  g_iCurrentRoom = 0;
  g_iCurrentRoomGroup = 0;

  STransformEntry valve;
  valve.sJointName = "Valve_j";
  valve.sClickable1 = "Valve_Wheel";
  valve.sOwnerModule = "ModA";
  AddEntry(*pEntity->m_pTransformObjects, valve);
  // The entry is added first and then bound against the loaded hierarchy's first root frame.
  pEntity->m_pTransformObjects->BindFrames(pEntity->m_apFrameRoot[0], 0);
  CMyUVObjectContainter& uv = *pEntity->m_pUVObjects;
  uv.SetMonitorLayout(true, 1);
  uv.SetRootFrames(pEntity->m_apFrameRoot);
  uv.Add("Lamp", MUVO_TYPE_LAMPBUTTON, MUVO_STATE_OFF, false, 0, 64, 0, 0, 1.0f, 1024, true, "ModA", false,
         false, 0);
  pEntity->Update(0.0f, nullptr, D3DXVECTOR3(0, 0, 0));

  // A 2 x 2 orthographic box with an identity view maps x and y from -1 to 1 onto the 100 x 100
  // viewport, so lamp pixel (20, 80) sees (-0.6, -0.6), inside its square.
  app.m_amProjection[0] = OrthoProjection(2, 2, 0.1f, 100);
  D3DXMatrixIdentity(&app.m_amView[0]);
  app.m_PickSnapshot.viewport = {0, 0, 100, 100, 0.0f, 1.0f};
}
