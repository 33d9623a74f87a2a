// The run folder holds the five deliverables and the platform library, and the libraries load.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Windows.h"
#include "tests/support/TestSupport.h"

TEST(RunFolder, HoldsTheDeliverablesAndThePlatformLibrary) {
  const std::string run = TestRunDir();
  EXPECT_TRUE(std::filesystem::is_regular_file(run + "/Tolvek3D_KRV"));
  for (const char* library : {"TolvekPlatform.so", "Halcora_2D.so", "Halcora_3D_SMD_KRV.smd",
                              "QtZirComponents.so", "Auravel_DLL.so"}) {
    ASSERT_TRUE(std::filesystem::is_regular_file(run + "/" + library)) << library;
    HMODULE h = LoadLibraryA((run + "/" + library).c_str());
    EXPECT_NE(h, nullptr) << library << " error " << GetLastError();
    if (h) FreeLibrary(h);
  }
}
