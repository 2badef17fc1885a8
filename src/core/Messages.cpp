#include "core/Messages.h"

#include "core/text.h"

#include <new>

namespace plovera {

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

} // namespace plovera
