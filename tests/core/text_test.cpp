/*
 * Checks that decodeUtf8 and encodeUtf8 round-trip characters from one to four bytes long. It also
 * checks that malformed byte sequences are rejected both by decodeUtf8 and by isUtf8, alone and
 * after an ASCII prefix.
 */
#include "core/text.h"

#include <gtest/gtest.h>

namespace velmoro {
namespace {

TEST(Utf8, RoundTripsEveryPlane) {
    const Text text = U"JN45 é€😀";
    EXPECT_EQ(decodeUtf8(encodeUtf8(text)), text);
    // Size counts code points, so the two-byte 'é' is one of six.
    EXPECT_EQ(decodeUtf8("jé45ab")->size(), 6u);
    EXPECT_TRUE(isUtf8(encodeUtf8(text)));
    // An empty byte string counts as valid UTF-8.
    EXPECT_TRUE(isUtf8(""));
}

TEST(Utf8, RejectsMalformedBytes) {
    for (const char* bytes :
         {"\xC3", "\xC3(", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF", "\x80"}) {
        EXPECT_FALSE(decodeUtf8(bytes).has_value()) << "accepted " << testing::PrintToString(bytes);
        // after ASCII too, where the check skips ahead
        EXPECT_FALSE(isUtf8(std::string("JN45 ") + bytes)) << testing::PrintToString(bytes);
    }
}

}  // namespace
}  // namespace velmoro
