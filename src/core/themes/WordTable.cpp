#include "core/themes/WordTable.h"

#include <libstemmer.h>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace plovera::themes {

extern const std::pair<std::string_view, std::string_view> kStopWordLists[];
extern const int kStopWordListCount;

namespace {

// What a byte is to the plain splitting below: kOther for anything that is not an ASCII letter,
// digit, space or tab.
enum AsciiClass : unsigned char { kOther, kAlnum, kBlank };
constexpr std::array<unsigned char, 256> kAsciiClass = [] {
    std::array<unsigned char, 256> table {};
    for (int c = '0'; c <= '9'; ++c)
        table[static_cast<std::size_t>(c)] = kAlnum;
    for (int c = 'a'; c <= 'z'; ++c) {
        table[static_cast<std::size_t>(c)] = kAlnum;
        table[static_cast<std::size_t>(c - 'a' + 'A')] = kAlnum;
    }
    table[' '] = kBlank;
    table['\t'] = kBlank;
    return table;
}();

unsigned char classOf(char ch)
{
    return kAsciiClass[static_cast<unsigned char>(ch)];
}

// Keywords of ASCII letters, digits and blanks only split into runs of letters and digits
// exactly as the Unicode word rules split them, without the break iterator's cost. Anything
// else (punctuation, apostrophes, other scripts) goes through ICU.
bool isPlainAscii(std::string_view keyword)
{
    for (const char ch : keyword) {
        if (classOf(ch) == kOther)
            return false;
    }
    return true;
}

std::string_view stopListText(std::string_view language)
{
    if (language == "porter")
        language = "english";
    for (int i = 0; i < kStopWordListCount; ++i) {
        if (kStopWordLists[i].first == language)
            return kStopWordLists[i].second;
    }
    return {};
}

} // namespace

std::vector<std::string> stopWords(std::string_view language)
{
    // A word at the start of a line; "|" begins a comment; blank lines are nothing.
    std::vector<std::string> words;
    std::string_view text = stopListText(language);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string_view::npos || line[first] == '|' || first != 0)
            continue;
        const std::size_t last = line.find_first_of(" \t\r|");
        words.emplace_back(line.substr(0, last));
    }
    return words;
}

struct WordTable::Icu {
    std::unique_ptr<icu::BreakIterator> words;
    UText text = UTEXT_INITIALIZER;
    ~Icu() { utext_close(&text); }
};

void WordTable::StemmerDeleter::operator()(sb_stemmer* stemmer) const
{
    sb_stemmer_delete(stemmer);
}

WordTable::WordTable(std::string_view language)
    : m_icu(std::make_unique<Icu>())
{
    const std::string name(language);
    m_stemmer.reset(sb_stemmer_new(name.c_str(), "UTF_8"));
    if (!m_stemmer)
        throw std::invalid_argument("no stemmer for the language " + name);
    UErrorCode status = U_ZERO_ERROR;
    m_icu->words.reset(icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !m_icu->words)
        throw std::runtime_error("the word break rules cannot be loaded");
    for (const std::string& word : stopWords(language))
        m_stopWords.push_back(fold(word));
    std::sort(m_stopWords.begin(), m_stopWords.end());
}

WordTable::~WordTable() = default;

void WordTable::InternTable::grow()
{
    const std::size_t size = std::max<std::size_t>(slots.size() * 2, 1024);
    std::vector<std::uint32_t> grown(size, 0);
    const auto newShift = static_cast<unsigned>(64 - std::countr_zero(size));
    for (std::uint32_t i = 0; i < entries.size(); ++i) {
        std::size_t at = static_cast<std::size_t>(hashText(text(i), key) >> newShift);
        while (grown[at] != 0)
            at = (at + 1) & (size - 1);
        grown[at] = i + 1;
    }
    slots = std::move(grown);
    shift = newShift;
}

WordTable::Interned WordTable::InternTable::intern(std::string_view text)
{
    if (entries.size() * 2 >= slots.size())
        grow();
    const std::size_t mask = slots.size() - 1;
    for (std::size_t at = static_cast<std::size_t>(hashText(text, key) >> shift);;
         at = (at + 1) & mask) {
        const std::uint32_t slot = slots[at];
        if (slot == 0) {
            const auto index = static_cast<std::uint32_t>(entries.size());
            entries.push_back({ arena.size(), static_cast<std::uint32_t>(text.size()), kStopWord });
            arena.append(text);
            slots[at] = index + 1;
            return { index, true };
        }
        const Entry& e = entries[slot - 1];
        if (e.length == text.size()
            && std::memcmp(arena.data() + e.offset, text.data(), text.size()) == 0)
            return { slot - 1, false };
    }
}

std::string WordTable::fold(std::string_view text)
{
    std::string folded;
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())))
        .foldCase()
        .toUTF8String(folded);
    return folded;
}

std::uint32_t WordTable::stemWord(const std::string& folded)
{
    const sb_symbol* stem = sb_stemmer_stem(m_stemmer.get(),
        reinterpret_cast<const sb_symbol*>(folded.data()), static_cast<int>(folded.size()));
    if (!stem)
        throw std::bad_alloc();
    const std::string_view text(reinterpret_cast<const char*>(stem),
        static_cast<std::size_t>(sb_stemmer_length(m_stemmer.get())));
    const Interned interned = m_stemTable.intern(text);
    return interned.index;
}

std::uint32_t WordTable::addWord(std::string_view written)
{
    const Interned interned = m_written.intern(written);
    if (!interned.added)
        return interned.index;
    bool ascii = true;
    for (const char ch : written)
        ascii = ascii && static_cast<unsigned char>(ch) < 0x80;
    if (ascii) {
        m_foldScratch.assign(written);
        for (char& ch : m_foldScratch) {
            if (ch >= 'A' && ch <= 'Z')
                ch = static_cast<char>(ch - 'A' + 'a');
        }
    } else {
        m_foldScratch = fold(written);
    }
    if (!std::binary_search(m_stopWords.begin(), m_stopWords.end(), m_foldScratch)) {
        const std::uint32_t stem = stemWord(m_foldScratch);
        m_words[interned.index].stem = stem;
    }
    return interned.index;
}

std::uint32_t WordTable::wordId(std::string_view written)
{
    std::uint64_t prefix = 0;
    const std::size_t head = std::min<std::size_t>(written.size(), sizeof prefix);
    for (std::size_t i = 0; i < head; ++i)
        prefix |= std::uint64_t { static_cast<unsigned char>(written[i]) } << (8 * i);
    const auto length = static_cast<std::uint32_t>(written.size());
    Recent& recent = m_recent[static_cast<std::size_t>(
        ((prefix ^ length) * 0x9e3779b97f4a7c15ULL) >> (64 - kRecentBits))];
    if (recent.id != kStopWord && recent.prefix == prefix && recent.length == length
        && (length <= sizeof prefix
            || m_written.text(recent.id).substr(sizeof prefix) == written.substr(sizeof prefix)))
        return recent.id;
    const std::uint32_t id = addWord(written);
    recent = { prefix, length, id };
    return id;
}

void WordTable::addRange(
    std::string_view keyword, std::size_t from, std::size_t to, std::vector<std::uint32_t>& words)
{
    const std::uint32_t word = wordId(keyword.substr(from, to - from));
    if (m_words[word].stem != kStopWord)
        words.push_back(word);
}

void WordTable::split(std::string_view keyword, std::vector<std::uint32_t>& words)
{
    if (isPlainAscii(keyword)) {
        std::size_t at = 0;
        while (at < keyword.size()) {
            while (at < keyword.size() && classOf(keyword[at]) != kAlnum)
                ++at;
            const std::size_t from = at;
            while (at < keyword.size() && classOf(keyword[at]) == kAlnum)
                ++at;
            if (at > from)
                addRange(keyword, from, at, words);
        }
        return;
    }
    UErrorCode status = U_ZERO_ERROR;
    utext_openUTF8(&m_icu->text, keyword.data(), static_cast<int64_t>(keyword.size()), &status);
    if (U_FAILURE(status))
        return;
    icu::BreakIterator& iterator = *m_icu->words;
    iterator.setText(&m_icu->text, status);
    if (U_FAILURE(status))
        return;
    std::int32_t from = iterator.first();
    for (std::int32_t to = iterator.next(); to != icu::BreakIterator::DONE;
         from = to, to = iterator.next()) {
        // Letters, digits, kana and ideographs make words; blanks and punctuation do not.
        if (iterator.getRuleStatus() >= UBRK_WORD_NONE_LIMIT)
            addRange(keyword, static_cast<std::size_t>(from), static_cast<std::size_t>(to), words);
    }
}

std::string_view WordTable::spelling(std::uint32_t word) const
{
    return m_written.text(word);
}

std::string_view WordTable::stem(std::uint32_t stem) const
{
    return m_stemTable.text(stem);
}

} // namespace plovera::themes
