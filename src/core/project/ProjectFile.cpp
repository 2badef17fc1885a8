#include "core/project/ProjectFile.h"

#include "core/Messages.h"
#include "core/PageBlock.h"
#include "core/Utf8.h"
#include "core/project/JsonText.h"

#include "core/export/Export.h"
#include "core/text.h"

// Reading goes through simdjson and writing through nlohmann's JSON: at the largest campaign
// (41 MB of keywords) simdjson parsed in half the time, and opening a project is meant to cost
// little more than opening the same keywords as a file. nlohmann's parser still says where a
// damaged file breaks (simdjson names no place) and holds the members this version does not
// know; both run only on a few small parts or on the failure path.
#include <nlohmann/json.hpp>
#include <simdjson.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace plovera {

namespace {

using Json = nlohmann::ordered_json;

// The pattern with {1}, {2}, ... replaced by the values in order.
std::string fill(std::string_view pattern, std::initializer_list<std::string_view> values)
{
    std::string out(pattern);
    std::size_t n = 1;
    for (const std::string_view value : values) {
        // Appended rather than "{" + number + "}", which g++ 12 at -O3 warns of (-Wrestrict).
        std::string mark(1, '{');
        mark += std::to_string(n++);
        mark += '}';
        if (const std::size_t at = out.find(mark); at != std::string::npos)
            out.replace(at, mark.size(), value);
    }
    return out;
}

// Member names, in the order the file writes them.
namespace key {
constexpr const char* kFormat = "format";
constexpr const char* kVersion = "version";
constexpr const char* kSettings = "settings";
constexpr const char* kAds = "ads";
constexpr const char* kResponsiveAds = "responsiveAds";
constexpr const char* kNegatives = "negatives";
constexpr const char* kThemes = "themes";
constexpr const char* kExport = "export";
constexpr const char* kMixer = "mixer";
constexpr const char* kKeywords = "keywords";
constexpr const char* kSearchTerms = "searchTerms";

constexpr const char* kCampaign = "campaign";
constexpr const char* kAdGroupNaming = "adGroupNaming";
constexpr const char* kKeywordsPerAdGroup = "keywordsPerAdGroup";
constexpr const char* kMaxCpc = "maxCpc";
constexpr const char* kMatchTypes = "matchTypes";
constexpr const char* kCleanUp = "cleanUp";
constexpr const char* kDecimalSeparator = "decimalSeparator";

constexpr std::array<const char*, kAdFieldCount> kAdFields { "headline", "description1",
    "description2", "displayUrl", "destinationUrl" };

constexpr const char* kPart = "part";
constexpr const char* kText = "text";
constexpr const char* kPin = "pin";

constexpr const char* kCrossGroup = "crossGroup";

constexpr const char* kLanguage = "language";
constexpr const char* kThemesText = "themes";
constexpr const char* kUnthemed = "unthemed";

constexpr const char* kMixLists = "lists";
constexpr const char* kPermutations = "permutations";
constexpr const char* kGroupBySlot = "groupBySlot";

constexpr const char* kExportFormat = "format";
constexpr const char* kDailyBudget = "dailyBudget";
constexpr const char* kWithoutAds = "withoutAds";
constexpr const char* kAllowNegativeConflicts = "allowNegativeConflicts";
constexpr const char* kBroadNegativesAsPhrase = "broadNegativesAsPhrase";
constexpr const char* kEuPoliticalAds = "euPoliticalAds";
constexpr const char* kLastFile = "lastFile";
constexpr const char* kStandardOutputList = "standardOutputList";

constexpr const char* kReport = "report";
constexpr const char* kNgramSizes = "ngramSizes";
constexpr const char* kMinClicks = "minClicks";
constexpr const char* kMinCost = "minCost";
constexpr const char* kMaxConversions = "maxConversions";

constexpr const char* kBase64 = "base64";
} // namespace key

// The command line's names of the classic lists, in the order of ListKind.
constexpr std::array<std::string_view, 3> kListNames { "adgroups", "keywords", "adtexts" };

std::string_view listName(ListKind kind)
{
    return kListNames.at(static_cast<std::size_t>(kind));
}

std::optional<ListKind> parseListName(std::string_view name)
{
    for (std::size_t i = 0; i < kListNames.size(); ++i) {
        if (kListNames[i] == name)
            return static_cast<ListKind>(i);
    }
    return std::nullopt;
}

// The lower-case names of the match types, in the order of the check boxes.
constexpr std::array<std::string_view, kMatchTypeCount> kMatchTypeNames { "broad", "exact",
    "phrase" };

// The members of the top and of each section this version reads; anything else is kept.
const std::vector<std::string_view>& knownMembers(std::string_view section)
{
    static const std::vector<std::string_view> top { key::kFormat, key::kVersion, key::kSettings,
        key::kAds, key::kResponsiveAds, key::kNegatives, key::kThemes, key::kExport,
        key::kSearchTerms, key::kMixer, key::kKeywords };
    static const std::vector<std::string_view> settings { key::kCampaign, key::kAdGroupNaming,
        key::kKeywordsPerAdGroup, key::kMaxCpc, key::kMatchTypes, key::kCleanUp,
        key::kDecimalSeparator };
    static const std::vector<std::string_view> negatives { key::kText, key::kCrossGroup };
    static const std::vector<std::string_view> themes { key::kLanguage, key::kThemesText,
        key::kUnthemed };
    static const std::vector<std::string_view> exportChoices { key::kExportFormat,
        key::kDailyBudget, key::kWithoutAds, key::kAllowNegativeConflicts,
        key::kBroadNegativesAsPhrase, key::kEuPoliticalAds, key::kLastFile,
        key::kStandardOutputList };
    static const std::vector<std::string_view> searchTerms { key::kReport, key::kNgramSizes,
        key::kMinClicks, key::kMinCost, key::kMaxConversions };
    static const std::vector<std::string_view> mixer { key::kMixLists, key::kPermutations,
        key::kGroupBySlot };
    static const std::vector<std::string_view> none;
    if (section.empty())
        return top;
    if (section == key::kSettings)
        return settings;
    if (section == key::kNegatives)
        return negatives;
    if (section == key::kThemes)
        return themes;
    if (section == key::kExport)
        return exportChoices;
    if (section == key::kSearchTerms)
        return searchTerms;
    if (section == key::kMixer)
        return mixer;
    return none;
}

bool isKnown(std::string_view section, std::string_view member)
{
    const auto& known = knownMembers(section);
    return std::find(known.begin(), known.end(), member) != known.end();
}

bool isUtf8(std::string_view text)
{
    return simdjson::validate_utf8(text.data(), text.size());
}

constexpr std::string_view kBase64Alphabet
    = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string base64Encode(std::string_view bytes)
{
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t v = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i]))
                << 16
            | static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8
            | static_cast<unsigned char>(bytes[i + 2]);
        for (int s = 18; s >= 0; s -= 6)
            out += kBase64Alphabet[(v >> s) & 63];
    }
    if (const std::size_t rest = bytes.size() - i; rest > 0) {
        std::uint32_t v = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        if (rest == 2)
            v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        out += kBase64Alphabet[(v >> 18) & 63];
        out += kBase64Alphabet[(v >> 12) & 63];
        out += rest == 2 ? kBase64Alphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Strict: only the alphabet, padded to a multiple of 4, no bits left over.
std::optional<std::string> base64Decode(std::string_view text)
{
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::uint32_t v = 0;
        int padding = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            std::size_t digit = 0;
            if (c == '=' && i + 4 == text.size() && k >= 2) {
                ++padding;
            } else {
                digit = kBase64Alphabet.find(c);
                if (digit == std::string_view::npos || padding > 0)
                    return std::nullopt;
            }
            v = v << 6 | static_cast<std::uint32_t>(digit);
        }
        if ((padding == 1 && (v & 0xFF) != 0) || (padding == 2 && (v & 0xFFFF) != 0))
            return std::nullopt;
        out += static_cast<char>(v >> 16);
        if (padding < 2)
            out += static_cast<char>((v >> 8) & 0xFF);
        if (padding < 1)
            out += static_cast<char>(v & 0xFF);
    }
    return out;
}

Json textValue(std::string_view text)
{
    if (isUtf8(text))
        return std::string(text);
    Json wrapped = Json::object();
    wrapped[key::kBase64] = base64Encode(text);
    return wrapped;
}

// The bytes of a word that must be escaped in a JSON string (a control below 0x20, a quote or a
// backslash), each marked by its high bit. The lowest mark is always exact: a false one can only
// come from a borrow out of a marked byte below it. Bytes past ASCII are never marked.
constexpr std::uint64_t specialBytes(std::uint64_t word)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    const auto zeroByte = [](std::uint64_t w) { return (w - kOnes) & ~w & kHighBits; };
    return ((word - kOnes * 0x20) & ~word & kHighBits) | zeroByte(word ^ (kOnes * '"'))
        | zeroByte(word ^ (kOnes * '\\'));
}

constexpr bool isSpecial(unsigned char c)
{
    return c < 0x20 || c == '"' || c == '\\';
}

// The longest escape of one byte: \u00XX.
constexpr std::size_t kLongestEscape = 6;

// How a text's line breaks are escaped.
enum class Breaks {
    // A text of its own: CR is \r and LF is \n.
    AsText,
    // A run of lines: every break (CR LF, LF or a lone CR) is one \n, as the lines are joined
    // in the file.
    AsLineFeed,
};

// The inside of a JSON string literal of text (no quotes), written from out on; returns the end.
// out must have room for kLongestEscape bytes per byte of text. Clean bytes are copied a word
// at a time, stored before they are looked at, up to the first that needs escaping. crPending
// says that the text before this slice of a run ended in CR, so that a LF first is its pair;
// it is left saying whether this slice does.
template <Breaks kBreaks> char* escapeSlice(std::string_view text, char* out, bool& crPending)
{
    static constexpr std::string_view kHex = "0123456789abcdef";
    const char* const in = text.data();
    const std::size_t n = text.size();
    std::size_t i = 0;
    if constexpr (kBreaks == Breaks::AsLineFeed) {
        if (crPending && n > 0 && in[0] == '\n')
            i = 1;
        crPending = false;
    }
    const auto put = [&out](std::string_view escape) {
        std::memcpy(out, escape.data(), escape.size());
        out += escape.size();
    };
    for (;;) {
        bool found = false;
#if defined(__SSE2__)
        // Sixteen at a time where the processor has the instructions for it (every x86-64):
        // the mask names the special bytes exactly.
        while (n - i >= 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
            const __m128i control
                = _mm_cmpeq_epi8(_mm_subs_epu8(bytes, _mm_set1_epi8(0x1F)), _mm_setzero_si128());
            const __m128i quote = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('"'));
            const __m128i backslash = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\'));
            const auto marks = static_cast<unsigned>(
                _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(control, quote), backslash)));
            if (marks == 0) {
                i += 16;
                out += 16;
                continue;
            }
            const auto clean = static_cast<std::size_t>(std::countr_zero(marks));
            i += clean;
            out += clean;
            found = true;
            break;
        }
#endif
        while (!found && n - i >= 8) {
            std::uint64_t word;
            std::memcpy(&word, in + i, sizeof word);
            std::memcpy(out, &word, sizeof word);
            const std::uint64_t marks = specialBytes(word);
            if (marks == 0) {
                i += 8;
                out += 8;
                continue;
            }
            std::size_t clean = 0;
            if constexpr (std::endian::native == std::endian::little) {
                clean = static_cast<std::size_t>(std::countr_zero(marks)) / 8;
            } else {
                while (!isSpecial(static_cast<unsigned char>(in[i + clean])))
                    ++clean;
            }
            i += clean;
            out += clean;
            break;
        }
        while (i < n && !isSpecial(static_cast<unsigned char>(in[i])))
            *out++ = in[i++];
        if (i == n)
            return out;
        const auto c = static_cast<unsigned char>(in[i++]);
        switch (c) {
        case '"':
            put("\\\"");
            break;
        case '\\':
            put("\\\\");
            break;
        case '\n':
            put("\\n");
            break;
        case '\r':
            if constexpr (kBreaks == Breaks::AsLineFeed) {
                put("\\n");
                if (i < n && in[i] == '\n')
                    ++i;
                else if (i == n)
                    crPending = true;
            } else {
                put("\\r");
            }
            break;
        case '\t':
            put("\\t");
            break;
        default:
            put("\\u00");
            *out++ = kHex[c >> 4];
            *out++ = kHex[c & 15];
        }
    }
}

// The project's bytes on their way to a sink: gathered in one buffer, reused, that is handed on
// whenever it fills, so the keyword text is escaped straight into it and never held whole.
class ProjectStream {
public:
    ProjectStream(ListSink& sink, std::size_t bufferSize)
        : m_sink(sink)
        , m_capacity(std::max(bufferSize, 2 * kLongestEscape))
        , m_buffer(new char[m_capacity])
    {
    }

    void append(std::string_view bytes)
    {
        if (bytes.size() > m_capacity - m_used) {
            flush();
            if (bytes.size() > m_capacity) {
                m_sink.write(bytes);
                return;
            }
        }
        std::memcpy(m_buffer.get() + m_used, bytes.data(), bytes.size());
        m_used += bytes.size();
    }

    // Text escaped for a JSON string literal, in slices that fit the room left.
    template <Breaks kBreaks> void appendEscaped(std::string_view text)
    {
        bool crPending = false;
        while (!text.empty()) {
            std::size_t slice = std::min(text.size(), (m_capacity - m_used) / kLongestEscape);
            if (slice == 0) {
                flush();
                slice = std::min(text.size(), m_capacity / kLongestEscape);
            }
            char* const start = m_buffer.get() + m_used;
            m_used += static_cast<std::size_t>(
                escapeSlice<kBreaks>(text.substr(0, slice), start, crPending) - start);
            text.remove_prefix(slice);
        }
    }

    void flush()
    {
        if (m_used > 0)
            m_sink.write(std::string_view(m_buffer.get(), m_used));
        m_used = 0;
    }

private:
    ListSink& m_sink;
    std::size_t m_capacity;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_used = 0;
};

// Whether every line is UTF-8, taken a run at a time where the lines give runs.
bool linesAreUtf8(const KeywordLines& lines)
{
    std::string buffer;
    for (std::int64_t i = 0; i < lines.lineCount();) {
        if (const auto run = lines.lineRun(i)) {
            if (!isUtf8(run->text))
                return false;
            i += run->count;
        } else {
            if (!isUtf8(lineAt(lines, i, buffer)))
                return false;
            ++i;
        }
    }
    return true;
}

// The keyword lines joined by LF as a JSON value: a string literal, or a base64 object when
// the lines are not UTF-8. Escaping only turns ASCII into ASCII, so the literal is UTF-8
// exactly when the lines are. Written by hand, not through nlohmann's dump, which took three
// times as long on the largest campaign; runs of lines are escaped whole, their breaks turned
// into \n on the way.
void appendKeywords(ProjectStream& out, const KeywordLines& lines)
{
    std::string line;
    if (!linesAreUtf8(lines)) {
        std::string joined;
        for (std::int64_t i = 0; i < lines.lineCount(); ++i) {
            if (i > 0)
                joined += '\n';
            lines.readLine(i, line);
            joined += line;
        }
        out.append(textValue(joined).dump());
        return;
    }
    out.append("\"");
    for (std::int64_t i = 0; i < lines.lineCount();) {
        if (i > 0)
            out.append("\\n");
        if (const auto run = lines.lineRun(i)) {
            out.appendEscaped<Breaks::AsLineFeed>(run->text);
            i += run->count;
        } else {
            out.appendEscaped<Breaks::AsText>(lineAt(lines, i, line));
            ++i;
        }
    }
    out.append("\"");
}

// Gathers the bytes into one string.
class StringSink final : public ListSink {
public:
    explicit StringSink(std::string& out)
        : m_out(out)
    {
    }
    void write(std::string_view bytes) override { m_out.append(bytes); }

private:
    std::string& m_out;
};

Json settingsJson(const StepSettings& settings)
{
    Json j = Json::object();
    j[key::kCampaign] = textValue(settings.campaignText);
    j[key::kAdGroupNaming] = std::string(adGroupNamingName(settings.naming));
    j[key::kKeywordsPerAdGroup] = textValue(settings.keywordsPerAdGroupText);
    j[key::kMaxCpc] = textValue(settings.cpcText);
    Json matchTypes = Json::array();
    for (std::size_t i = 0; i < kMatchTypeCount; ++i) {
        if (settings.matchTypeChecked[i])
            matchTypes.push_back(std::string(kMatchTypeNames[i]));
    }
    j[key::kMatchTypes] = std::move(matchTypes);
    j[key::kCleanUp] = settings.cleanUp;
    j[key::kDecimalSeparator] = textValue(settings.decimalSeparator);
    return j;
}

// The members this version does not know, as readProject keeps them: one JSON object of the
// top's members as written, with an object of their own for those of a known section
// ({"timeZone": "UTC", "settings": {"bidStrategy": {...}}}).
void appendKept(std::string& out, std::string_view writtenName, std::string_view value)
{
    if (out.size() > 1)
        out += ',';
    out += writtenName;
    out += ':';
    out += value;
}

// A JSON value dumped at the top, as it stands one level in.
std::string indented(std::string dumped)
{
    for (std::size_t at = dumped.find('\n'); at != std::string::npos;
         at = dumped.find('\n', at + 1))
        dumped.insert(at + 1, "  ");
    return dumped;
}

// The file's head: every member but the keywords, in the writer's order, the kept members after
// this version's own in the top and in each section, as they were written.
std::string projectHead(const Json& top, std::string_view keptJson)
{
    std::vector<json::Member> kept;
    if (!keptJson.empty() && json::checkJson(keptJson, &kept, 2))
        kept.clear();
    const auto keptIn = [&](std::string_view section) -> const json::Member* {
        for (const json::Member& member : kept)
            // A member named "" is no section: knownMembers("") is the top's own list.
            if (member.name == section && isKnown("", section) && !knownMembers(section).empty())
                return &member;
        return nullptr;
    };
    std::string head = "{";
    const auto startMember = [&](std::string_view writtenName) {
        head += head.size() > 1 ? ",\n  " : "\n  ";
        head += writtenName;
        head += ": ";
    };
    for (const auto& [name, value] : top.items()) {
        startMember(Json(name).dump());
        std::string dumped = indented(value.dump(2));
        const json::Member* section = keptIn(name);
        if (section && !section->members.empty() && value.is_object()) {
            constexpr std::string_view kClose = "\n  }";
            if (dumped == "{}")
                dumped = "{";
            else
                dumped.resize(dumped.size() - kClose.size());
            for (std::size_t i = 0; i < section->members.size(); ++i) {
                dumped += dumped.size() > 1 ? ",\n    " : "\n    ";
                dumped += section->members[i].writtenName;
                dumped += ": ";
                dumped += section->members[i].value;
            }
            dumped += kClose;
        }
        head += dumped;
    }
    for (const json::Member& member : kept) {
        if (keptIn(member.name))
            continue;
        startMember(member.writtenName);
        head += member.value;
    }
    startMember(Json(key::kKeywords).dump());
    return head;
}

// Reading.

struct BadField {
    std::string path;
    std::string want;
};

std::string joinPath(std::string_view section, std::string_view member)
{
    return section.empty() ? std::string(member) : std::string(section) + "." + std::string(member);
}

std::string readText(simdjson::dom::element value, const std::string& path)
{
    std::string_view text;
    if (value.get_string().get(text) == simdjson::SUCCESS)
        return std::string(text);
    simdjson::dom::object wrapped;
    if (value.get_object().get(wrapped) == simdjson::SUCCESS && wrapped.size() == 1) {
        std::string_view encoded;
        if (wrapped[key::kBase64].get_string().get(encoded) == simdjson::SUCCESS) {
            if (auto decoded = base64Decode(encoded))
                return std::move(*decoded);
            throw BadField { path, std::string(text::kProjectWantsBase64) };
        }
    }
    throw BadField { path, std::string(text::kProjectWantsText) };
}

bool readBool(simdjson::dom::element value, const std::string& path)
{
    bool on = false;
    if (value.get_bool().get(on) != simdjson::SUCCESS)
        throw BadField { path, std::string(text::kProjectWantsBool) };
    return on;
}

simdjson::dom::object readObject(simdjson::dom::element value, const std::string& path)
{
    simdjson::dom::object object;
    if (value.get_object().get(object) != simdjson::SUCCESS)
        throw BadField { path, std::string(text::kProjectWantsObject) };
    return object;
}

simdjson::dom::array readArray(simdjson::dom::element value, const std::string& path)
{
    simdjson::dom::array array;
    if (value.get_array().get(array) != simdjson::SUCCESS)
        throw BadField { path, std::string(text::kProjectWantsArray) };
    return array;
}

template <typename Enum, std::size_t N>
Enum readChoice(simdjson::dom::element value, const std::string& path,
    std::optional<Enum> (*parse)(std::string_view), const std::array<Enum, N>& all,
    std::string_view (*name)(Enum))
{
    std::string_view text;
    if (value.get_string().get(text) == simdjson::SUCCESS) {
        if (const auto choice = parse(text))
            return *choice;
    }
    std::string names;
    for (const Enum choice : all) {
        if (!names.empty())
            names += ", ";
        names += name(choice);
    }
    throw BadField { path, fill(text::kProjectWantsOneOf, { names }) };
}

// The members of a section: each known one handed to read. The others were kept as written
// before the text came here (keptMembers), and stand as 0 in it.
template <typename Read>
void readSection(simdjson::dom::object object, std::string_view section, Read read)
{
    for (const auto field : object) {
        if (isKnown(section, field.key))
            read(field.key, field.value);
    }
}

void readSettings(simdjson::dom::object object, StepSettings& settings)
{
    readSection(object, key::kSettings, [&](std::string_view name, simdjson::dom::element value) {
        const std::string path = joinPath(key::kSettings, name);
        if (name == key::kCampaign) {
            settings.campaignText = readText(value, path);
        } else if (name == key::kAdGroupNaming) {
            settings.naming = readChoice(value, path, parseAdGroupNaming,
                std::array {
                    AdGroupNaming::Campaign, AdGroupNaming::Keyword, AdGroupNaming::Theme },
                adGroupNamingName);
        } else if (name == key::kKeywordsPerAdGroup) {
            settings.keywordsPerAdGroupText = readText(value, path);
        } else if (name == key::kMaxCpc) {
            settings.cpcText = readText(value, path);
        } else if (name == key::kMatchTypes) {
            settings.matchTypeChecked = { false, false, false };
            std::string names;
            for (const std::string_view type : kMatchTypeNames)
                names += (names.empty() ? "" : ", ") + std::string(type);
            for (const auto item : readArray(value, path)) {
                std::string_view type;
                const auto at = std::find(kMatchTypeNames.begin(), kMatchTypeNames.end(),
                    item.get_string().get(type) == simdjson::SUCCESS ? type : std::string_view());
                if (at == kMatchTypeNames.end())
                    throw BadField { path, fill(text::kProjectWantsOneOf, { names }) };
                settings.matchTypeChecked[static_cast<std::size_t>(at - kMatchTypeNames.begin())]
                    = true;
            }
        } else if (name == key::kCleanUp) {
            settings.cleanUp = readBool(value, path);
        } else if (name == key::kDecimalSeparator) {
            settings.decimalSeparator = readText(value, path);
        }
    });
}

std::vector<Ad> readAds(simdjson::dom::element value)
{
    std::vector<Ad> ads;
    std::size_t index = 0;
    for (const auto item : readArray(value, key::kAds)) {
        const std::string itemPath = std::string(key::kAds) + "[" + std::to_string(index++) + "]";
        Ad ad;
        for (const auto field : readObject(item, itemPath)) {
            for (std::size_t f = 0; f < kAdFieldCount; ++f) {
                if (field.key == key::kAdFields[f])
                    ad.texts[f] = readText(field.value, joinPath(itemPath, field.key));
            }
        }
        ads.push_back(std::move(ad));
    }
    return ads;
}

std::vector<ResponsiveAdLine> readResponsiveAds(simdjson::dom::element value)
{
    std::vector<ResponsiveAdLine> lines;
    std::size_t index = 0;
    for (const auto item : readArray(value, key::kResponsiveAds)) {
        const std::string itemPath
            = std::string(key::kResponsiveAds) + "[" + std::to_string(index++) + "]";
        ResponsiveAdLine line;
        for (const auto field : readObject(item, itemPath)) {
            const std::string path = joinPath(itemPath, field.key);
            if (field.key == key::kPart) {
                line.part = readChoice(field.value, path, parseResponsiveAdPart,
                    std::array { ResponsiveAdPart::Headline, ResponsiveAdPart::Description,
                        ResponsiveAdPart::Path1, ResponsiveAdPart::Path2,
                        ResponsiveAdPart::FinalUrl },
                    responsiveAdPartName);
            } else if (field.key == key::kText) {
                line.text = readText(field.value, path);
            } else if (field.key == key::kPin) {
                std::int64_t pin = -1;
                if (field.value.get_int64().get(pin) != simdjson::SUCCESS || pin < 0 || pin > 3)
                    throw BadField { path, std::string(text::kProjectWantsPin) };
                line.pin = static_cast<int>(pin);
            }
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// The line and column of a byte of the file, counted from 1, the column in characters.
std::pair<std::int64_t, std::int64_t> placeOf(std::string_view bytes, std::size_t at)
{
    at = std::min(at, bytes.size());
    std::int64_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < at; ++i) {
        if (bytes[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    std::int64_t column = 1;
    for (std::size_t i = lineStart; i < at; ++i) {
        if ((static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80)
            ++column;
    }
    return { line, column };
}

ProjectReadError damaged(std::string_view bytes, const json::Break& broken)
{
    const auto [line, column] = placeOf(bytes, broken.offset);
    return { ProjectReadError::Kind::Damaged,
        fill(text::kProjectDamagedAt,
            { std::to_string(line), std::to_string(column), json::faultText(broken.fault) }),
        line, column };
}

// The members of the file that this version does not read, kept as written (appendKept's
// form), and blanked out of text (the file's bytes, to be read) so that only this version's
// own members are read: each value becomes 0 and spaces, every offset staying where it was.
std::string keptMembers(
    const std::vector<json::Member>& members, std::string_view bytes, char* text)
{
    const auto blank = [&](std::string_view value) {
        char* const at = text + (value.data() - bytes.data());
        at[0] = '0';
        std::fill(at + 1, at + value.size(), ' ');
    };
    std::string kept = "{";
    // A section's kept members under its own name, in the writer's order of the sections, so
    // that a file saved again keeps the same text.
    std::vector<std::string> sections(knownMembers("").size(), "{");
    for (const json::Member& member : members) {
        if (!isKnown("", member.name)) {
            appendKept(kept, member.writtenName, member.value);
            blank(member.value);
            continue;
        }
        // The members of a known list or text (the keywords' base64) are read, not kept.
        if (knownMembers(member.name).empty())
            continue;
        const auto& top = knownMembers("");
        std::string& section = sections[static_cast<std::size_t>(
            std::find(top.begin(), top.end(), member.name) - top.begin())];
        for (const json::Member& inner : member.members) {
            if (!isKnown(member.name, inner.name)) {
                appendKept(section, inner.writtenName, inner.value);
                blank(inner.value);
            }
        }
    }
    for (std::size_t i = 0; i < sections.size(); ++i) {
        if (sections[i].size() > 1)
            appendKept(kept, Json(std::string(knownMembers("")[i])).dump(), sections[i] + "}");
    }
    return kept.size() == 1 ? std::string() : kept + "}";
}

// "MAJOR.MINOR" with plain digits.
std::optional<std::pair<int, int>> parseVersion(std::string_view text)
{
    const std::size_t dot = text.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == text.size())
        return std::nullopt;
    int major = 0;
    int minor = 0;
    const char* end = text.data() + text.size();
    const auto a = std::from_chars(text.data(), text.data() + dot, major);
    const auto b = std::from_chars(text.data() + dot + 1, end, minor);
    if (a.ec != std::errc() || a.ptr != text.data() + dot || b.ec != std::errc() || b.ptr != end
        || text[0] == '+' || text[dot + 1] == '+')
        return std::nullopt;
    return std::pair { major, minor };
}

std::string versionText(int major, int minor)
{
    return std::to_string(major) + "." + std::to_string(minor);
}

} // namespace

void writeProject(const CampaignModel& model, ListSink& sink, std::size_t bufferSize)
{
    Json top = Json::object();
    top[key::kFormat] = std::string(kProjectFormatName);
    top[key::kVersion] = versionText(kProjectMajorVersion, kProjectMinorVersion);
    top[key::kSettings] = settingsJson(model.settings());

    Json ads = Json::array();
    for (const Ad& ad : model.ads()) {
        Json item = Json::object();
        for (std::size_t f = 0; f < kAdFieldCount; ++f)
            item[key::kAdFields[f]] = textValue(ad.texts[f]);
        ads.push_back(std::move(item));
    }
    top[key::kAds] = std::move(ads);

    Json responsive = Json::array();
    for (const ResponsiveAdLine& line : model.responsiveAdLines()) {
        Json item = Json::object();
        item[key::kPart] = std::string(responsiveAdPartName(line.part));
        item[key::kText] = textValue(line.text);
        item[key::kPin] = line.pin;
        responsive.push_back(std::move(item));
    }
    top[key::kResponsiveAds] = std::move(responsive);

    Json negatives = Json::object();
    negatives[key::kText] = textValue(model.negativesText());
    negatives[key::kCrossGroup] = model.crossNegatives();
    top[key::kNegatives] = std::move(negatives);

    Json themes = Json::object();
    themes[key::kLanguage] = textValue(model.themes().language);
    themes[key::kThemesText] = textValue(model.themes().themesText);
    themes[key::kUnthemed] = std::string(unthemedKeywordsName(model.themes().unthemed));
    top[key::kThemes] = std::move(themes);

    const ExportChoices& choices = model.exportChoices();
    Json exportJson = Json::object();
    exportJson[key::kExportFormat] = std::string(exportFormatName(choices.format));
    exportJson[key::kDailyBudget]
        = choices.dailyBudgetText ? textValue(*choices.dailyBudgetText) : Json(nullptr);
    exportJson[key::kWithoutAds] = choices.withoutAds;
    exportJson[key::kAllowNegativeConflicts] = choices.allowNegativeConflicts;
    exportJson[key::kBroadNegativesAsPhrase] = choices.broadNegativesAsPhrase;
    exportJson[key::kEuPoliticalAds] = std::string(euPoliticalAdsName(choices.euPoliticalAds));
    exportJson[key::kLastFile] = textValue(model.lastExportFileName());
    exportJson[key::kStandardOutputList]
        = choices.listToStdout ? Json(std::string(listName(*choices.listToStdout))) : Json(nullptr);
    top[key::kExport] = std::move(exportJson);

    // Only once the search terms dialog was used, so that every other project keeps its bytes.
    if (const SearchTermsChoices& searchTerms = model.searchTerms(); !searchTerms.empty()) {
        Json section = Json::object();
        section[key::kReport] = textValue(searchTerms.reportPath);
        section[key::kNgramSizes] = textValue(searchTerms.ngramSizes);
        section[key::kMinClicks] = textValue(searchTerms.minClicks);
        section[key::kMinCost] = textValue(searchTerms.minCost);
        section[key::kMaxConversions] = textValue(searchTerms.maxConversions);
        top[key::kSearchTerms] = std::move(section);
    }

    // Only a project whose keywords were mixed holds the lists, so that every other project
    // reads as it always did.
    if (const MixerLists& mixer = model.mixer(); mixer != MixerLists()) {
        Json mixerJson = Json::object();
        Json lists = Json::array();
        for (const std::string& list : mixer.lists)
            lists.push_back(textValue(list));
        mixerJson[key::kMixLists] = std::move(lists);
        mixerJson[key::kPermutations] = mixer.permutations;
        mixerJson[key::kGroupBySlot] = mixer.groupBySlot;
        top[key::kMixer] = std::move(mixerJson);
    }

    // The keywords come last, after the head.
    ProjectStream stream(sink, bufferSize);
    stream.append(projectHead(top, model.unknownProjectFields()));
    appendKeywords(stream, *model.keywords());
    stream.append("\n}\n");
    stream.flush();
}

std::string writeProject(const CampaignModel& model)
{
    const KeywordLines& lines = *model.keywords();
    std::string out;
    out.reserve(lines.textSizeHint() + static_cast<std::size_t>(lines.lineCount()) * 2 + 4096);
    // Tens of megabytes written once: huge pages save most of the page faults.
    adviseHugePages(out.data(), out.capacity());
    StringSink sink(out);
    writeProject(model, sink);
    return out;
}

std::optional<ProjectReadError> readProject(std::string_view bytes, CampaignModel& model)
{
    // A byte order mark some editors add when the file is saved by hand.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);

    // The UTF-8 of what simdjson reads is simdjson's to check, as it reads; the kept members'
    // is checked here, since simdjson never sees them.
    std::vector<json::Member> members;
    if (const auto broken = json::checkJson(bytes, &members, 2, json::Utf8::LeftToTheReader))
        return damaged(bytes, *broken);
    simdjson::padded_string padded(bytes.data(), bytes.size());
    std::string kept = keptMembers(members, bytes, padded.data());
    const auto notUtf8 = [&] {
        return damaged(bytes, json::Break { json::Fault::NotUtf8, validUtf8Prefix(bytes) });
    };
    if (!simdjson::validate_utf8(kept.data(), kept.size()))
        return notUtf8();
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (const auto error = parser.parse(padded).get(root); error != simdjson::SUCCESS) {
        if (error == simdjson::UTF8_ERROR)
            return notUtf8();
        // The text is JSON, and what is left of it is this version's own members: one of them
        // holds a number past what a reader of 64-bit numbers takes.
        if (const auto at
            = json::firstOutsizedNumber(std::string_view(padded.data(), bytes.size()))) {
            const auto [line, column] = placeOf(bytes, *at);
            return ProjectReadError { ProjectReadError::Kind::BadField,
                fill(
                    text::kProjectNumberTooLarge, { std::to_string(line), std::to_string(column) }),
                line, column };
        }
        return ProjectReadError { ProjectReadError::Kind::BadField,
            std::string(text::kProjectUnreadable), 0, 0 };
    }

    simdjson::dom::object top;
    std::string_view format;
    if (root.get_object().get(top) != simdjson::SUCCESS
        || top[key::kFormat].get_string().get(format) != simdjson::SUCCESS
        || format != kProjectFormatName)
        return ProjectReadError { ProjectReadError::Kind::NotAProject,
            std::string(text::kProjectNotAProject), 0, 0 };

    std::string_view versionString;
    if (top[key::kVersion].get_string().get(versionString) != simdjson::SUCCESS)
        versionString = {};
    const auto version = parseVersion(versionString);
    if (!version || version->first < 1) {
        return ProjectReadError { ProjectReadError::Kind::BadVersion,
            fill(text::kProjectBadVersion, { quotedEntry(versionString) }), 0, 0 };
    }
    if (version->first > kProjectMajorVersion) {
        return ProjectReadError { ProjectReadError::Kind::NewerVersion,
            fill(text::kProjectNewerVersion,
                { versionString, versionText(kProjectMajorVersion, kProjectMinorVersion) }),
            0, 0 };
    }

    CampaignModel read;
    try {
        readSection(top, "", [&](std::string_view name, simdjson::dom::element value) {
            const std::string path(name);
            if (name == key::kSettings) {
                StepSettings settings;
                readSettings(readObject(value, path), settings);
                read.setSettings(std::move(settings));
            } else if (name == key::kAds) {
                read.setAds(readAds(value));
            } else if (name == key::kResponsiveAds) {
                read.setResponsiveAdLines(readResponsiveAds(value));
            } else if (name == key::kNegatives) {
                readSection(readObject(value, path), key::kNegatives,
                    [&](std::string_view member, simdjson::dom::element v) {
                        const std::string memberPath = joinPath(name, member);
                        if (member == key::kText)
                            read.setNegativesText(readText(v, memberPath));
                        else if (member == key::kCrossGroup)
                            read.setCrossNegatives(readBool(v, memberPath));
                    });
            } else if (name == key::kSearchTerms) {
                SearchTermsChoices choices;
                readSection(readObject(value, path), key::kSearchTerms,
                    [&](std::string_view member, simdjson::dom::element v) {
                        const std::string memberPath = joinPath(name, member);
                        std::string* const field = member == key::kReport ? &choices.reportPath
                            : member == key::kNgramSizes                  ? &choices.ngramSizes
                            : member == key::kMinClicks                   ? &choices.minClicks
                            : member == key::kMinCost                     ? &choices.minCost
                            : member == key::kMaxConversions              ? &choices.maxConversions
                                                                          : nullptr;
                        if (field)
                            *field = readText(v, memberPath);
                    });
                read.setSearchTerms(std::move(choices));
            } else if (name == key::kThemes) {
                ThemeSettings themes;
                readSection(readObject(value, path), key::kThemes,
                    [&](std::string_view member, simdjson::dom::element v) {
                        const std::string memberPath = joinPath(name, member);
                        if (member == key::kLanguage)
                            themes.language = readText(v, memberPath);
                        else if (member == key::kThemesText)
                            themes.themesText = readText(v, memberPath);
                        else if (member == key::kUnthemed)
                            themes.unthemed = readChoice(v, memberPath, parseUnthemedKeywords,
                                std::array { UnthemedKeywords::OwnAdGroup,
                                    UnthemedKeywords::AutomaticThemes },
                                unthemedKeywordsName);
                    });
                read.setThemes(std::move(themes));
            } else if (name == key::kExport) {
                ExportChoices choices;
                readSection(readObject(value, path), key::kExport,
                    [&](std::string_view member, simdjson::dom::element v) {
                        const std::string memberPath = joinPath(name, member);
                        if (member == key::kExportFormat) {
                            choices.format = readChoice(
                                v, memberPath, parseExportFormat, kExportFormats, exportFormatName);
                        } else if (member == key::kDailyBudget) {
                            if (v.is_null())
                                choices.dailyBudgetText.reset();
                            else
                                choices.dailyBudgetText = readText(v, memberPath);
                        } else if (member == key::kWithoutAds) {
                            choices.withoutAds = readBool(v, memberPath);
                        } else if (member == key::kAllowNegativeConflicts) {
                            choices.allowNegativeConflicts = readBool(v, memberPath);
                        } else if (member == key::kBroadNegativesAsPhrase) {
                            choices.broadNegativesAsPhrase = readBool(v, memberPath);
                        } else if (member == key::kEuPoliticalAds) {
                            choices.euPoliticalAds = readChoice(v, memberPath, parseEuPoliticalAds,
                                std::array { EuPoliticalAds::Unknown, EuPoliticalAds::Yes,
                                    EuPoliticalAds::No },
                                euPoliticalAdsName);
                        } else if (member == key::kLastFile) {
                            read.setLastExportFileName(readText(v, memberPath));
                        } else if (member == key::kStandardOutputList) {
                            if (v.is_null())
                                choices.listToStdout.reset();
                            else
                                choices.listToStdout
                                    = readChoice(v, memberPath, parseListName, kAllLists, listName);
                        }
                    });
                read.setExportChoices(std::move(choices));
            } else if (name == key::kMixer) {
                MixerLists mixer;
                readSection(readObject(value, path), key::kMixer,
                    [&](std::string_view member, simdjson::dom::element v) {
                        const std::string memberPath = joinPath(name, member);
                        if (member == key::kMixLists) {
                            std::size_t index = 0;
                            for (const auto item : readArray(v, memberPath))
                                mixer.lists.push_back(readText(
                                    item, memberPath + "[" + std::to_string(index++) + "]"));
                        } else if (member == key::kPermutations) {
                            mixer.permutations = readBool(v, memberPath);
                        } else if (member == key::kGroupBySlot) {
                            std::int64_t slot = -1;
                            if (v.get_int64().get(slot) != simdjson::SUCCESS || slot < 0
                                || slot > 5)
                                throw BadField { memberPath, std::string(text::kProjectWantsSlot) };
                            mixer.groupBySlot = static_cast<int>(slot);
                        }
                    });
                read.setMixer(std::move(mixer));
            } else if (name == key::kKeywords) {
                read.setKeywordText(readText(value, path));
            }
        });
    } catch (const BadField& bad) {
        return ProjectReadError { ProjectReadError::Kind::BadField,
            fill(text::kProjectBadField, { bad.path, bad.want }), 0, 0 };
    }

    read.setUnknownProjectFields(std::move(kept));
    read.markSaved();
    model = std::move(read);
    return std::nullopt;
}

} // namespace plovera
