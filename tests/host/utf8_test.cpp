/*
 * Checks the host's text conversions at its borders: UTF-16 to UTF-8, the command line's
 * arguments, and the UTF-8 validity test. Malformed text becomes an empty string as a whole; it is
 * neither repaired nor cut at the bad place.
 */
#include <gtest/gtest.h>

#include "platform/posix_host_platform.h"
#include "utf8.h"

namespace {

using corvanta::host::PosixHostPlatform;
using corvanta::host::Utf8FromUtf16;

struct Utf16Case {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::u16string text;
    std::string utf8;
};

class Utf8FromUtf16Test : public ::testing::TestWithParam<Utf16Case> {};

TEST_P(Utf8FromUtf16Test, ConvertsOrGivesEmpty) {
    EXPECT_EQ(Utf8FromUtf16(GetParam().text), GetParam().utf8);
}

// U+1F600 is the pair D83D DE00 in UTF-16 and four bytes in UTF-8. A lone surrogate empties the
// text around it too: "a" followed by D800 gives "", not "a".
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8FromUtf16Test,
    ::testing::Values(Utf16Case{"word", u"a", "a"}, Utf16Case{"spaced", u"b c", "b c"},
                      Utf16Case{"chinese", u"曜衡集", "曜衡集"},
                      Utf16Case{"surrogate_pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
                      Utf16Case{"empty", u"", ""},
                      Utf16Case{"lone_high_surrogate", std::u16string{u'a', char16_t(0xD800)}, ""},
                      Utf16Case{"lone_low_surrogate", std::u16string{char16_t(0xDC00), u'b'}, ""},
                      Utf16Case{"high_then_letter", std::u16string{char16_t(0xD83D), u'x'}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8FromUtf16, NullTextIsEmpty) {
    EXPECT_EQ(Utf8FromUtf16(nullptr), "");
}

TEST(CommandLineArguments, DropTheProgramNameAndKeepEachArgumentWhole) {
    // GIVEN the command line: program, a, "b c", and one argument that is not valid UTF-8
    const char* argv[] = {"corvanta_app", "a", "b c", "\xC3\x28", "词汇"};
    // The count includes the program name, so four arguments remain. C3 announces a two-byte
    // sequence, but 28 is no continuation byte; the empty string keeps the later argument in its
    // place.
    PosixHostPlatform platform(5, argv);

    // THEN the module gets the rest in order, the invalid one as an empty string
    EXPECT_EQ(platform.commandLineArguments(), (std::vector<std::string>{"a", "b c", "", "词汇"}));
}

// Decoded without checks, C0 AF would give U+002F, ED A0 80 would give U+D800 and F4 90 80 80
// would give U+110000. E6 announces three bytes, but only two are there.
TEST(IsValidUtf8, RejectsMalformedSequences) {
    using corvanta::host::isValidUtf8;
    EXPECT_TRUE(isValidUtf8("plain"));
    EXPECT_TRUE(isValidUtf8("\xF0\x9F\x98\x80"));
    EXPECT_FALSE(isValidUtf8("\xC0\xAF"));          // overlong
    EXPECT_FALSE(isValidUtf8("\xED\xA0\x80"));      // surrogate
    EXPECT_FALSE(isValidUtf8("\xF4\x90\x80\x80"));  // past U+10FFFF
    EXPECT_FALSE(isValidUtf8("\xE6\x9B"));          // cut short
}

}  // namespace
