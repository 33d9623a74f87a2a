// CMyD3DApplication: the command line, the information file and the single-instance question.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <QBuffer>
#include <QImage>

#include "platform/D3D9Texture.h"
#include "platform/PlatformTestHooks.h"
#include "host/HostApplication.h"
#include "tests/support/FileWriteFailures.h"
#include "tests/support/ResourceLibraryWriter.h"
#include "HostTestSupport.h"

namespace {

const char kHostInfo[] = "Tolvek3D - Info.txt";

class ApplicationTest : public CHostTest {
 protected:
  void SetUp() override {
    CHostTest::SetUp();
    WriteFile("Config.sci", "SimulatorConfig_Section\n{\n iCOMx 1\n}\n");
    WriteFile("Station2.sci", "SimulatorConfig_Section\n{\n iCOMx 2\n sWindowTitle \"Station 2\"\n}\n");
  }
};

}  // namespace

TEST_F(ApplicationTest, CommandLineNamesTheConfigurationAndAsksForTheInformationFile) {
  struct Row {
    const char* szCommandLine;
    int iCOMx;
    bool bInfo;
  } rows[] = {
      {"/opt/tolvek/Tolvek3D_KRV", 1, false},
      {"/opt/tolvek/Tolvek3D_KRV -sci Station2.sci", 2, false},
      {"/opt/tolvek/Tolvek3D_KRV /sci Station2.sci -info", 2, true},
      {"/opt/tolvek/Tolvek3D_KRV -sci", 1, false},
      {"/opt/tolvek/Tolvek3D_KRV -sci ", 1, false},
      {"/opt/tolvek/Tolvek3D_KRV /info", 1, true},
      // A substring search: the switch inside a longer word counts.
      {"/opt/tolvek/Tolvek3D_KRV -sci Station2.sci -information", 2, true},
      // The program's own path is not searched.
      {"/opt/x-info/sci/Tolvek3D_KRV", 1, false},
  };
  for (const Row& row : rows) {
    std::remove(kHostInfo);
    PlatformSetCommandLine(row.szCommandLine);
    CMyD3DApplication app;
    EXPECT_EQ(app.m_HostConfig.iCOMx, row.iCOMx) << row.szCommandLine;
    app.m_HostConfig.bPlaySounds = false;  // no sound library in the test's folder
    EXPECT_EQ(app.InitApplication(), S_OK);
    ASSERT_EQ(FileExists(kHostInfo), row.bInfo) << row.szCommandLine;
    if (row.bInfo) {
      EXPECT_EQ(ReadFile(kHostInfo), "Tolvek3D: v1.27\nRelease version\n\n");
    }
  }
  EXPECT_TRUE(TakeRecordedBoxes().empty());
}

// The window's end no longer reaches the host once Direct3D is released, so the shut-down lets go
// of the controllers; a start that failed before any shut-down leaves them to the application's end.
TEST_F(ApplicationTest, TheControllersAreLetGoAtTheShutDownOrWhenAStartEndsWithoutOne) {
  PlatformSetCommandLine("/opt/tolvek/Tolvek3D_KRV");
  {
    CMyD3DApplication app;
    app.m_HostConfig.bPlaySounds = false;
    ASSERT_EQ(app.InitApplication(), S_OK);
    ASSERT_NE(g_pDI, nullptr);
    EXPECT_EQ(app.ShutdownApplication(), S_OK);
    EXPECT_EQ(g_pDI, nullptr);
  }
  {
    CMyD3DApplication app;
    app.m_HostConfig.bPlaySounds = false;
    ASSERT_EQ(app.InitApplication(), S_OK);
    ASSERT_NE(g_pDI, nullptr);
  }
  EXPECT_EQ(g_pDI, nullptr);
}

TEST_F(ApplicationTest, AnInformationFileThatCannotBeWrittenKeepsThePreviousOneAndSaysSo) {
  WriteFile(kHostInfo, "Tolvek3D: v1.26\n");
  const std::string sLog = MakeTempDir() + "/debug.log";
  setenv("TOLVEK_DEBUG_LOG", sLog.c_str(), 1);
  PlatformSetCommandLine("/opt/tolvek/Tolvek3D_KRV -info");
  {
    CMyD3DApplication app;
    app.m_HostConfig.bPlaySounds = false;  // no sound library in the test's folder
    CReadOnlyFolder readOnly(m_sDir);
    EXPECT_EQ(app.InitApplication(), S_OK);
  }
  unsetenv("TOLVEK_DEBUG_LOG");
  EXPECT_EQ(ReadFile(kHostInfo), "Tolvek3D: v1.26\n");
  std::ifstream log(sLog);
  const std::string sText((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(sText.find("\"Tolvek3D - Info.txt\" cannot be written (Permission denied); it is skipped."),
            std::string::npos)
      << sText;
  EXPECT_TRUE(TakeRecordedBoxes().empty());
}

// Help mode (the hints on the objects under the cursor) starts as the configuration says; on
// by default.
TEST_F(ApplicationTest, HelpModeStartsAsConfigured) {
  const struct {
    const char* szKey;
    bool bHelp;
  } rows[] = {{"", true}, {" bHelpEnabledOnStartup 1\n", true}, {" bHelpEnabledOnStartup 0\n", false}};
  for (const auto& row : rows) {
    WriteFile("Config.sci", std::string("SimulatorConfig_Section\n{\n") + row.szKey + "}\n");
    CMyD3DApplication app;
    EXPECT_EQ(app.m_bHelpEnabled, row.bHelp) << row.szKey;
  }
  EXPECT_TRUE(TakeRecordedBoxes().empty());
}

TEST_F(ApplicationTest, SecondInstanceOfATitleAsksAndGoesOnWithOK) {
  CMyD3DApplication first;
  EXPECT_TRUE(TakeRecordedBoxes().empty());
  {
    CMyD3DApplication second;
    std::vector<SRecordedMessageBox> boxes = TakeRecordedBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].sCaption, "Information");
    EXPECT_EQ(boxes[0].sText,
              "One instance of the application is already running.\n"
              "Press OK button to continue, or Cancle to close the application.");
    EXPECT_EQ(boxes[0].uType, static_cast<UINT>(MB_OKCANCEL));
    EXPECT_EQ(boxes[0].iAnswer, IDOK);
  }
  // Another window title is another application.
  PlatformSetCommandLine("/opt/tolvek/Tolvek3D_KRV -sci Station2.sci");
  { CMyD3DApplication other; }
  EXPECT_TRUE(TakeRecordedBoxes().empty());
}

TEST_F(ApplicationTest, InstanceStartedAfterTheFirstEndedIsNotAsked) {
  { CMyD3DApplication first; }
  CMyD3DApplication next;
  EXPECT_TRUE(TakeRecordedBoxes().empty());
}

TEST(SingleInstance, CancelAtTheQuestionEndsTheProgramWithCode0) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The program ends at once, leaving its folder behind: it lies in the test's runtime folder,
  // which goes when the test does.
  const char* szRuntime = std::getenv("TOLVEK_TEST_RUNTIME_DIR");
  ASSERT_NE(szRuntime, nullptr);
  EXPECT_EXIT(
      {
        const std::string sDir = std::string(szRuntime) + "/cancel-" + std::to_string(getpid());
        std::filesystem::create_directories(sDir);
        CScopedCurrentDir cwd(sDir);
        std::ofstream("Config.sci") << "";
        PlatformSetMessageBoxAnswer(IDCANCEL);
        CMyD3DApplication first;
        CMyD3DApplication second;
        std::exit(3);
      },
      ::testing::ExitedWithCode(0), "");
}

namespace {

LRESULT CALLBACK PlainWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

}  // namespace

TEST_F(ApplicationTest, CommonTexturesComeFromTheFileTheSearchFinds) {
  QImage image(4, 2, QImage::Format_RGB32);
  image.fill(Qt::red);
  std::filesystem::create_directories(m_sDir + "/GFX");
  ASSERT_TRUE(image.save(QString::fromStdString(m_sDir + "/GFX/Flame.png")));
  // The resource library lists another picture under the name "Stream.png".
  QImage stream(8, 8, QImage::Format_RGB32);
  stream.fill(Qt::blue);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(stream.save(&buffer, "PNG"));
  CResourceLibraryWriter writer;
  writer.AddString(7, "Stream.png");
  writer.AddResource("DX3D_DDS", 7, std::string(png.constData(), static_cast<size_t>(png.size())));
  ASSERT_TRUE(writer.WriteFile(m_sDir + "/data.smr"));

  CMyD3DApplication app;
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = PlainWindowProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "Common texture test";
  RegisterClassExA(&wc);
  HWND hWnd = CreateWindowExA(0, wc.lpszClassName, "Device", 0, 0, 0, 64, 64, nullptr, nullptr, wc.hInstance,
                              nullptr);
  IDirect3D9* pD3D = Direct3DCreate9(D3D_SDK_VERSION);
  ASSERT_NE(pD3D, nullptr);
  D3DPRESENT_PARAMETERS params{};
  params.Windowed = TRUE;
  params.SwapEffect = D3DSWAPEFFECT_DISCARD;
  params.BackBufferFormat = D3DFMT_X8R8G8B8;
  params.hDeviceWindow = hWnd;
  IDirect3DDevice9* pDevice = nullptr;
  ASSERT_EQ(
      pD3D->CreateDevice(0, D3DDEVTYPE_HAL, hWnd, D3DCREATE_HARDWARE_VERTEXPROCESSING, &params, &pDevice),
      D3D_OK);

  IDirect3DTexture9* pTexture = nullptr;
  ASSERT_EQ(app.LoadCommonTexture(pDevice, "GFX\\Flame.png", &pTexture, "GFX"), S_OK);
  D3DSURFACE_DESC desc{};
  pTexture->GetLevelDesc(0, &desc);
  EXPECT_EQ(desc.Width, 4u);
  EXPECT_EQ(desc.Height, 2u);
  pTexture->Release();

  // In resource mode a listed file comes from the library.
  app.m_HostConfig.bGFXFromResource = true;
  ASSERT_EQ(app.LoadCommonTexture(pDevice, "Stream.png", &pTexture, "GFX"), S_OK);
  pTexture->GetLevelDesc(0, &desc);
  EXPECT_EQ(desc.Width, 8u);
  pTexture->Release();
  app.m_HostConfig.bGFXFromResource = false;

  // A file that is not there: the creating function's failure comes back.
  pTexture = nullptr;
  EXPECT_TRUE(FAILED(app.LoadCommonTexture(pDevice, "GFX\\Noise.dds", &pTexture, "GFX")));
  EXPECT_EQ(pTexture, nullptr);
  // A name the search cannot turn into a path.
  EXPECT_EQ(app.LoadCommonTexture(pDevice, std::string(300, 'x').c_str(), &pTexture, "GFX"), 2);
  TakeRecordedBoxes();

  D3DXVECTOR4 texel(0.0f, 0.5f, 0.0f, 0.0f);
  FillWhiteTexel(&texel, nullptr, nullptr, nullptr);
  EXPECT_EQ(texel.x + texel.y + texel.z + texel.w, 4.0f);

  pDevice->Release();
  pD3D->Release();
  DestroyWindow(hWnd);
}
