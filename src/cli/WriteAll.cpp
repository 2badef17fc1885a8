#include "cli/WriteAll.h"

#include <cerrno>

#include <unistd.h>

namespace plovera::cli {

int writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // A write of a non-empty buffer that takes nothing would loop forever.
        if (written == 0)
            return EIO;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

} // namespace plovera::cli
