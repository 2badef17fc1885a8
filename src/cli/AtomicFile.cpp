#include "cli/AtomicFile.h"

#include "cli/WriteAll.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plovera::cli {

namespace {

std::string systemReason(int error)
{
    return std::strerror(error);
}

// The mode a new file gets from the user's umask, or the mode of the file it replaces.
mode_t modeFor(const std::string& target)
{
    struct stat info { };
    if (::stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        return info.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

AtomicFile::~AtomicFile()
{
    discard();
}

bool AtomicFile::open(const std::string& dir, std::string_view name, std::string& error)
{
    discard();
    m_dir = dir.empty() ? std::string(".") : dir;
    m_target = m_dir;
    if (m_target.back() != '/')
        m_target += '/';
    const std::size_t nameAt = m_target.size();
    m_target += name;
    // A folder in the target's place would only be found by the rename at the very end, after
    // the other lists were already replaced.
    struct stat existing { };
    if (::stat(m_target.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) {
        error = systemReason(EISDIR);
        return false;
    }
    // Hidden and beside the target: the rename stays on one file system.
    m_temp = m_target.substr(0, nameAt) + "." + std::string(name) + ".XXXXXX";
    m_fd = ::mkostemp(m_temp.data(), O_CLOEXEC);
    m_written = 0;
    m_kicked = 0;
    if (m_fd < 0) {
        error = systemReason(errno);
        m_temp.clear();
        return false;
    }
    if (::fchmod(m_fd, modeFor(m_target)) != 0) {
        error = systemReason(errno);
        discard();
        return false;
    }
    return true;
}

bool AtomicFile::write(std::string_view bytes, std::string& error)
{
    if (m_fd < 0) {
        error = systemReason(EBADF);
        return false;
    }
    if (const int failed = writeAll(m_fd, bytes); failed != 0) {
        error = systemReason(failed);
        return false;
    }
    m_written += static_cast<off_t>(bytes.size());
    // Start the disk writing what has piled up while the rest of the list is still being
    // made, so that the flush at the end waits for the last few megabytes only. Only a hint:
    // the flush in syncAndClose() is what makes the bytes safe, so a failure here is ignored.
    if (m_written - m_kicked >= kWriteBehind) {
        ::sync_file_range(m_fd, m_kicked, m_written - m_kicked, SYNC_FILE_RANGE_WRITE);
        m_kicked = m_written;
    }
    return true;
}

bool AtomicFile::syncAndClose(std::string& error)
{
    if (m_fd < 0) {
        error = systemReason(EBADF);
        return false;
    }
    if (::fsync(m_fd) != 0) {
        error = systemReason(errno);
        return false;
    }
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) {
        error = systemReason(errno);
        return false;
    }
    return true;
}

bool AtomicFile::commit(std::string& error)
{
    if (m_temp.empty() || m_fd >= 0) {
        error = systemReason(EBADF);
        return false;
    }
    if (::rename(m_temp.c_str(), m_target.c_str()) != 0) {
        error = systemReason(errno);
        return false;
    }
    m_temp.clear();
    return true;
}

void AtomicFile::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.empty()) {
        ::unlink(m_temp.c_str());
        m_temp.clear();
    }
}

bool syncDirectory(const std::string& dir, std::string& error)
{
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = systemReason(errno);
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    if (!ok)
        error = systemReason(errno);
    ::close(fd);
    return ok;
}

} // namespace plovera::cli
