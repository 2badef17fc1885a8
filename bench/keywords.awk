# The keyword list as a power user would write it in awk: the peer that plovera-cli's keyword
# list is measured against. It does what plovera-cli does with its defaults and campaign
# naming: every line cleaned (control characters out, spaces trimmed), later repeats dropped
# (-v dedupe=0 keeps them, as --keep-duplicates does for lists without stray blanks), entries
# packed into numbered ad groups of `per` and ad groups into campaigns of 100, one line
# per match type, CR LF after every line.
#
#   mawk -v campaign="My Campaign" -v per=2000 -f bench/keywords.awk keywords.txt
#
# Lines may end in LF or CR LF. Trailing empty lines are not keywords.
BEGIN {
    if (campaign == "") campaign = "My Campaign"
    if (per == "") per = 2000
    if (types == "") types = "Broad,Exact,Phrase"
    if (dedupe == "") dedupe = 1
    ntypes = split(types, type, ",")
    n = 0
    pending = 0
}
{
    line = $0
    gsub(/[\t\n\v\f\r]/, "", line)
    sub(/^ +/, "", line)
    sub(/ +$/, "", line)
    if (dedupe) {
        if (line in seen)
            next
        seen[line] = 1
    }
    if (line == "") {
        # An empty line counts only when a keyword follows it.
        pending++
        next
    }
    while (pending > 0) {
        emit("")
        pending--
    }
    emit(line)
}
function emit(keyword,    t, g) {
    for (t = 1; t <= ntypes; t++) {
        n++
        g = int((n - 1) / per) + 1
        printf "%s %02d\tAdGroup-%s %04d\t%s\t%s\r\n", campaign, int((g - 1) / 100) + 1, campaign, g, keyword, type[t]
    }
}
