// Final URLs in the platform files: http:// or https:// with a site's name after it, "https://"
// put in front only of a URL that starts with a site's name; everything else refused with its
// ad, in written ads and in ads made from the classic ads. The classic lists keep the URL as
// typed.

#include "core/Progress.h"
#include "core/ads/ClassicAds.h"
#include "core/ads/ResponsiveAd.h"
#include "core/generate/ListBuilders.h"

#include "ExportTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using plovera::ExportFormat;
using plovera::ads::UrlFault;

struct UrlCase {
    const char* url;
    UrlFault fault;
    // As the files write it, for a URL they take.
    const char* written;
};

const UrlCase kUrls[] = {
    { "https://www.example.com/red", UrlFault::None, "https://www.example.com/red" },
    { "http://example.com", UrlFault::None, "http://example.com" },
    { "HTTPS://Example.com/x?y=1#z", UrlFault::None, "HTTPS://Example.com/x?y=1#z" },
    { "www.example.com/red-shoes", UrlFault::None, "https://www.example.com/red-shoes" },
    { "example.com:8080/x", UrlFault::None, "https://example.com:8080/x" },
    { "https://[2001:db8::1]:443/x", UrlFault::None, "https://[2001:db8::1]:443/x" },
    { "b\xC3\xBC"
      "cher.example/x",
        UrlFault::None,
        "https://b\xC3\xBC"
        "cher.example/x" },
    { "example.com/{group}", UrlFault::None, "https://example.com/{group}" },
    { "example.com?q=a%20b", UrlFault::None, "https://example.com?q=a%20b" },
    { "U2", UrlFault::None, "https://U2" },
    { "mailto:sales@example.com", UrlFault::Scheme, nullptr },
    { "ftp://x.com", UrlFault::Scheme, nullptr },
    { "file:///etc/passwd", UrlFault::Scheme, nullptr },
    { "javascript:alert(1)", UrlFault::Scheme, nullptr },
    { "tel:+15551234", UrlFault::Scheme, nullptr },
    { "//example.com/x", UrlFault::Host, nullptr },
    { "/shoes", UrlFault::Host, nullptr },
    { "https://", UrlFault::Host, nullptr },
    { "https:///x", UrlFault::Host, nullptr },
    { "http:example.com", UrlFault::Host, nullptr },
    { "sales@example.com", UrlFault::Host, nullptr },
    { "https://user@example.com/", UrlFault::Host, nullptr },
    { "example..com", UrlFault::Host, nullptr },
    { "-example.com", UrlFault::Host, nullptr },
    { "example.com:99999999/x", UrlFault::Host, nullptr },
    { "example.com/a b", UrlFault::Space, nullptr },
    { "Destination URL", UrlFault::Space, nullptr },
    // Any other white space or control character is no more part of an address than a space.
    { "https://example\xC2\xA0.com/", UrlFault::WhiteSpace, nullptr }, // no-break space
    { "https://example.com/a\xE3\x80\x80"
      "b",
        UrlFault::WhiteSpace, nullptr }, // ideographic space
    { "https://example.com/a\xE2\x80\x83"
      "b",
        UrlFault::WhiteSpace, nullptr }, // em space
    { "https://example.com/a\xE2\x80\xA8"
      "b",
        UrlFault::WhiteSpace, nullptr }, // line separator
    { "https://example.com/a\xC2\x85"
      "b",
        UrlFault::WhiteSpace, nullptr }, // next line (C1)
    { "https://example.com/a\x7F"
      "b",
        UrlFault::WhiteSpace, nullptr },
    { "https://example.com/a\tb", UrlFault::WhiteSpace, nullptr },
    { "https://example.com/a\xE2\x80\x8B"
      "b",
        UrlFault::None, nullptr }, // a zero-width space is a format character, not white space
    // {group} stays in the path or the query, where its name is percent-encoded: never in the
    // site's name or port, nor in the fragment.
    { "https://{group}.example.com/", UrlFault::GroupOutsidePath, nullptr },
    { "https://example.com{group}", UrlFault::GroupOutsidePath, nullptr },
    { "https://{group}", UrlFault::GroupOutsidePath, nullptr },
    { "{Group:shoes}.example.com/x", UrlFault::GroupOutsidePath, nullptr },
    { "https://example.com:{group}/x", UrlFault::GroupOutsidePath, nullptr },
    { "https://example.com/x#{group}", UrlFault::GroupOutsidePath, nullptr },
    { "https://example.com/x?q={group}", UrlFault::None, "https://example.com/x?q={group}" },
    { "https://example.com/{Group:shoes}/x", UrlFault::None,
        "https://example.com/{Group:shoes}/x" },
    { "example.com?{group}", UrlFault::None, "https://example.com?{group}" },
};

TEST(FinalUrl, TakesWebAddressesOnly)
{
    for (const UrlCase& c : kUrls) {
        EXPECT_EQ(plovera::ads::finalUrlFault(c.url), c.fault) << c.url;
        if (c.written) {
            EXPECT_EQ(plovera::ads::finalUrlWithScheme(c.url), c.written) << c.url;
        }
    }
}

// A written ad with the final URL given.
plovera::ads::ResponsiveAd writtenAd(std::string url)
{
    plovera::ads::ResponsiveAd ad;
    ad.finalUrl = std::move(url);
    ad.headlines = { { "Red Shoes", 0 }, { "Free Returns", 0 }, { "Order Today", 0 } };
    ad.descriptions = { { "Grip on wet rock.", 0 }, { "Ships today.", 0 } };
    return ad;
}

struct RefusalCase {
    const char* url;
    // What the refusal of a written ad says, and of a classic ad (its first ad's URL).
    const char* written;
    const char* classic;
};

const RefusalCase kRefusals[] = {
    { "mailto:sales@example.com",
        "Ad 1, final URL is not the address of a web page: a final URL starts with http:// or "
        "https://, or with the site's name (example.com/page).",
        "Ad 1, destination URL \"mailto:sales@example.com\" is not the address of a web page: a "
        "final URL starts with http:// or https://, or with the site's name (example.com/page)." },
    { "//example.com/x",
        "Ad 1, final URL does not start with a site's name: write it as "
        "https://example.com/page or as example.com/page.",
        "Ad 1, destination URL \"//example.com/x\" does not start with a site's name: write it as "
        "https://example.com/page or as example.com/page." },
    { "ftp://x.com", "Ad 1, final URL is not the address of a web page",
        "Ad 1, destination URL \"ftp://x.com\" is not the address of a web page" },
    { "file:///etc/passwd", "Ad 1, final URL is not the address of a web page",
        "Ad 1, destination URL \"file:///etc/passwd\" is not the address of a web page" },
    { "example.com/a b", "Ad 1, final URL holds a space, which a URL cannot.",
        "Ad 1, destination URL \"example.com/a b\" holds a space, which a URL cannot." },
    { "example\xC2\xA0.com/a",
        "Ad 1, final URL holds white space other than a plain space (such as a no-break space) "
        "or a control character, which a URL cannot",
        "Ad 1, destination URL \"example\xC2\xA0.com/a\" holds white space other than a plain "
        "space" },
    { "https://{group}.example.com/",
        "Ad 1, final URL holds {group} outside the URL's path and query",
        "Ad 1, destination URL \"https://{group}.example.com/\" holds {group} outside the URL's "
        "path and query" },
};

TEST(FinalUrl, RefusedWithItsAdInWrittenAndClassicAds)
{
    for (const RefusalCase& c : kRefusals) {
        SCOPED_TRACE(c.url);
        const auto problems
            = plovera::ads::checkAds({ writtenAd(c.url) }, plovera::ads::AdGroupNaming::Named);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems.front().message.rfind(c.written, 0), 0u) << problems.front().message;

        for (const ExportFormat format :
            { ExportFormat::GoogleAdsEditor, ExportFormat::MicrosoftAdvertising }) {
            exporttest::Campaign campaign(true);
            campaign.ads.front().texts[plovera::kAdDestinationUrl] = c.url;
            const std::optional<plovera::ExportProblem> problem = campaign.check(format);
            ASSERT_TRUE(problem);
            EXPECT_EQ(problem->message.rfind(c.classic, 0), 0u) << problem->message;

            // Written ads take the place of the classic ones, whose URLs then go nowhere.
            campaign.options.responsiveAds
                = std::vector<plovera::ads::ResponsiveAd> { writtenAd("example.com/red") };
            const std::string file = campaign.file(format);
            EXPECT_NE(file.find("https://example.com/red"), std::string::npos);
            EXPECT_EQ(file.find(c.url), std::string::npos);
        }

        // The classic ad text list writes the URL as typed, as it always has.
        exporttest::Campaign campaign(true);
        campaign.ads.front().texts[plovera::kAdDestinationUrl] = c.url;
        const plovera::StringKeywordLines lines(campaign.keywordText);
        plovera::NoProgress progress;
        const std::string list = plovera::generateAdTextList(campaign.input(lines), progress);
        EXPECT_NE(list.find(std::string("\t") + c.url + "\r\n"), std::string::npos) << list;
    }
}

TEST(FinalUrl, ClassicAdsWithWebAddressesGetTheirScheme)
{
    exporttest::Campaign campaign(true);
    campaign.ads.front().texts[plovera::kAdDestinationUrl] = "www.example.com/red-shoes";
    EXPECT_FALSE(plovera::ads::destinationUrlProblem(campaign.ads.front()));
    const std::string file = campaign.file(ExportFormat::GoogleAdsEditor);
    EXPECT_NE(file.find(",https://www.example.com/red-shoes,"), std::string::npos) << file;
}

} // namespace
