# The n-gram table of a Google Ads search terms report as a power user would sum it in awk: the
# peer that `plovera-cli search-terms` is measured against. Every run of 1 to `max` words
# (default 3) of every term, the words lower-cased and split on blanks, counted once per term,
# with the sums of terms, impressions, clicks, cost, conversions and conversion value and the
# three ratios. Unsorted (plovera-cli also sorts by cost). Reads the comma-separated report
# without quoted fields that bench/search-terms-report.awk writes.
#
#   mawk -v max=3 -f bench/ngrams.awk report.csv
BEGIN {
    FS = ","
    if (max == "") max = 3
    OFS = "\t"
}
!header {
    if ($1 == "Search term") {
        for (i = 1; i <= NF; i++) column[$i] = i
        header = 1
    }
    next
}
/^Total:/ { next }
{
    nw = split(tolower($1), w, " ")
    split("", seen)
    for (size = 1; size <= max; size++) {
        for (start = 1; start + size - 1 <= nw; start++) {
            gram = w[start]
            for (k = 1; k < size; k++)
                gram = gram " " w[start + k]
            if (gram in seen)
                continue
            seen[gram] = 1
            if (!(gram in terms))
                words[gram] = size
            terms[gram]++
            impressions[gram] += $column["Impr."]
            clicks[gram] += $column["Clicks"]
            cost[gram] += $column["Cost"]
            conversions[gram] += $column["Conversions"]
            value[gram] += $column["Conv. value"]
        }
    }
}
END {
    print "N-gram", "Words", "Search terms", "Impressions", "Clicks", "Cost", "Conversions", \
        "Conversion value", "CTR", "Cost per conversion", "Conversion rate"
    for (gram in terms) {
        ctr = impressions[gram] ? sprintf("%.2f%%", 100 * clicks[gram] / impressions[gram]) : ""
        cpa = conversions[gram] ? sprintf("%.2f", cost[gram] / conversions[gram]) : ""
        rate = clicks[gram] ? sprintf("%.2f%%", 100 * conversions[gram] / clicks[gram]) : ""
        printf "%s\t%d\t%d\t%d\t%d\t%.2f\t%.2f\t%.2f\t%s\t%s\t%s\n", gram, words[gram], \
            terms[gram], impressions[gram], clicks[gram], cost[gram], conversions[gram], \
            value[gram], ctr, cpa, rate
    }
}
