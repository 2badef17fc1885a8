#!/usr/bin/awk -f
# Writes the labelled product set (data/themes/products.tsv): product words in their singular
# or plural form crossed with modifiers before and after, the product being the right theme.
# Reproducible: a fixed pseudo-random sequence picks the forms.
#   awk -f bench/product-set.awk > data/themes/products.tsv
BEGIN {
    np = split("shoe:shoes boot:boots sandal:sandals jacket:jackets dress:dresses sock:socks " \
        "glove:gloves hat:hats scarf:scarves backpack:backpacks watch:watches wallet:wallets " \
        "belt:belts umbrella:umbrellas lamp:lamps chair:chairs table:tables mattress:mattresses " \
        "pillow:pillows knife:knives battery:batteries charger:chargers laptop:laptops " \
        "tent:tents bike:bikes helmet:helmets candle:candles mug:mugs blanket:blankets " \
        "kettle:kettles", products, " ")
    nf = split("cheap best buy discount red black leather men's women's kids waterproof used " \
        "new luxury custom", front, " ")
    nb = split("online|sale|near me|for men|for women|uk|deals|reviews", back, "|")
    seed = 12345
    print "# Product words in singular or plural crossed with modifiers; the product is the theme."
    print "# Made by bench/product-set.awk. label<TAB>keyword."
    for (p = 1; p <= np; ++p) {
        split(products[p], forms, ":")
        for (i = 0; i < 24; ++i) {
            word = forms[1 + next_int(2)]
            kind = next_int(3)
            if (kind == 0)
                keyword = front[1 + next_int(nf)] " " word
            else if (kind == 1)
                keyword = word " " back[1 + next_int(nb)]
            else
                keyword = front[1 + next_int(nf)] " " word " " back[1 + next_int(nb)]
            if (!(keyword in seen)) {
                seen[keyword] = 1
                print forms[2] "\t" keyword
            }
        }
    }
}
function next_int(n) {
    seed = (seed * 1103515245 + 12345) % 2147483648
    return int(seed / 65536) % n
}
