// The --rsa text form: what it reads, the line each error names, and reading back what it
// writes.

#include "core/ads/RsaText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace plovera::ads;

TEST(RsaText, ReadsAdsPinsAndPaths)
{
    const std::string file = "# Trail shoes\r\n"
                             "final-url\thttps://example.com/trail\r\n"
                             "headline\t{Group} For Every Trail\t1\r\n"
                             "headline\t  Free Returns  \r\n"
                             "\r\n"
                             "headline\tOrder By 2pm\r\n"
                             "description\tGrip on wet rock.\t2\r\n"
                             "description\tShips today.\r\n"
                             "path1\t{group}\r\n"
                             "path2\tsale\r\n"
                             "final-url\texample.com/road\n"
                             "headline\tRoad Shoes\t3\n"
                             "headline\tLight\n"
                             "headline\tFast\n"
                             "description\tOne.\t1\n"
                             "description\tTwo.\n";
    std::vector<ResponsiveAd> ads;
    const auto error = readRsaText(file, AdGroupNaming::Named, ads);
    ASSERT_FALSE(error) << error->line << ": " << error->message;
    ASSERT_EQ(ads.size(), 2u);
    EXPECT_EQ(ads[0].finalUrl, "https://example.com/trail");
    EXPECT_EQ(ads[0].headlines,
        (std::vector<AdText> {
            { "{Group} For Every Trail", 1 }, { "Free Returns", 0 }, { "Order By 2pm", 0 } }));
    EXPECT_EQ(ads[0].descriptions,
        (std::vector<AdText> { { "Grip on wet rock.", 2 }, { "Ships today.", 0 } }));
    EXPECT_EQ(ads[0].path1, "{group}");
    EXPECT_EQ(ads[0].path2, "sale");
    EXPECT_EQ(ads[1].finalUrl, "example.com/road");
    EXPECT_EQ(ads[1].headlines[0], (AdText { "Road Shoes", 3 }));
    EXPECT_EQ(ads[1].descriptions[0].pin, 1);

    // What formatRsaText writes reads back as the same ads.
    std::vector<ResponsiveAd> again;
    ASSERT_FALSE(readRsaText(formatRsaText(ads), AdGroupNaming::Named, again));
    EXPECT_EQ(again, ads);
}

struct RsaErrorCase {
    const char* name;
    std::string file;
    AdGroupNaming naming;
    std::size_t line;
    std::string message;
};

namespace {

const std::string kGood = "final-url\thttps://x.com\n"
                          "headline\tOne\n"
                          "headline\tTwo\n"
                          "headline\tThree\n"
                          "description\tFirst.\n"
                          "description\tSecond.\n";

} // namespace

TEST(RsaText, ErrorsNameTheLine)
{
    const auto named = AdGroupNaming::Named;
    const std::vector<RsaErrorCase> cases {
        { "unknown kind", kGood + "headlne\tFour\n", named, 7,
            "\"headlne\" is not a kind of line; the kinds are headline, description, path1, path2 "
            "and final-url." },
        { "kind without text", "# x\n\nheadline\n", named, 3,
            "A headline line needs a TAB and its text after the kind." },
        { "text of spaces only", "headline\t   \n", named, 1,
            "A headline line needs a TAB and its text after the kind." },
        { "headline pin 4", kGood + "headline\tFour\t4\n", named, 7,
            "\"4\" is not a position a headline pins to; write a number from 1 to 3." },
        { "description pin 3", "description\tOne\t3\n", named, 1,
            "\"3\" is not a position a description pins to; write a number from 1 to 2." },
        { "pin that is no number", "headline\tOne\tfirst\n", named, 1,
            "\"first\" is not a position a headline pins to; write a number from 1 to 3." },
        { "pin on a path", "path1\tshoes\t1\n", named, 1, "A path1 line takes no pin." },
        { "four fields", "headline\tOne\t1\textra\n", named, 1,
            "The line has 4 fields; a line is KIND, TAB, TEXT and an optional TAB and PIN." },
        { "second path1", kGood + "path1\ta\npath1\tb\n", named, 8,
            "The ad already has a path1 (line 7)." },
        { "empty file", "# nothing\n\n", named, 0, "The file holds no ad." },
        // Refusals of the checks name the text's own line...
        { "duplicate headline", kGood + "headline\tTwo\n", named, 7,
            "Ad 1, headline 4 repeats headline 2" },
        { "headline too wide", kGood + "headline\t" + std::string(31, 'x') + "\n", named, 7,
            "Ad 1, headline 4 is 31 wide" },
        { "group in numbered naming", kGood + "path1\t{group}\n", AdGroupNaming::Numbered, 7,
            "Ad 1, path 1 uses {group}" },
        // ...or, for what is missing, the ad's first line.
        { "second ad short of headlines", kGood + "\nfinal-url\thttps://y.com\nheadline\tA\n",
            named, 8, "Ad 2 has 1 headlines; an ad needs at least 3." },
        { "no final URL",
            "headline\tOne\nheadline\tTwo\nheadline\tThree\ndescription\tA\n"
            "description\tB\n",
            named, 1, "Ad 1 has no final URL." },
        { "a fourth ad", kGood + kGood + kGood + kGood, named, 19, "There are 4 ads" },
    };
    for (const RsaErrorCase& c : cases) {
        std::vector<ResponsiveAd> ads { ResponsiveAd {} };
        const std::vector<ResponsiveAd> before = ads;
        const auto error = readRsaText(c.file, c.naming, ads);
        ASSERT_TRUE(error) << c.name;
        EXPECT_EQ(error->line, c.line) << c.name << ": " << error->message;
        EXPECT_EQ(error->message.substr(0, c.message.size()), c.message) << c.name;
        EXPECT_EQ(ads, before) << c.name << ": a refused file leaves the ads as they were";
    }
}

TEST(RsaText, ErrorMessageNamesFileAndLine)
{
    EXPECT_EQ(rsaTextErrorMessage("ads.rsa", RsaTextError { 4, "Bad." }), "ads.rsa, line 4: Bad.");
    EXPECT_EQ(rsaTextErrorMessage("ads.rsa", RsaTextError { 0, "Empty." }), "ads.rsa: Empty.");
}
