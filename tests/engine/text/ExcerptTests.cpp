/*
 * Checks how long text and paths are shortened for messages. The limit for plain text counts the
 * kept bytes, with the dots and quotes added on top, while the limit for paths covers the whole
 * result. Neither may split a UTF-8 character.
 */
#include "engine/text/Excerpt.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/text/Utf8.h"

namespace vl {
namespace {

bool WellFormed(std::string_view s) {
    // DecodeUtf8 moves i itself. A replacement character really present in the text would count as
    // broken too.
    for (std::size_t i = 0; i < s.size();)
        if (DecodeUtf8(s, i) == kReplacementCharacter) return false;
    return true;
}

TEST(Excerpt, ShortTextStaysWholeAndLongTextIsCutAtACharacter) {
    EXPECT_EQ(Excerpt("Level 3 Lava"), "Level 3 Lava");
    EXPECT_EQ(QuotedExcerpt("Lobby"), "\"Lobby\"");
    EXPECT_EQ(Excerpt(std::string(kExcerptBytes, 'x')), std::string(kExcerptBytes, 'x'));

    const std::string name(100000, 'n');
    EXPECT_EQ(Excerpt(name), std::string(kExcerptBytes, 'n') + "...");
    EXPECT_EQ(QuotedExcerpt(name, 4), "\"nnnn...\"");
    // "aé" cut after two bytes would split the é.
    EXPECT_EQ(Excerpt("a\xC3\xA9z", 2), "a...");
}

TEST(PathExcerpt, KeepsTheStartAndTheFileNameWithinTheLimit) {
    std::string deep = "/data/assets";
    while (deep.size() < 1200) deep += "/folder";
    deep += "/Level 1.json";
    const std::string cut = PathExcerpt(deep);
    EXPECT_LE(cut.size(), kPathExcerptBytes);
    EXPECT_EQ(cut.rfind("/data/assets", 0), 0u);
    EXPECT_NE(cut.find("..."), std::string::npos);
    EXPECT_EQ(cut.substr(cut.size() - 13), "/Level 1.json");
    EXPECT_EQ(PathExcerpt("assets/build.json"), "assets/build.json");

    // Neither cut splits a character, whichever byte it falls on.
    std::string wide;
    // The literal is split because \xA5c would be read as a single escape.
    while (wide.size() < 400)
        wide +=
            "/th\xC6\xB0 m\xE1\xBB\xA5"
            "c";
    // Twenty limits against an 11-byte unit shift the cuts across two- and three-byte characters.
    for (std::size_t max = 20; max < 40; ++max) {
        const std::string c = PathExcerpt(wide, max);
        EXPECT_LE(c.size(), max);
        EXPECT_TRUE(WellFormed(c)) << max;
    }
}

}  // namespace
}  // namespace vl
