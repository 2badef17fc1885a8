#include "cli/ProjectFiles.h"

#include "cli/AdsFile.h"
#include "cli/AtomicFile.h"
#include "cli/Generation.h"
#include "cli/InputFile.h"
#include "cli/NegativesFile.h"
#include "cli/Options.h"
#include "cli/OptionsModel.h"
#include "cli/Signals.h"
#include "cli/WriteAll.h"
#include "core/TextBytes.h"
#include "core/ads/RsaText.h"
#include "core/keywords/KeywordFile.h"
#include "core/keywords/KeywordLines.h"
#include "core/keywords/KeywordStream.h"
#include "core/project/ProjectFile.h"
#include "core/text.h"

#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plovera::cli {

namespace {

// A project holds at most the largest keyword input, in base64 at worst, beside a few small
// texts; anything larger is not one a run could take.
constexpr std::size_t kMaxProjectBytes = kMaxKeywordInputBytes / 3 * 4 + (std::size_t { 64 } << 20);

std::string programSays(std::string_view what)
{
    std::string line(text::kCliProgramName);
    line += ": ";
    line += what;
    return line;
}

void report(const std::string& line)
{
    (void)writeAll(STDERR_FILENO, line + "\n");
}

std::string tooLargeMessage(const std::string& what, std::size_t maxBytes)
{
    std::string message = programSays(what);
    message += text::kCliInputTooLargeA;
    appendNumber(message, static_cast<std::int64_t>(maxBytes >> 20));
    message += text::kCliInputTooLargeB;
    return message;
}

bool isStdin(const std::string& path)
{
    return path.empty() || path == "-";
}

// The bytes of the file at path, as they are (no decoding: the project is UTF-8 JSON). 0 or
// the errno; EFBIG when it is larger than maxBytes.
int readBytes(const std::string& path, std::size_t maxBytes, std::string& out)
{
    const bool fromStdin = path == "-";
    const int fd = fromStdin ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int failed = 0;
    struct stat info { };
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode))
        failed = EISDIR;
    else if (S_ISREG(info.st_mode) && static_cast<std::size_t>(info.st_size) <= maxBytes)
        out.reserve(static_cast<std::size_t>(info.st_size));
    std::string block(std::size_t { 256 } << 10, '\0');
    while (failed == 0) {
        const ssize_t got = ::read(fd, block.data(), block.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            failed = errno;
        if (got <= 0)
            break;
        if (out.size() + static_cast<std::size_t>(got) > maxBytes)
            failed = EFBIG;
        else
            out.append(block.data(), static_cast<std::size_t>(got));
    }
    if (!fromStdin)
        ::close(fd);
    return failed;
}

// Whether the output path is, or leads to, the same regular file as the input path.
bool sameFile(const std::string& output, const std::string& input)
{
    struct stat out { };
    struct stat in { };
    if (::stat(output.c_str(), &out) != 0 || !S_ISREG(out.st_mode))
        return false;
    const int got = isStdin(input) ? ::fstat(STDIN_FILENO, &in) : ::stat(input.c_str(), &in);
    return got == 0 && S_ISREG(in.st_mode) && in.st_dev == out.st_dev && in.st_ino == out.st_ino;
}

std::string inputName(const std::string& what, const std::string& path)
{
    return isStdin(path) ? std::string("standard input") : what + " '" + path + "'";
}

} // namespace

std::optional<std::string> readProjectFile(const std::string& path, CampaignModel& model)
{
    const std::string what = path == "-" ? std::string(text::kCliProjectOnStdin)
                                         : std::string(text::kCliTheProject) + "'" + path + "'";
    std::string bytes;
    if (const int failed = readBytes(path, kMaxProjectBytes, bytes); failed != 0) {
        if (failed == EFBIG)
            return tooLargeMessage(what, kMaxProjectBytes);
        return programSays(std::string(text::kCliCannotRead) + what + ": " + std::strerror(failed));
    }
    if (const auto refused = readProject(bytes, model))
        return programSays(std::string(text::kCliCannotOpen) + what + ": " + refused->message);
    return std::nullopt;
}

void feedProjectKeywords(
    const KeywordLines& lines, KeywordStream& stream, const std::function<void()>& afterBlock)
{
    // The lines are UTF-8 already, or the bytes the keyword input passed through: a byte order
    // mark in front tells the stream's decoder to take them as they are, whatever they start
    // with.
    constexpr std::size_t kBlock = std::size_t { 256 } << 10;
    stream.expectInput(lines.textSizeHint() + kBlock);
    std::string block = "\xEF\xBB\xBF";
    std::string line;
    const std::int64_t count = lines.lineCount();
    for (std::int64_t i = 0; i < count; ++i) {
        if (const auto view = lines.lineView(i)) {
            block.append(*view);
        } else {
            lines.readLine(i, line);
            block.append(line);
        }
        if (i + 1 < count)
            block += '\n';
        if (block.size() >= kBlock || i + 1 == count) {
            if (!stream.feed(block))
                return;
            block.clear();
            if (afterBlock)
                afterBlock();
        }
    }
    if (!block.empty())
        (void)stream.feed(block);
}

int saveProject(const CliOptions& options)
{
    setUpSignals(false);
    const std::string& target = options.saveProjectPath;
    // An input of this run would be replaced by the project made of it; the project read by
    // --project is read whole first and may be saved over.
    std::vector<std::pair<std::string, std::string>> inputs;
    if (!options.keywordsFromProject && !options.mixer)
        inputs.emplace_back(
            inputName("the keyword file", options.keywordsPath), options.keywordsPath);
    for (const std::string& path : options.mixPaths)
        inputs.emplace_back("the mix list '" + path + "'", path);
    if (!options.adsPath.empty())
        inputs.emplace_back(inputName("the ads file", options.adsPath), options.adsPath);
    if (!options.rsaPath.empty())
        inputs.emplace_back(inputName("the responsive ads file", options.rsaPath), options.rsaPath);
    if (!options.negativesPath.empty())
        inputs.emplace_back(
            inputName("the negatives file", options.negativesPath), options.negativesPath);
    if (!options.themesPath.empty())
        inputs.emplace_back(inputName("the themes file", options.themesPath), options.themesPath);
    for (const auto& [what, path] : inputs) {
        if (sameFile(target, path)) {
            report(programSays(
                "the output '" + target + "' is " + what + std::string(text::kCliOutputIsInput)));
            return kExitBadInput;
        }
    }

    // The other files' texts as the run would read them; a file that cannot be read is refused
    // here as the run would refuse it.
    const auto readText = [&](const std::string& what, const std::string& path,
                              std::size_t maxBytes, std::string& out) {
        std::string error;
        bool tooLarge = false;
        if (readWholeInput(path, maxBytes, out, error, tooLarge))
            return true;
        report(tooLarge ? tooLargeMessage(what + " '" + path + "'", maxBytes)
                        : programSays("cannot read " + what + " '" + path + "': " + error));
        return false;
    };
    OptionInputs read;
    if (!options.themesPath.empty()) {
        std::string themes;
        if (!readText("the themes file", options.themesPath, kMaxAdsFileBytes, themes))
            return kExitBadInput;
        read.themesText = themesTextOf(themes);
    }
    if (!options.negativesPath.empty()) {
        std::string negatives;
        if (!readText(
                "the negatives file", options.negativesPath, kMaxNegativesFileBytes, negatives))
            return kExitBadInput;
        read.negativesText = std::move(negatives);
    }
    if (!options.rsaPath.empty()) {
        std::string rsa;
        if (!readText("the responsive ads file", options.rsaPath, kMaxAdsFileBytes, rsa))
            return kExitBadInput;
        // Lines out of the form cannot be held as a project's lines; the checks of the texts
        // are the run's, as for the other settings.
        const ads::RsaParseResult parsed = ads::parseRsaText(rsa);
        if (parsed.error) {
            report(std::string(text::kCliErrorLead)
                + ads::rsaTextErrorMessage(inputDisplayName(options.rsaPath), *parsed.error));
            return kExitBadInput;
        }
        read.responsiveAdLines = responsiveAdLinesOf(parsed.text.ads);
    }
    if (!options.adsFromProject && !options.adsPath.empty()) {
        std::string adsText;
        std::string error;
        bool tooLarge = false;
        if (!readWholeInput(options.adsPath, kMaxAdsFileBytes, adsText, error, tooLarge)) {
            report(tooLarge
                    ? tooLargeMessage("the ads file '" + options.adsPath + "'", kMaxAdsFileBytes)
                    : programSays("cannot read the ads file '" + options.adsPath + "': " + error));
            return kExitBadInput;
        }
        std::vector<Ad>& ads = read.ads.emplace();
        if (const auto bad = parseAdsText(std::move(adsText), ads)) {
            report(adsFileErrorMessage(inputDisplayName(options.adsPath), *bad));
            return kExitBadInput;
        }
    }
    if (!options.keywordsFromProject && !options.mixer) {
        std::string keywords;
        std::string error;
        bool tooLarge = false;
        if (!readWholeInput(
                options.keywordsPath, kMaxKeywordInputBytes, keywords, error, tooLarge)) {
            report(tooLarge ? tooLargeMessage("the keyword input "
                           + (isStdin(options.keywordsPath) ? std::string("on standard input")
                                                            : "'" + options.keywordsPath + "'"),
                       kMaxKeywordInputBytes)
                            : programSays("cannot read the keywords from "
                                + (isStdin(options.keywordsPath) ? std::string("standard input")
                                                                 : "'" + options.keywordsPath + "'")
                                + ": " + error));
            return kExitBadInput;
        }
        read.keywordText = std::move(keywords);
    }
    const CampaignModel model = modelOf(options, std::move(read));

    const std::string bytes = writeProject(model);
    if (target == "-") {
        if (const int failed = writeAll(STDOUT_FILENO, bytes); failed != 0) {
            report(programSays(std::string(text::kCliCannotWriteStdout) + std::strerror(failed)));
            return kExitWriteFailed;
        }
        return kExitOk;
    }
    std::string folderPath = ".";
    std::string name = target;
    if (const std::size_t slash = target.rfind('/'); slash != std::string::npos) {
        folderPath = slash == 0 ? std::string("/") : target.substr(0, slash);
        name = target.substr(slash + 1);
    }
    OutputFolder folder;
    AtomicFile file;
    std::string error;
    const bool written = !name.empty() && folder.open(folderPath, error)
        && file.open(folder, name, error) && file.write(bytes, error) && file.finishWriting(error);
    if (!written) {
        report(programSays("cannot write '" + target
            + "': " + (error.empty() ? std::string(std::strerror(EISDIR)) : error)));
        return kExitWriteFailed;
    }
    AtomicFile* const one[] { &file };
    if (const auto failure = commitTogether(one)) {
        report(programSays("cannot write '" + target + "': " + failure->reason));
        return kExitWriteFailed;
    }
    if (const std::string wrote = wroteMessage(file, target); !wrote.empty())
        report(wrote);
    return kExitOk;
}

} // namespace plovera::cli
