#include "core/Messages.h"

#include "core/MessageFill.h"
#include "core/TextBytes.h"
#include "core/Utf8.h"
#include "core/text.h"

#include <ctime>
#include <new>
#include <vector>

namespace plovera {

std::string quotedEntry(std::string_view entry)
{
    return visibleText(entry, kQuotedCharacters);
}

std::string fillQuoted(std::string_view pattern, std::initializer_list<std::string_view> values)
{
    std::vector<std::string> shown;
    shown.reserve(values.size());
    for (const std::string_view value : values)
        shown.push_back(quotedEntry(value));
    return fillMessageFrom(pattern, shown);
}

std::string failureReason(const std::exception& error)
{
    if (dynamic_cast<const std::bad_alloc*>(&error))
        return std::string(text::kReasonOutOfMemory);
    return error.what();
}

std::string generationFailedMessage(const std::exception& error)
{
    return std::string(text::kMsgGenerationFailed) + failureReason(error);
}

std::string exportFailedMessage(std::string_view reason)
{
    std::string message(text::kMsgExportFailed);
    message += reason;
    return message;
}

std::string fileNotSavedMessage(std::string_view reason)
{
    std::string message(text::kMsgFileNotSaved);
    message += reason;
    return message;
}

std::string folderNotWritableMessage(std::string_view folder)
{
    std::string message(text::kMsgFolderNotWritable);
    message += folder;
    return message;
}

namespace {
std::string linesMessage(std::string_view verb, std::int64_t lines)
{
    std::string message(verb);
    appendNumber(message, lines);
    message += lines == 1 ? text::kStatusOneLine : text::kStatusLines;
    return message;
}
} // namespace

std::string copiedLinesMessage(std::int64_t lines)
{
    return linesMessage(text::kStatusCopied, lines);
}

std::string caseMergedMessage(std::int64_t merged)
{
    if (merged == 1)
        return std::string(text::kExportCaseMergedOne);
    std::string message(text::kExportCaseMerged);
    message.replace(message.find("{1}"), 3, std::to_string(merged));
    return message;
}

std::string savedLinesMessage(std::int64_t lines, std::string_view file)
{
    std::string message = linesMessage(text::kStatusSaved, lines);
    message += text::kStatusSavedTo;
    message += file;
    return message;
}

std::string campaignNameCutMessage(std::int64_t limit)
{
    std::string message(text::kStatusNameCutA);
    appendNumber(message, limit);
    message += text::kStatusNameCutB;
    return message;
}

std::string recoveryQuestion(
    std::string_view projectName, std::string_view campaignName, std::int64_t changedAt)
{
    const auto when = static_cast<std::time_t>(changedAt);
    std::tm local {};
    char written[32] = "";
    if (localtime_r(&when, &local))
        std::strftime(written, sizeof written, "%Y-%m-%d %H:%M", &local);
    return fillQuoted(text::kRecoveryQuestion,
        { projectName.empty() ? text::kProjectUntitled : projectName, campaignName, written });
}

} // namespace plovera
