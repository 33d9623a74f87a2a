// MakeSampleScene: builds the sample installation's rooms and writes their meshes (X files, text
// form) and textures (DDS) into the module folder given as its one argument, and the console
// screens' palette into GFX_Common beside that folder.
#include <QGuiApplication>

#include <cstdio>
#include <filesystem>
#include <string>

#include "SampleConsole.h"
#include "SampleRooms.h"
#include "SceneFiles.h"
#include "SceneTextures.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <module folder>\n", argv[0]);
    return 2;
  }
  QGuiApplication app(argc, argv);  // fonts for the dials and plates
  const std::string sFolder = argv[1];
  std::error_code error;
  std::filesystem::create_directories(sFolder, error);
  bool bOk = WriteFileIfChanged(
      sFolder + "/SW_PumpRoom.x",
      XFileText("The sea-water pump room of the sample installation, made by MakeSampleScene.",
                BuildPumpRoom()));
  bOk = WriteFileIfChanged(
            sFolder + "/SW_CoolerRoom.x",
            XFileText("The central cooler room of the sample installation, made by MakeSampleScene.",
                      BuildCoolerRoom())) &&
        bOk;
  bOk = WriteSceneTextures(sFolder, SceneDials(), ScenePlates()) && bOk;
  // The console screens' palette is common to every module: in the run folder, above the module's.
  const std::string sCommon = std::filesystem::path(sFolder).parent_path().string() + "/GFX_Common";
  bOk = WriteConsolePictures(sFolder, sCommon) && bOk;
  if (!bOk) {
    std::fprintf(stderr, "MakeSampleScene: could not write the scene into %s\n", sFolder.c_str());
    return 1;
  }
  return 0;
}
