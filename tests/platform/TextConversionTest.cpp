// Wide texts to and from UTF-8, UTF-16 and Windows-1252 texts widened byte by byte.
#include <gtest/gtest.h>

#include "platform/PathResolution.h"
#include "platform/TextConversion.h"
#include "platform/PlatformTestHooks.h"

TEST(TextConversion, WideAndUtf8RoundTripEveryEncodedLength) {
  // One, two, three and four UTF-8 bytes: 'A', o-umlaut, euro sign, a musical symbol.
  const std::wstring wide = L"A\u00f6\u20ac\U0001D11E";
  const std::string utf8 = "A\xc3\xb6\xe2\x82\xac\xf0\x9d\x84\x9e";
  EXPECT_EQ(PlatformWideToUtf8(wide.c_str()), utf8);
  EXPECT_EQ(PlatformUtf8ToWide(utf8.c_str()), wide);
  EXPECT_EQ(PlatformWideToUtf8(nullptr), "");
  EXPECT_EQ(PlatformUtf8ToWide(nullptr), L"");
}

TEST(TextConversion, TextsWithoutAFormBecomeTheReplacementCharacter) {
  const wchar_t badWide[] = {L'a', static_cast<wchar_t>(0xD800), static_cast<wchar_t>(0x110000), L'b', 0};
  EXPECT_EQ(PlatformWideToUtf8(badWide),
            "a\xef\xbf\xbd\xef\xbf\xbd"
            "b");
  // A stray continuation byte, and a lead byte cut short by the end of the text.
  EXPECT_EQ(PlatformUtf8ToWide("a\x80"
                               "b\xc3"),
            L"a\ufffdb\ufffd");
}

TEST(TextConversion, Utf16PairsJoinAndLoneSurrogatesStay) {
  const std::u16string utf16 = {u'A', 0xD834, 0xDD1E, 0xDC00, u'z'};
  const std::wstring wide = PlatformUtf16ToWide(utf16);
  ASSERT_EQ(wide.size(), 4u);
  EXPECT_EQ(wide[0], L'A');
  EXPECT_EQ(static_cast<uint32_t>(wide[1]), 0x1D11Eu);
  EXPECT_EQ(static_cast<uint32_t>(wide[2]), 0xDC00u);
  EXPECT_EQ(wide[3], L'z');
}

TEST(TextConversion, Cp1252WidensOneCharacterPerByte) {
  // The euro sign's byte, a byte Windows-1252 leaves undefined, a zero byte and a Latin-1 letter.
  const std::string cp1252("\x80\x81\0\xe4", 4);
  const std::wstring wide = PlatformCp1252ToWide(cp1252);
  ASSERT_EQ(wide.size(), 4u);
  EXPECT_EQ(wide, std::wstring(L"\u20ac\u0081") + L'\0' + L"\u00e4");
}
