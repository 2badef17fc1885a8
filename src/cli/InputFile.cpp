#include "cli/InputFile.h"

#include "core/keywords/KeywordStream.h"
#include "core/keywords/TextDecoding.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plovera::cli {

namespace {

bool isStdin(const std::string& path)
{
    return path.empty() || path == "-";
}

// The input open for reading, closed again when it goes (standard input stays open).
class Input {
public:
    explicit Input(const std::string& path)
        : m_owned(!isStdin(path))
        , m_fd(m_owned ? ::open(path.c_str(), O_RDONLY | O_CLOEXEC) : STDIN_FILENO)
    {
        if (m_fd < 0) {
            m_error = errno;
            return;
        }
        struct stat info { };
        if (::fstat(m_fd, &info) == 0) {
            if (S_ISDIR(info.st_mode))
                m_error = EISDIR;
            else if (S_ISREG(info.st_mode))
                m_size = static_cast<std::size_t>(std::max<off_t>(info.st_size, 0));
        }
    }
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;
    ~Input()
    {
        if (m_owned && m_fd >= 0)
            ::close(m_fd);
    }

    int error() const { return m_error; }
    // The size of a regular file, 0 for anything else.
    std::size_t sizeHint() const { return m_size; }

    // Like read(2), going on after a signal: bytes read, 0 at the end, -1 with errno.
    ssize_t read(char* to, std::size_t room) const
    {
        for (;;) {
            const ssize_t got = ::read(m_fd, to, room);
            if (got >= 0 || errno != EINTR)
                return got;
        }
    }

private:
    bool m_owned;
    int m_fd;
    int m_error = 0;
    std::size_t m_size = 0;
};

constexpr std::size_t kBlock = std::size_t { 256 } << 10;

} // namespace

std::string inputDisplayName(const std::string& path)
{
    return isStdin(path) ? std::string("standard input") : path;
}

bool readKeywords(const std::string& path, KeywordStream& stream, std::string& error,
    const std::function<void()>& afterBlock)
{
    const Input input(path);
    if (input.error() != 0) {
        error = std::strerror(input.error());
        return false;
    }
    // Room for a regular file is made at once (the last read still asks for a whole block);
    // every input is read a block at a time, each split into lines while still in the cache.
    if (input.sizeHint() > 0)
        stream.expectInput(input.sizeHint() + kBlock);
    const std::size_t want = kBlock;
    for (;;) {
        char* const to = stream.inputSpace(want);
        const ssize_t got = input.read(to, want);
        if (got < 0) {
            error = std::strerror(errno);
            return false;
        }
        if (got == 0 || !stream.commitInput(static_cast<std::size_t>(got)))
            return true;
        if (afterBlock)
            afterBlock();
    }
}

bool readWholeInput(const std::string& path, std::size_t maxBytes, std::string& out,
    std::string& error, bool& tooLarge)
{
    tooLarge = false;
    const Input input(path);
    if (input.error() != 0) {
        error = std::strerror(input.error());
        return false;
    }
    TextDecoder decoder;
    out.clear();
    std::string block(std::min(kBlock, maxBytes + 1), '\0');
    std::size_t total = 0;
    for (;;) {
        const ssize_t got = input.read(block.data(), block.size());
        if (got < 0) {
            error = std::strerror(errno);
            return false;
        }
        if (got == 0)
            break;
        total += static_cast<std::size_t>(got);
        if (total > maxBytes) {
            tooLarge = true;
            return false;
        }
        decoder.decode(std::string_view(block.data(), static_cast<std::size_t>(got)), out);
    }
    decoder.finish(out);
    return true;
}

} // namespace plovera::cli
