#include "cli/AtomicFile.h"

#include "cli/QuietThread.h"
#include "cli/WriteAll.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plovera::cli {

namespace {

std::string systemReason(int error)
{
    return std::strerror(error);
}

// What every temporary name has between the target's name and its random end, so that a later
// run can tell our leftovers from anything else in the folder.
constexpr std::string_view kTempInfix = ".plovera-";
constexpr std::size_t kTempRandomLength = 6;

// The named temporary files of this process, where a signal handler can find them: plain
// arrays written before the file is made and cleared after it is gone.
struct TempSlot {
    std::atomic<int> dirFd { -1 };
    char name[256] {};
};
std::array<TempSlot, 16> g_tempSlots;

int registerTemp(int dirFd, const std::string& name)
{
    for (std::size_t i = 0; i < g_tempSlots.size(); ++i) {
        TempSlot& slot = g_tempSlots[i];
        if (slot.dirFd.load() != -1 || name.size() >= sizeof slot.name)
            continue;
        std::memcpy(slot.name, name.c_str(), name.size() + 1);
        slot.dirFd.store(dirFd);
        return static_cast<int>(i);
    }
    return -1;
}

void unregisterTemp(int& slot)
{
    if (slot >= 0)
        g_tempSlots[static_cast<std::size_t>(slot)].dirFd.store(-1);
    slot = -1;
}

// A fresh temporary name for target name: hidden, beside it, with a random end.
std::string tempNameFor(std::string_view name)
{
    static unsigned long long counter = 0;
    unsigned long long seed = static_cast<unsigned long long>(
                                  std::chrono::steady_clock::now().time_since_epoch().count())
        ^ (static_cast<unsigned long long>(::getpid()) << 32) ^ (++counter * 0x9E3779B97F4A7C15ULL);
    std::string temp = ".";
    temp += name;
    temp += kTempInfix;
    constexpr const char* kDigits = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (std::size_t i = 0; i < kTempRandomLength; ++i) {
        temp += kDigits[seed % 36];
        seed /= 36;
    }
    return temp;
}

bool isOurTempName(std::string_view entry)
{
    const std::size_t infix = entry.rfind(kTempInfix);
    return entry.size() > 1 && entry[0] == '.' && infix != std::string_view::npos && infix > 1
        && entry.size() == infix + kTempInfix.size() + kTempRandomLength;
}

// The mode a new file gets from the user's umask, or the mode of the file it replaces.
mode_t modeFor(int dirFd, const std::string& name)
{
    struct stat info { };
    if (::fstatat(dirFd, name.c_str(), &info, 0) == 0 && S_ISREG(info.st_mode))
        return info.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The signals that end a run, held back while the files change places so that a run is never
// stopped half way through.
class HeldSignals {
public:
    HeldSignals()
    {
        sigset_t held;
        sigemptyset(&held);
        for (const int signal : { SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT })
            sigaddset(&held, signal);
        ::sigprocmask(SIG_BLOCK, &held, &m_before);
    }
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;
    ~HeldSignals() { ::sigprocmask(SIG_SETMASK, &m_before, nullptr); }

private:
    sigset_t m_before {};
};

} // namespace

// Flushes a file to the disk a step behind its writing. Where the disk keeps a large cache of
// its own (as a virtual machine's disk does), a flush takes time in proportion to what was
// written since the last one, however long ago that was; flushing while the file grows, on a
// thread of its own, leaves only the last step for the flush at the end.
class AtomicFile::Flusher {
public:
    static constexpr off_t kStep = off_t { 16 } << 20;

    explicit Flusher(int fd)
        : m_fd(fd)
    {
        m_thread = startQuietThread([this] { run(); });
    }
    Flusher(const Flusher&) = delete;
    Flusher& operator=(const Flusher&) = delete;
    ~Flusher() { stop(); }

    // The file has grown to `total` bytes.
    void grown(off_t total)
    {
        bool wake = false;
        {
            const std::lock_guard lock(m_mutex);
            m_written = total;
            wake = m_written - m_flushed >= kStep;
        }
        if (wake)
            m_wake.notify_one();
    }

    // Waits for the flush under way, if any, and ends the thread: 0, or the errno of a flush
    // that failed (which the file's later flushes would no longer report).
    int stop()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_one();
        if (m_thread.joinable())
            m_thread.join();
        return m_error;
    }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [&] { return m_stopping || m_written - m_flushed >= kStep; });
            if (m_stopping)
                return;
            const off_t upTo = m_written;
            lock.unlock();
            const int failed = ::fdatasync(m_fd) == 0 ? 0 : errno;
            lock.lock();
            m_flushed = upTo;
            if (failed != 0) {
                m_error = failed;
                return;
            }
        }
    }

    int m_fd;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    off_t m_written = 0;
    off_t m_flushed = 0;
    bool m_stopping = false;
    int m_error = 0;
    std::thread m_thread;
};

int FolderRenames::exchange(int dirFd, const char* a, const char* b)
{
    return ::renameat2(dirFd, a, dirFd, b, RENAME_EXCHANGE) == 0 ? 0 : errno;
}

int FolderRenames::rename(int dirFd, const char* from, const char* to)
{
    return ::renameat(dirFd, from, dirFd, to) == 0 ? 0 : errno;
}

void removeTempFilesNow()
{
    for (TempSlot& slot : g_tempSlots) {
        const int dirFd = slot.dirFd.load();
        if (dirFd != -1)
            ::unlinkat(dirFd, slot.name, 0);
    }
}

OutputFolder::~OutputFolder()
{
    if (m_fd >= 0)
        ::close(m_fd); // also lets the next run in
}

bool OutputFolder::open(const std::string& dir, std::string& error)
{
    m_path = dir.empty() ? std::string(".") : dir;
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    m_fd = ::open(m_path.c_str(), flags);
    if (m_fd < 0 && errno == ENOENT && ::mkdir(m_path.c_str(), 0777) == 0)
        m_fd = ::open(m_path.c_str(), flags);
    if (m_fd < 0) {
        error = systemReason(errno);
        return false;
    }
    // Runs that write the same folder take turns; the lock goes with the descriptor, so it is
    // let go however this run ends.
    while (::flock(m_fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            error = systemReason(errno);
            return false;
        }
    }
    // Holding the folder, no other run is in the middle of a commit: a temporary file of ours
    // here was left by a run that was killed outright.
    if (const int listFd = ::dup(m_fd); listFd >= 0) {
        if (DIR* entries = ::fdopendir(listFd)) {
            std::vector<std::string> stale;
            while (const dirent* entry = ::readdir(entries))
                if (isOurTempName(entry->d_name))
                    stale.emplace_back(entry->d_name);
            ::closedir(entries);
            for (const std::string& name : stale)
                ::unlinkat(m_fd, name.c_str(), 0);
        } else {
            ::close(listFd);
        }
    }
    return true;
}

std::string OutputFolder::pathOf(std::string_view name) const
{
    std::string path = m_path;
    if (path.back() != '/')
        path += '/';
    path += name;
    return path;
}

AtomicFile::AtomicFile() = default;

AtomicFile::~AtomicFile()
{
    discard();
}

bool AtomicFile::open(
    const OutputFolder& folder, std::string_view name, std::string& error, TempFileKind kind)
{
    discard();
    m_dirFd = folder.fd();
    m_name = name;
    m_targetPath = folder.pathOf(name);
    m_written = 0;
    m_finished = false;
    // A folder in the target's place would only be found by the rename at the very end.
    struct stat existing { };
    if (::fstatat(m_dirFd, m_name.c_str(), &existing, 0) == 0 && S_ISDIR(existing.st_mode)) {
        error = systemReason(EISDIR);
        return false;
    }
    const mode_t mode = modeFor(m_dirFd, m_name);
    if (kind == TempFileKind::Unnamed)
        m_fd = ::openat(m_dirFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    // Not every file system makes unnamed files; a named one is removed by this run instead.
    if (m_fd < 0 && (kind == TempFileKind::Named || errno == EOPNOTSUPP || errno == EISDIR)) {
        for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
            m_tempName = tempNameFor(m_name);
            m_tempSlot = registerTemp(m_dirFd, m_tempName);
            m_fd = ::openat(
                m_dirFd, m_tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (m_fd < 0) {
                const int failed = errno;
                unregisterTemp(m_tempSlot);
                m_tempName.clear();
                errno = failed;
                if (failed != EEXIST)
                    break;
            }
        }
    }
    if (m_fd < 0) {
        error = systemReason(errno);
        return false;
    }
    if (::fchmod(m_fd, mode) != 0) {
        error = systemReason(errno);
        discard();
        return false;
    }
    return true;
}

bool AtomicFile::write(std::string_view bytes, std::string& error)
{
    if (m_fd < 0 || m_finished) {
        error = systemReason(EBADF);
        return false;
    }
    if (const int failed = writeAll(m_fd, bytes); failed != 0) {
        error = systemReason(failed);
        return false;
    }
    m_written += static_cast<off_t>(bytes.size());
    if (!m_flusher && m_written >= Flusher::kStep) {
        try {
            m_flusher = std::make_unique<Flusher>(m_fd);
        } catch (const std::system_error&) {
            // No thread to spare: the flush at the end does all of it.
        }
    }
    if (m_flusher)
        m_flusher->grown(m_written);
    return true;
}

int AtomicFile::stopFlusher()
{
    int failed = 0;
    if (m_flusher) {
        failed = m_flusher->stop();
        m_flusher.reset();
    }
    return failed;
}

bool AtomicFile::finishWriting(std::string& error)
{
    if (m_fd < 0) {
        error = systemReason(EBADF);
        return false;
    }
    if (const int failed = stopFlusher(); failed != 0) {
        error = systemReason(failed);
        return false;
    }
    if (::fsync(m_fd) != 0) {
        error = systemReason(errno);
        return false;
    }
    m_finished = true;
    return true;
}

void AtomicFile::discard()
{
    stopFlusher();
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_tempName.empty()) {
        ::unlinkat(m_dirFd, m_tempName.c_str(), 0);
        m_tempName.clear();
    }
    unregisterTemp(m_tempSlot);
    m_finished = false;
}

// The steps of commitTogether, with access to the files' insides.
struct Commit {
    enum class Placed { Not, Exchanged, New };

    static int giveName(AtomicFile& file)
    {
        if (!file.m_tempName.empty())
            return 0;
        // An unnamed file gets its name through its descriptor's entry in /proc.
        char self[64];
        std::snprintf(self, sizeof self, "/proc/self/fd/%d", file.m_fd);
        for (int attempt = 0; attempt < 100; ++attempt) {
            file.m_tempName = tempNameFor(file.m_name);
            file.m_tempSlot = registerTemp(file.m_dirFd, file.m_tempName);
            if (::linkat(AT_FDCWD, self, file.m_dirFd, file.m_tempName.c_str(), AT_SYMLINK_FOLLOW)
                == 0)
                return 0;
            const int failed = errno;
            unregisterTemp(file.m_tempSlot);
            file.m_tempName.clear();
            if (failed != EEXIST)
                return failed;
        }
        return EEXIST;
    }

    static std::optional<CommitFailure> run(
        std::span<AtomicFile* const> files, FolderRenames& renames)
    {
        const HeldSignals held;
        std::vector<Placed> placed(files.size(), Placed::Not);
        std::optional<CommitFailure> failure;
        for (AtomicFile* file : files) {
            if (!file->m_finished) {
                failure = CommitFailure { file->m_targetPath, systemReason(EBADF) };
                break;
            }
            if (const int failed = giveName(*file); failed != 0) {
                failure = CommitFailure { file->m_targetPath, systemReason(failed) };
                break;
            }
            ::close(file->m_fd);
            file->m_fd = -1;
        }
        for (std::size_t i = 0; !failure && i < files.size(); ++i) {
            AtomicFile& file = *files[i];
            const char* temp = file.m_tempName.c_str();
            const char* target = file.m_name.c_str();
            int failed = renames.exchange(file.m_dirFd, temp, target);
            if (failed == 0) {
                placed[i] = Placed::Exchanged;
            } else if (failed == ENOENT) {
                // No old file to exchange with.
                failed = renames.rename(file.m_dirFd, temp, target);
                if (failed == 0) {
                    placed[i] = Placed::New;
                    file.m_tempName.clear();
                }
            }
            if (failed != 0)
                failure = CommitFailure { file.m_targetPath, systemReason(failed) };
        }
        if (failure) {
            // Back to all old: exchange back what was exchanged, remove what was new.
            for (std::size_t i = files.size(); i-- > 0;) {
                AtomicFile& file = *files[i];
                int failed = 0;
                if (placed[i] == Placed::Exchanged)
                    failed = renames.exchange(
                        file.m_dirFd, file.m_tempName.c_str(), file.m_name.c_str());
                else if (placed[i] == Placed::New)
                    failed = ::unlinkat(file.m_dirFd, file.m_name.c_str(), 0) == 0 ? 0 : errno;
                if (failed != 0)
                    failure->reason += "; '" + file.m_targetPath + "' could not be put back ("
                        + systemReason(failed) + ") and holds the new list";
            }
        }
        // The temporary names now hold the old files (or the new ones after a failure).
        for (AtomicFile* file : files)
            file->discard();
        // Each folder once: the files of a run share theirs.
        for (std::size_t i = 0; !failure && i < files.size(); ++i) {
            const int dirFd = files[i]->m_dirFd;
            const bool seen = std::any_of(files.begin(), files.begin() + static_cast<long>(i),
                [&](const AtomicFile* earlier) { return earlier->m_dirFd == dirFd; });
            if (!seen && ::fsync(dirFd) != 0)
                failure = CommitFailure { files[i]->m_targetPath, systemReason(errno) };
        }
        return failure;
    }
};

std::optional<CommitFailure> commitTogether(
    std::span<AtomicFile* const> files, FolderRenames& renames)
{
    return Commit::run(files, renames);
}

std::optional<CommitFailure> commitTogether(std::span<AtomicFile* const> files)
{
    FolderRenames system;
    return Commit::run(files, system);
}

} // namespace plovera::cli
