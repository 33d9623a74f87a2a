// Files named the Windows way are found: backslashes and components of the wrong case.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Windows.h"
#include "tests/support/TestSupport.h"

TEST(PathResolution, FindsBackslashedWrongCaseNames) {
  std::string dir = MakeTempDir();
  std::filesystem::create_directories(dir + "/GFX_Common/Sub");
  std::ofstream(dir + "/GFX_Common/Sub/Palette.dds") << "x";
  std::ofstream(dir + "/GFX_Common/\xc3\x96lk\xc3\xbchler.dds") << "x";  // UTF-8 on disk
  struct Row {
    std::string sAsked, sExpected;
  } rows[] = {
      {dir + "\\GFX_Common\\Sub\\Palette.dds", dir + "/GFX_Common/Sub/Palette.dds"},
      {dir + "\\gfx_common\\SUB\\palette.DDS", dir + "/GFX_Common/Sub/Palette.dds"},
      {dir + "/gfx_common/sub", dir + "/GFX_Common/Sub"},
      {dir + "\\missing\\Palette.dds", dir + "/missing/Palette.dds"},
      // A Windows-1252 name from a configuration text finds the UTF-8 file.
      {dir + "\\GFX_Common\\\xd6lk\xfchler.dds", dir + "/GFX_Common/\xc3\x96lk\xc3\xbchler.dds"},
  };
  for (const Row& row : rows) EXPECT_EQ(PlatformResolvePath(row.sAsked), row.sExpected) << row.sAsked;
}

TEST(TextConversion, Cp1252RoundTripsThroughUtf8) {
  const std::string cp1252 =
      "\x80 \xe4\xf6\xfc \xb0"
      "C \x96";
  const std::string utf8 = PlatformCp1252ToUtf8(cp1252);
  EXPECT_EQ(utf8,
            "\xe2\x82\xac \xc3\xa4\xc3\xb6\xc3\xbc \xc2\xb0"
            "C \xe2\x80\x93");
  EXPECT_EQ(PlatformUtf8ToCp1252(utf8), cp1252);
  EXPECT_EQ(PlatformUtf8ToCp1252("\xe2\x86\x92"), "?");  // an arrow has no Windows-1252 form
}
