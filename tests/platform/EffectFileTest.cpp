// Tests of the effect file's parameters: the uniform declarations of its programs, long texts read
// without deep recursion, and arrays too long to hold.
#include "d3dx-core/EffectFile.h"

#include <gtest/gtest.h>

#include <string>

using namespace TolvekPlatform;

namespace {

// A file with one technique whose programs carry sDeclarations.
std::string EffectWith(const std::string& sDeclarations) {
  // Puts the declarations in the @common section, followed by one vertex program, one fragment
  // program and a technique whose single pass names both.
  return "@common\n" + sDeclarations +
         "\n@vertex V\nvoid main() {}\n@fragment F\nvoid main() {}\n@technique T\n@pass P vertex=V "
         "fragment=F\n";
}

}  // namespace

TEST(EffectFile, ParametersAreTheUniformDeclarationsInTheirOrder) {
  SEffectFile file;
  std::string sError;
  // Of these lines, only three declarations are expected to count. Extra blanks and a tab are
  // accepted, "xuniform" is not the keyword, a declaration with no name or a non-numeric size is
  // skipped, and the second g_mWorld on the last line is not added again.
  ASSERT_TRUE(ParseEffectFile(EffectWith("uniform mat4 g_mWorld;\n"
                                         "uniform  vec4\tg_aLights [ 8 ] ;\n"
                                         "xuniform float g_fNot;\n"
                                         "uniform float;\n"
                                         "uniform float g_fBad[n];\n"
                                         "uniform sampler2D g_Texture;uniform mat4 g_mWorld;\n"),
                              file, sError))
      << sError;
  ASSERT_EQ(file.aParameters.size(), 3u);
  EXPECT_EQ(file.aParameters[0].sName, "g_mWorld");
  EXPECT_EQ(file.aParameters[0].sType, "mat4");
  // A declaration without brackets counts as an array of 1.
  EXPECT_EQ(file.aParameters[0].nArray, 1);
  EXPECT_EQ(file.aParameters[1].sName, "g_aLights");
  EXPECT_EQ(file.aParameters[1].sType, "vec4");
  EXPECT_EQ(file.aParameters[1].nArray, 8);
  EXPECT_EQ(file.aParameters[2].sName, "g_Texture");
}

TEST(EffectFile, LongNamesAndBlanksAreReadWithoutDeepRecursion) {
  // Three texts of about two million characters each: a long name, a long run of blanks between
  // keyword and type, and a long type followed by blanks with no name. Each must parse
  // successfully.
  const std::string sLongName(2000000, 'a');
  const std::string sBlanks(2000000, ' ');
  for (const std::string& sText : {"uniform float " + sLongName + ";", "uniform" + sBlanks + "float x;",
                                   "uniform " + sLongName + sBlanks}) {
    SEffectFile file;
    std::string sError;
    EXPECT_TRUE(ParseEffectFile(EffectWith(sText), file, sError)) << sError;
  }
}

TEST(EffectFile, AnArrayTooLongToHoldIsRefusedWithItsName) {
  SEffectFile file;
  std::string sError;
  // The 20-digit count cannot be held, and the error names the parameter and the 65536 limit.
  EXPECT_FALSE(ParseEffectFile(EffectWith("uniform mat4 g_aBones[99999999999999999999];"), file, sError));
  EXPECT_EQ(sError, "parameter 'g_aBones' is an array of more than 65536 elements");
}
