#pragma once

// The words of keywords and their stems: the first step of grouping by theme (Themes.h).
//
// A word is a run of letters, digits or ideographs between Unicode word boundaries (ICU). Each
// distinct word as written gets an id; its case-folded form is looked up in the language's stop
// words and, when it is none, stemmed once. Keywords then only look words up, so a list of
// millions of keywords over a vocabulary of thousands stems a few thousand times.

#include "core/TextBytes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sb_stemmer;

namespace plovera::themes {

class WordTable {
public:
    static constexpr std::uint32_t kStopWord = 0xffffffffU;

    // Throws std::invalid_argument when the stemmer library has no such language.
    explicit WordTable(std::string_view language);
    ~WordTable();
    WordTable(const WordTable&) = delete;
    WordTable& operator=(const WordTable&) = delete;

    // Appends the ids of the keyword's words, in order, stop words left out.
    void split(std::string_view keyword, std::vector<std::uint32_t>& words);

    // The word as written.
    std::string_view spelling(std::uint32_t word) const;
    // The id of the word's stem; words with the same stem share it.
    std::uint32_t stemOf(std::uint32_t word) const { return m_words[word].stem; }
    std::string_view stem(std::uint32_t stem) const;
    std::size_t wordCount() const { return m_words.size(); }
    std::size_t stemCount() const { return m_stems.size(); }

    // Unicode case folding of UTF-8 text (bytes that are not UTF-8 fold as U+FFFD).
    static std::string fold(std::string_view text);

private:
    struct Entry {
        std::size_t offset;
        std::uint32_t length;
        std::uint32_t stem;
    };
    // Interns text in an open-addressing table over entries whose bytes live in arena; returns
    // the entry's index and whether it is new.
    struct Interned {
        std::uint32_t index;
        bool added;
    };
    struct InternTable {
        std::string arena;
        std::vector<Entry> entries;
        std::vector<std::uint32_t> slots; // entry index + 1, 0 for free
        // Slots are found by the top bits of the run's keyed hash, so that no list can be
        // made ahead of time whose words all land on one slot.
        HashKey key = runHashKey();
        unsigned shift = 64;
        Interned intern(std::string_view text);
        void grow();
        std::string_view text(std::uint32_t index) const
        {
            const Entry& e = entries[index];
            return std::string_view(arena).substr(e.offset, e.length);
        }
    };

    std::uint32_t addWord(std::string_view written);
    // The id of a word as written: from the recent words below where it is one of them, else
    // from the table (added when new).
    std::uint32_t wordId(std::string_view written);
    std::uint32_t stemWord(const std::string& folded);
    void addRange(std::string_view keyword, std::size_t from, std::size_t to,
        std::vector<std::uint32_t>& words);

    struct Icu;
    std::unique_ptr<Icu> m_icu;
    struct StemmerDeleter {
        void operator()(sb_stemmer* stemmer) const;
    };
    std::unique_ptr<sb_stemmer, StemmerDeleter> m_stemmer;
    std::vector<std::string> m_stopWords; // folded, sorted

    InternTable m_written;
    std::vector<Entry>& m_words = m_written.entries;
    InternTable m_stemTable;
    std::vector<Entry>& m_stems = m_stemTable.entries;
    std::string m_foldScratch;
    // Words met lately, by a cheap hash of their first eight bytes and length, one per place:
    // a list's vocabulary is small beside its words, so most words are found here without the
    // keyed hash. A clash only sends a word on to the table, so no input makes it slow.
    struct Recent {
        std::uint64_t prefix = 0;
        std::uint32_t length = 0;
        std::uint32_t id = kStopWord;
    };
    static constexpr unsigned kRecentBits = 12;
    std::vector<Recent> m_recent = std::vector<Recent>(std::size_t { 1 } << kRecentBits);
};

// The language's stop words as the build embedded them, one list per language that has one
// (Snowball's lists); empty for a language without a list. "porter" shares the English list.
std::vector<std::string> stopWords(std::string_view language);

} // namespace plovera::themes
