/*
 * Checks that the pack index survives being written to text and read back, and that damaged text
 * costs no more than the lines that are damaged.
 */
#include "tools/placeholders/PackIndex.hpp"

#include <gtest/gtest.h>

namespace assets {
namespace {

TEST(PackIndex, RoundTripsNamesWithSpacesAndCompanionFiles)
{
    PackIndex index;
    index.set("Other button.mp3", {"0123", {"Other button.mp3"}});
    index.set("main.json", {"abcd", {"main.json", "main.atlas", "main.png"}});
    const PackIndex again = PackIndex::parse(index.serialise());
    EXPECT_EQ(again, index);
    ASSERT_NE(again.find("main.json"), nullptr);
    // Looks at the last of three files, so a reader that kept just the first would fail.
    EXPECT_EQ(again.find("main.json")->files.back(), "main.png");
}

struct BrokenIndex {
    const char* text;
    std::size_t entries;
};

// Shows tabs as " | " and line breaks as " / ", so a failing case prints on one line.
void PrintTo(const BrokenIndex& c, std::ostream* os)
{
    if (!*c.text) *os << "(empty)";
    for (const char* p = c.text; *p; ++p)
        *os << (*p == '\t' ? " | " : *p == '\n' ? " / " : std::string(1, *p));
}

class PackIndexBroken : public testing::TestWithParam<BrokenIndex> {};

TEST_P(PackIndexBroken, KeepsOnlyWholeLines)
{
    EXPECT_EQ(PackIndex::parse(GetParam().text).entries().size(), GetParam().entries);
}

// A wrong header drops even a well-formed line. A hash without a file and a line of empty fields
// are dropped, while a last line without a line break still counts.
INSTANTIATE_TEST_SUITE_P(Texts, PackIndexBroken,
                         testing::Values(BrokenIndex{"", 0}, BrokenIndex{"not an index\nh\ta.png\n", 0},
                                         BrokenIndex{"# placeholder pack index 1\nh\ta.png\nonlyhash\n\t\n",
                                                     1},
                                         BrokenIndex{"# placeholder pack index 1\nh\ta.png\nh2\tb.png", 2}));

}  // namespace
}  // namespace assets
