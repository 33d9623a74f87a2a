// Fuzz target of the modules' part of a host set-up (a ".ssi" file's "Simulator_Modules", and the
// instructor's set-up file, which is read alike): the input is the set-up file, loaded by the host's
// application object into the module of the sample installation over the sample's scene (its transform
// objects, UV objects and sprite buttons, with its meshes on the CPU) and the module's six read-outs; the
// frames after the load then step the module and move and light the objects as the loaded states say.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <boost/property_tree/ptree.hpp>

#include "host/HostApplication.h"
#include "host/CSimModuleHolder.h"
#include "scene/CXfileEntity.h"
#include "simmodule/CVostrel_Module.h"
#include "fuzz/FuzzSupport.h"

namespace {

CMyD3DApplication* g_pHostApp = nullptr;
CVostrel_Module* g_pModule = nullptr;
// The module's part as the sample scene starts: put back before every input.
boost::property_tree::ptree g_StartTree;
const char kModuleName[] = "Halcora_KRV";

// A 2D engine that holds states and takes every change the frames send it.
class CFuzzEngine : public CQtDataTable_Interface {
 public:
  int GetStatesCount() override { return 1; }
};
CFuzzEngine g_Engine;

// The frames after a load: the module's step (which settles the load), the scene's objects moved
// and lit, and the read-outs' texts.
void StepFrames() {
  for (float fSeconds : {0.033f, 0.033f, 0.5f, 5.0f}) {
    g_pHostApp->StepModules(fSeconds);
    D3DXMATRIX mWorld;
    D3DXMatrixIdentity(&mWorld);
    g_pHostApp->m_pMainEntity->Update(fSeconds, &mWorld, D3DXVECTOR3(0.0f, 1.7f, 0.0f));
    SReadoutText aTexts[VOSTREL_READOUT_COUNT];
    g_pModule->CollectReadoutTexts(10, 10, true, aTexts);
  }
  g_pHostApp->m_bSetupSettling = false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzStart();
  // The sample installation of the build: its configuration names the module and its scene.
  std::filesystem::current_path(TOLVEK_FUZZ_RUN_DIR);
  g_pHostApp = new CMyD3DApplication();
  CHostConfig& config = g_pHostApp->m_HostConfig;
  config.iMultiMonitorsMaxCount = 1;
  config.bMultiMonitor3D = false;
  config.bMultiMonitorsSet = false;
  // Textures are other readers' inputs; the meshes are read as they stand.
  config.bDoNotLoadTextures = true;
  config.bLoadUncompressedXFiles = true;
  config.bGFXFromResource = false;
  config.bPlaySounds = false;
  // No link to other stations.
  config.iIntegrationServerVar = 0;
  config.iXStationsNo = 0;
  g_pHostApp->CreateEntityAndCameras();
  g_pHostApp->PrepareEntityForDevices();
  g_pHostApp->LoadSceneDescriptions(true);
  g_pHostApp->EnterStartView();
  g_pHostApp->BindSceneFrames();
  g_pHostApp->FillModuleHostData();

  // The module as the plug-in creates it, in a holder without a plug-in library.
  g_SimModuleHolders.push_back(std::make_unique<CSimModuleHolder>(0, "Halcora", "", kModuleName, "", "", "",
                                                                  "", nullptr, 0, &g_SimModuleHostData));
  g_pModule = new CVostrel_Module(0, kModuleName, "Halcora_3D_SMD.smd", "Halcora", "", "", "", 0,
                                  &g_SimModuleHostData);
  g_pModule->m_pQDT = &g_Engine;
  g_SimModuleHolders.back()->m_pSimModule = g_pModule;
  g_pModule->Save(g_StartTree, kModuleName);
  std::filesystem::current_path(FuzzFolder());
  FuzzForgetBoxes();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  g_pModule->Load(g_StartTree, kModuleName);
  StepFrames();
  FuzzWriteFile("Input.ssi", pData, nSize);
  g_pHostApp->LoadSetup((FuzzFolder() + "/Input.ssi").c_str());
  StepFrames();
  FuzzForgetBoxes();
  return 0;
}
