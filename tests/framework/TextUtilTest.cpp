// Bounded copies, fixed-buffer formatting and Win32 error codes as HRESULT.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "framework/TextUtil.h"

// The count includes the terminator: 8 holds "Config." and its terminator. A cut copy still
// returns S_OK. A count of 1 leaves "". A count of 0 or a null pointer gives E_INVALIDARG.
TEST(TextUtil, CopyStringCchCutsAndAlwaysTerminates) {
  char sz[8];
  // Filling with 'x' exposes a missing terminator.
  std::memset(sz, 'x', sizeof(sz));
  EXPECT_EQ(CopyStringCch(sz, "Config", 8), S_OK);
  EXPECT_STREQ(sz, "Config");
  EXPECT_EQ(CopyStringCch(sz, "Config.sci", 8), S_OK);
  EXPECT_STREQ(sz, "Config.");
  EXPECT_EQ(CopyStringCch(sz, "abc", 1), S_OK);
  EXPECT_STREQ(sz, "");
  EXPECT_EQ(CopyStringCch(sz, "abc", 0), E_INVALIDARG);
  EXPECT_EQ(CopyStringCch(nullptr, "abc", 8), E_INVALIDARG);
  EXPECT_EQ(CopyStringCch(sz, nullptr, 8), E_INVALIDARG);
}

// The array size comes from the type. cAfter sits right after the array to catch a write one byte
// too far.
TEST(TextUtil, CopyStringFillsItsWholeArrayAndNoMore) {
  struct {
    char sz[8];
    char cAfter;
  } buffer;
  buffer.cAfter = 'x';
  CopyString(buffer.sz, "Config");
  EXPECT_STREQ(buffer.sz, "Config");
  CopyString(buffer.sz, "Config.sci");
  EXPECT_STREQ(buffer.sz, "Config.");
  EXPECT_EQ(buffer.cAfter, 'x');
  // A null source leaves an empty string.
  CopyString(buffer.sz, nullptr);
  EXPECT_STREQ(buffer.sz, "");
}

TEST(TextUtil, FormattingIntoFixedBuffersCutsToTheirSize) {
  const std::string sLong(300, 'a');
  struct Row {
    void (*format)(char*, const char*, ...);
    size_t cch;
  } rows[] = {{FormatString200, 200}, {FormatString100, 100}, {FormatString90, 90}, {FormatString50, 50}};
  for (const Row& row : rows) {
    char sz[301];
    std::memset(sz, 'x', sizeof(sz));
    row.format(sz, "%s", sLong.c_str());
    // 300 characters are cut to cch - 1, e.g. 199 for FormatString200. The byte at index cch, past
    // the buffer, must still be 'x'.
    EXPECT_EQ(std::strlen(sz), row.cch - 1);
    EXPECT_EQ(sz[row.cch], 'x') << "written past the buffer of " << row.cch;
    row.format(sz, "Room %d of %s", 7, "ENGINE");
    EXPECT_STREQ(sz, "Room 7 of ENGINE");
  }
  char sz[300];
  // StrCopy256 keeps 255 characters and the terminator.
  StrCopy256(sz, sLong.c_str());
  EXPECT_EQ(std::strlen(sz), 255u);
  StrCopy256(sz, nullptr);
  EXPECT_STREQ(sz, "");
}

TEST(TextUtil, HResultFromWin32MapsPositiveCodes) {
  // Positive codes keep their low 16 bits under the 0x8007 prefix, so 0x12345 becomes 0x80072345.
  // Zero and negative values pass through unchanged.
  EXPECT_EQ(HResultFromWin32(2), static_cast<HRESULT>(0x80070002));
  EXPECT_EQ(HResultFromWin32(0x12345), static_cast<HRESULT>(0x80072345));
  EXPECT_EQ(HResultFromWin32(0), 0);
  EXPECT_EQ(HResultFromWin32(-5), -5);
}
