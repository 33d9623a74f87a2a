// The run folder holds the five deliverables and the platform library, and the libraries load.
#include <gtest/gtest.h>

#include <link.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Windows.h"
#include "tests/support/TestSupport.h"

TEST(RunFolder, HoldsTheDeliverablesAndThePlatformLibrary) {
  const std::string run = TestRunDir();
  EXPECT_TRUE(std::filesystem::is_regular_file(run + "/Tolvek3D_KRV"));
  // The test runs on the layer's test variant, which bears the platform library's name: the
  // libraries below load against it, and loading the run folder's copy by its path would put a
  // second layer into the process.
  EXPECT_TRUE(std::filesystem::is_regular_file(run + "/TolvekPlatform.so"));
  std::vector<HMODULE> loaded;
  for (const char* library :
       {"Halcora_2D.so", "Halcora_3D_SMD_KRV.smd", "QtZirComponents.so", "Auravel_DLL.so"}) {
    ASSERT_TRUE(std::filesystem::is_regular_file(run + "/" + library)) << library;
    HMODULE h = LoadLibraryA((run + "/" + library).c_str());
    EXPECT_NE(h, nullptr) << library << " error " << GetLastError();
    if (h) loaded.push_back(h);
  }
  // The deliverables share the one platform layer of the process.
  std::vector<std::string> platforms;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        const std::string name = info->dlpi_name ? info->dlpi_name : "";
        if (std::filesystem::path(name).filename() == "TolvekPlatform.so")
          static_cast<std::vector<std::string>*>(data)->push_back(name);
        return 0;
      },
      &platforms);
  ASSERT_EQ(platforms.size(), 1u);
  EXPECT_NE(platforms[0].find("platform-test-variant"), std::string::npos) << platforms[0];
  for (HMODULE h : loaded) FreeLibrary(h);
}
