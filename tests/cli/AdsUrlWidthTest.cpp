// plovera-cli with ads the platform files cannot take as they stand: final URLs that are not
// web addresses (in --ads destination URLs and --rsa final-url lines), an ads file that opens
// with a header, and headlines of wide emoji. Each is refused with exit status 2 naming its
// line; the classic lists keep writing the URL as typed.

#include "CliRunner.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using plovera::testing::CliResult;
using plovera::testing::operator+;
using plovera::testing::writeFile;

const std::vector<std::string> kSettings { "--campaign", "Shop", "--match", "exact",
    "--daily-budget", "10", "--ad-group-names", "keyword" };

// Three ads of one destination (a responsive ad of their own) behind a first line given by the
// case.
std::string adsFile(const std::string& firstLine)
{
    return firstLine
        + "\nShoe Outlet\tAll sizes\tOrder by noon\tD2\texample.com/shoes\n"
          "Shoes For Less\tBest prices\tFree delivery\tD3\texample.com/shoes\n";
}

const std::string kRsaTail = "headline\tB\nheadline\tC\ndescription\td\ndescription\te\n";
const std::string kRocket = "\xF0\x9F\x9A\x80";

struct AdsCase {
    const char* name;
    std::string format;
    // The ads file (--ads ads.tsv) or the responsive ads file (--rsa ads.rsa).
    std::string ads;
    std::string rsa;
    int status;
    // Standard error holds this (empty: standard error is empty).
    std::string err;
    // Standard output holds this (with status 0).
    std::string out;
};

void PrintTo(const AdsCase& c, std::ostream* os)
{
    *os << c.name;
}

std::string rockets(int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += kRocket;
    return out;
}

const std::string kUrlScheme = " is not the address of a web page: a final URL starts with "
                               "http:// or https://, or with the site's name (example.com/page).\n";
const std::string kUrlHost = " does not start with a site's name: write it as "
                             "https://example.com/page or as example.com/page.\n";

const AdsCase kCases[] = {
    { "MailtoDestination", "google-ads-editor",
        adsFile("Red Shoes\tBest prices\tFree delivery\tD1\tmailto:sales@example.com"), "", 2,
        "plovera-cli: ads.tsv:1: destination URL \"mailto:sales@example.com\"" + kUrlScheme, "" },
    { "DoubleSlashDestination", "microsoft-advertising",
        adsFile("\nRed Shoes\tBest prices\tFree delivery\tD1\t//example.com/x"), "", 2,
        "plovera-cli: ads.tsv:2: destination URL \"//example.com/x\"" + kUrlHost, "" },
    { "FtpDestination", "google-ads-editor",
        adsFile("Red Shoes\tBest prices\tFree delivery\tD1\tftp://x.com"), "", 2,
        "plovera-cli: ads.tsv:1: destination URL \"ftp://x.com\"" + kUrlScheme, "" },
    { "FileDestination", "google-ads-editor",
        adsFile("Red Shoes\tBest prices\tFree delivery\tD1\tfile:///etc/passwd"), "", 2,
        "plovera-cli: ads.tsv:1: destination URL \"file:///etc/passwd\"" + kUrlScheme, "" },
    { "SpaceInDestination", "google-ads-editor",
        adsFile("Red Shoes\tBest prices\tFree delivery\tD1\texample.com/a b"), "", 2,
        "plovera-cli: ads.tsv:1: destination URL \"example.com/a b\" holds a space, which a URL "
        "cannot.\n",
        "" },
    { "HeaderLine", "google-ads-editor",
        adsFile("Headline\tDescription 1\tDescription 2\tDisplay URL\tDestination URL"), "", 2,
        "plovera-cli: ads.tsv:1: this line looks like a header (\"Headline\"); an ads file has "
        "none, every line is an ad: remove the line\n",
        "" },
    { "HeaderLineInClassicLists", "classic",
        adsFile("Headline\tDescription 1\tDescription 2\tDisplay URL\tDestination URL"), "", 2,
        "plovera-cli: ads.tsv:1: this line looks like a header", "" },
    { "WebAddressGetsItsScheme", "google-ads-editor",
        adsFile("Red Shoes\tBest prices\tFree delivery\tD1\texample.com/shoes"), "", 0, "",
        ",https://example.com/shoes," },
    // The classic lists write the destination as typed.
    { "ClassicListsKeepTheUrl", "classic",
        adsFile("Red Shoes\tBest prices\tFree delivery\tD1\tmailto:sales@example.com"), "", 0, "",
        "\tmailto:sales@example.com\r\n" },
    { "RsaMailtoFinalUrl", "google-ads-editor", "",
        "headline\tA\nfinal-url\tmailto:sales@example.com\n" + kRsaTail, 2,
        "Error: ads.rsa, line 2: Ad 1, final URL" + kUrlScheme, "" },
    { "RsaDoubleSlashFinalUrl", "microsoft-advertising", "",
        "final-url\t//example.com/x\nheadline\tA\n" + kRsaTail, 2,
        "Error: ads.rsa, line 1: Ad 1, final URL" + kUrlHost, "" },
    { "RsaFtpFinalUrl", "google-ads-editor", "", "final-url\tftp://x.com\nheadline\tA\n" + kRsaTail,
        2, "Error: ads.rsa, line 1: Ad 1, final URL" + kUrlScheme, "" },
    { "RsaSixteenRockets", "google-ads-editor", "",
        "final-url\texample.com\nheadline\t" + rockets(16) + "\n" + kRsaTail, 2,
        "Error: ads.rsa, line 2: Ad 1, headline 1 is 32 wide; a headline takes at most 30 (a "
        "wide character counts two).\n",
        "" },
    { "RsaFifteenRockets", "google-ads-editor", "",
        "final-url\texample.com\nheadline\t" + rockets(15) + "\n" + kRsaTail, 0, "",
        "," + rockets(15) + "," },
};

class AdsUrlWidth : public plovera::testing::CliFixture,
                    public ::testing::WithParamInterface<AdsCase> {
protected:
    void SetUp() override { standardInput = "red shoes\nblue shoes\n"; }
};

TEST_P(AdsUrlWidth, RefusedWithTheLineOrWritten)
{
    const AdsCase& c = GetParam();
    std::vector<std::string> args = kSettings + std::vector<std::string> { "--format", c.format };
    if (std::string_view(c.format) == "google-ads-editor")
        args = args + std::vector<std::string> { "--eu-political-ads", "no" };
    if (!c.ads.empty()) {
        writeFile(dir / "ads.tsv", c.ads);
        args = args + std::vector<std::string> { "--ads", "ads.tsv" };
    }
    if (!c.rsa.empty()) {
        writeFile(dir / "ads.rsa", c.rsa);
        args = args + std::vector<std::string> { "--rsa", "ads.rsa" };
    }
    if (c.format == "classic")
        args = args + std::vector<std::string> { "--list", "adtexts" };
    const CliResult r = run(args);
    EXPECT_EQ(r.status, c.status) << r.err;
    if (c.err.empty()) {
        EXPECT_EQ(r.err, "");
    } else {
        EXPECT_EQ(r.err.substr(0, c.err.size()), c.err);
    }
    if (c.status != 0) {
        EXPECT_EQ(r.out, "");
    } else {
        EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AdsUrlWidth, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<AdsCase>& c) { return std::string(c.param.name); });

} // namespace
