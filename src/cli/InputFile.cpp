#include "cli/InputFile.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plovera::cli {

namespace {

bool isStdin(const std::string& path)
{
    return path.empty() || path == "-";
}

void dropByteOrderMark(std::string& text)
{
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (std::string_view(text).substr(0, kBom.size()) == kBom)
        text.erase(0, kBom.size());
}

} // namespace

void unicodeLineBreaksToLineFeeds(std::string& text)
{
    // Both are E2 80 A8 / E2 80 A9 in UTF-8. memchr finds the lead byte at memory speed, and a
    // list without them is left untouched.
    char* const begin = text.data();
    char* const end = begin + text.size();
    char* read = static_cast<char*>(std::memchr(begin, '\xE2', text.size()));
    char* write = read;
    while (read && read < end) {
        if (end - read >= 3 && read[1] == '\x80' && (read[2] == '\xA8' || read[2] == '\xA9')) {
            *write++ = '\n';
            read += 3;
        } else {
            *write++ = *read++;
        }
        char* const next
            = static_cast<char*>(std::memchr(read, '\xE2', static_cast<std::size_t>(end - read)));
        char* const stop = next ? next : end;
        // Everything up to the next lead byte moves down as it is.
        if (write != read)
            std::memmove(write, read, static_cast<std::size_t>(stop - read));
        write += stop - read;
        read = next;
    }
    if (write)
        text.resize(static_cast<std::size_t>(write - begin));
}

std::string inputDisplayName(const std::string& path)
{
    return isStdin(path) ? std::string("standard input") : path;
}

bool readWholeInput(const std::string& path, std::string& out, std::string& error)
{
    const bool fromStdin = isStdin(path);
    const int fd = fromStdin ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat info { };
    const bool haveInfo = ::fstat(fd, &info) == 0;
    if (haveInfo && S_ISDIR(info.st_mode)) {
        error = std::strerror(EISDIR);
        if (!fromStdin)
            ::close(fd);
        return false;
    }
    // A regular file is read straight into a buffer of its own size, so a large list costs one
    // allocation; a pipe comes in chunks that are appended as they arrive.
    out.clear();
    std::size_t filled = 0;
    if (haveInfo && S_ISREG(info.st_mode) && info.st_size > 0)
        out.resize(static_cast<std::size_t>(info.st_size));

    bool ok = true;
    std::string chunk;
    for (;;) {
        const bool intoOut = filled < out.size();
        if (!intoOut && chunk.empty())
            chunk.resize(std::size_t { 1 } << 20);
        char* const to = intoOut ? out.data() + filled : chunk.data();
        const std::size_t room = intoOut ? out.size() - filled : chunk.size();
        const ssize_t got = ::read(fd, to, room);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            error = std::strerror(errno);
            ok = false;
            break;
        }
        if (got == 0)
            break;
        if (intoOut) {
            filled += static_cast<std::size_t>(got);
        } else {
            out.append(chunk.data(), static_cast<std::size_t>(got));
            filled = out.size();
        }
    }
    // A file that shrank while it was read.
    out.resize(filled);
    if (!fromStdin)
        ::close(fd);
    if (ok)
        dropByteOrderMark(out);
    return ok;
}

} // namespace plovera::cli
