#pragma once

#include <string_view>

namespace plovera::cli {

// Writes all of bytes to fd, going on after a short write and after a signal interrupted the
// call. Returns 0, or the errno of the write that failed.
int writeAll(int fd, std::string_view bytes);

} // namespace plovera::cli
