# A reproducible Google Ads search terms report of n rows (default 1,000,000) for the n-gram
# benchmark: the title and date-range lines, the header, terms of 2 to 6 words (4 on average)
# drawn from a vocabulary of 20,000 words in which a few words are common and most are rare, as
# in real searches, some capitalised; 40 campaigns of 25 ad groups; the totals line at the end.
# Numbers stay below 1,000 so that the awk peer can split the lines on commas.
#
#   mawk -v n=1000000 -f bench/search-terms-report.awk > report.csv
BEGIN {
    if (n == "") n = 1000000
    srand(7)
    vocabulary = 20000
    syllables = "ka,lo,mi,ne,ru,sa,ti,vo,be,da,fi,go,hu,ja,ke,la,mo,nu,pi,re"
    split(syllables, s, ",")
    for (i = 1; i <= vocabulary; i++) {
        w = ""
        k = i
        do {
            w = w s[k % 20 + 1]
            k = int(k / 20)
        } while (k > 0)
        word[i] = w
    }
    print "Search terms report"
    print "\"December 1, 2026 - December 7, 2026\""
    print "Search term,Match type,Added/Excluded,Campaign,Ad group,Keyword,Currency code,Impr.,Clicks,Cost,Conversions,Conv. value"
    for (r = 1; r <= n; r++) {
        words = 2 + int(rand() * 5)
        term = ""
        for (j = 0; j < words; j++) {
            # A skewed draw: squaring the uniform number makes low ranks common.
            u = rand()
            w = word[int(u * u * u * vocabulary) + 1]
            if (rand() < 0.05)
                w = toupper(substr(w, 1, 1)) substr(w, 2)
            term = term (j ? " " : "") w
        }
        campaign = int(rand() * 40)
        impressions = 1 + int(rand() * 999)
        clicks = int(rand() * impressions / 10)
        cost = clicks * (0.2 + rand() * 3)
        conversions = rand() < 0.05 ? 1 : 0
        printf "%s,Broad match,None,Campaign %d,Ad group %d-%d,keyword,USD,%d,%d,%.2f,%.2f,%.2f\n", \
            term, campaign, campaign, int(rand() * 25), impressions, clicks, cost, conversions, \
            conversions * 50
    }
    print "Total: Search terms,,,,,,USD,--,--,--,--,--"
}
