// Text crossing to and from Java strings.
#include <gtest/gtest.h>

#include "engine/host/Utf16.h"

using namespace eng;

TEST(Utf16, RoundTripsWellFormedText) {
  for (const std::string& s : {std::string(""), std::string("AndroidObj"), std::string("此委托没有数据"),
                              std::string("a\xF0\x9F\x9A\x81z"),  // outside the basic plane: a surrogate pair
                              std::string("nul\0inside", 10)}) {
    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(s)), s);
  }
  EXPECT_EQ(Utf8ToUtf16("\xF0\x9F\x9A\x81"), (std::u16string{0xD83D, 0xDE81}));
}

TEST(Utf16, MalformedInputBecomesReplacementCharacters) {
  struct Case {
    std::string in;
    std::u16string out;
  };
  const Case cases[] = {
      {"\xFF", u"\uFFFD"},
      {"a\xC3", u"a\uFFFD"},                // cut short at the end
      {"\xC3(", u"\uFFFD("},                // cut short by a plain byte, which survives
      {"\xC0\xAF", u"\uFFFD"},              // overlong '/'
      {"\xED\xA0\x80", u"\uFFFD"},          // an encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD"},      // above U+10FFFF
      {"\x80\x80", u"\uFFFD\uFFFD"},        // stray continuation bytes
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToUtf16(c.in), c.out) << testing::PrintToString(c.in);
  EXPECT_EQ(Utf16ToUtf8(std::u16string{0xD800}), "\xEF\xBF\xBD");          // lone high surrogate
  EXPECT_EQ(Utf16ToUtf8(std::u16string{0xDC00, u'x'}), "\xEF\xBF\xBDx");  // lone low surrogate
}
