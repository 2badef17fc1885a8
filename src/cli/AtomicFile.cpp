#include "cli/AtomicFile.h"

#include "cli/WriteAll.h"
#include "core/QuietThread.h"
#include "core/text.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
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

// A temporary name is the target's name, hidden, with this infix, a random part and a tag
// worked out from the random part and the file's inode number:
// ".keywords.txt.plovera-temp-k3x9q0a1zb-7fh2k0qd". A later run removes a file left under such a
// name only when the tag fits the file that holds the name and no live run holds the file's
// lock (each run holds its temporary files locked from the moment they are made): a name alone
// proves nothing, and a user's own ".notes.plovera-2024q1" or a copy put under one of our names
// is never ours.
constexpr std::string_view kTempInfix = ".plovera-temp-";
constexpr std::size_t kTempRandomLength = 10;
constexpr std::size_t kTempTagLength = 8;
constexpr std::string_view kTempDigits = "abcdefghijklmnopqrstuvwxyz0123456789";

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

// The longest name a folder entry may have on the file systems we write to.
constexpr std::size_t kNameMax = 255;

// A fresh temporary name for target name, hidden, beside it, without its tag yet: the infix and
// the random part. A long name is cut so that the tagged name is never longer than the target
// may be.
std::string untaggedTempName(std::string_view name)
{
    name
        = name.substr(0, kNameMax - 1 - kTempInfix.size() - kTempRandomLength - 1 - kTempTagLength);
    static unsigned long long counter = 0;
    unsigned long long seed = static_cast<unsigned long long>(
                                  std::chrono::steady_clock::now().time_since_epoch().count())
        ^ (static_cast<unsigned long long>(::getpid()) << 32) ^ (++counter * 0x9E3779B97F4A7C15ULL);
    std::string temp = ".";
    temp += name;
    temp += kTempInfix;
    for (std::size_t i = 0; i < kTempRandomLength; ++i) {
        temp += kTempDigits[seed % kTempDigits.size()];
        seed /= kTempDigits.size();
        if (seed == 0)
            seed = 0x9E3779B97F4A7C15ULL * (i + counter);
    }
    return temp;
}

// The tag of a temporary name: its random part mixed with the inode number of the file.
std::string tempTag(std::string_view random, ino_t inode)
{
    std::uint64_t hash = 0xCBF29CE484222325ULL;
    for (const char c : random)
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3ULL;
    hash ^= static_cast<std::uint64_t>(inode) * 0x9E3779B97F4A7C15ULL;
    hash = (hash ^ (hash >> 30)) * 0xBF58476D1CE4E5B9ULL;
    hash = (hash ^ (hash >> 27)) * 0x94D049BB133111EBULL;
    hash ^= hash >> 31;
    std::string tag;
    for (std::size_t i = 0; i < kTempTagLength; ++i) {
        tag += kTempDigits[hash % kTempDigits.size()];
        hash /= kTempDigits.size();
    }
    return tag;
}

// The untagged name with the tag of the file it is for.
std::string taggedTempName(const std::string& untagged, ino_t inode)
{
    return untagged + "-"
        + tempTag(std::string_view(untagged).substr(untagged.size() - kTempRandomLength), inode);
}

static_assert(sizeof(TempSlot::name) > kNameMax);

bool isTempDigits(std::string_view text)
{
    return text.find_first_not_of(kTempDigits) == std::string_view::npos;
}

// The random part of a tagged temporary name, or nothing when entry is not one.
std::optional<std::string_view> tempNameRandom(std::string_view entry)
{
    constexpr std::size_t kTail = kTempInfix.size() + kTempRandomLength + 1 + kTempTagLength;
    if (entry.size() < kTail + 2 || entry[0] != '.')
        return std::nullopt;
    const std::string_view tail = entry.substr(entry.size() - kTail);
    const std::string_view random = tail.substr(kTempInfix.size(), kTempRandomLength);
    if (tail.substr(0, kTempInfix.size()) != kTempInfix
        || tail[tail.size() - kTempTagLength - 1] != '-' || !isTempDigits(random)
        || !isTempDigits(tail.substr(tail.size() - kTempTagLength)))
        return std::nullopt;
    return random;
}

// Removes entry of folder dirFd if it is a temporary file that a run of ours made and left: a
// regular file of this user under a tagged name whose tag fits it, that no live run holds.
void removeIfLeftover(int dirFd, const char* entry)
{
    const auto random = tempNameRandom(entry);
    if (!random)
        return;
    struct stat named { };
    if (::fstatat(dirFd, entry, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode)
        || named.st_uid != ::geteuid()
        || tempTag(*random, named.st_ino)
            != std::string_view(entry).substr(std::strlen(entry) - kTempTagLength))
        return;
    const int fd
        = ::openat(dirFd, entry, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat opened { };
    if (::fstat(fd, &opened) == 0 && opened.st_ino == named.st_ino && opened.st_dev == named.st_dev
        && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        ::unlinkat(dirFd, entry, 0);
    ::close(fd);
}

// Holds the lock that tells a later run's sweep that the file is in use, for as long as fd is
// open. 0 or the errno.
int lockTemp(int fd)
{
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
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

// The number of the descriptor of this process that path names (/dev/stdout, /dev/fd/N,
// /proc/self/fd/N, /proc/<our id>/fd/N), or -1. Such a name is the descriptor itself: the link
// in /proc leads to a pipe or a socket that no path reaches.
int descriptorNamed(std::string_view path)
{
    if (path == "/dev/stdin")
        return STDIN_FILENO;
    if (path == "/dev/stdout")
        return STDOUT_FILENO;
    if (path == "/dev/stderr")
        return STDERR_FILENO;
    const std::string ownProc = "/proc/" + std::to_string(::getpid()) + "/fd/";
    for (const std::string_view prefix : { std::string_view("/proc/self/fd/"),
             std::string_view("/dev/fd/"), std::string_view(ownProc) }) {
        if (path.substr(0, prefix.size()) != prefix)
            continue;
        const std::string_view digits = path.substr(prefix.size());
        if (digits.empty() || digits.size() > 9
            || digits.find_first_not_of("0123456789") != std::string_view::npos)
            return -1;
        return std::stoi(std::string(digits));
    }
    return -1;
}

// folder/name as a path, for matching descriptor names.
std::string joinPath(std::string_view folder, std::string_view name)
{
    // Made once, not assigned "." afterwards: g++ 12 at -O3 takes that for an overlapping copy.
    std::string path(folder.empty() ? std::string_view(".") : folder);
    if (path.back() != '/')
        path += '/';
    path += name;
    return path;
}

// The folder part and the last part of a link's text ("a/b" gives "a" and "b").
void splitLink(const std::string& link, std::string& folder, std::string& name)
{
    const std::size_t slash = link.rfind('/');
    if (slash == std::string::npos) {
        folder = ".";
        name = link;
        return;
    }
    folder = slash == 0 ? std::string("/") : link.substr(0, slash);
    name = link.substr(slash + 1);
}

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

std::string wroteMessage(const AtomicFile& file, std::string_view shownPath)
{
    // Standard output or error named by a path is no file; the person sees where it went.
    if (file.isOwnDescriptor())
        return {};
    std::string said(text::kCliProgramName);
    said += ": ";
    said += text::kCliWrote;
    said += shownPath;
    if (!file.resolvedPath().empty()) {
        said += text::kCliWroteThroughLink;
        said += file.resolvedPath();
    }
    said += '\'';
    return said;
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
    // Holding the folder, no other run writing here is in the middle of a commit: a temporary
    // file of ours here was left by a run that was killed outright, or belongs to a run that
    // writes through a link into this folder, and holds its lock.
    if (const int listFd = ::dup(m_fd); listFd >= 0) {
        if (DIR* entries = ::fdopendir(listFd)) {
            std::vector<std::string> stale;
            while (const dirent* entry = ::readdir(entries))
                if (tempNameRandom(entry->d_name))
                    stale.emplace_back(entry->d_name);
            ::closedir(entries);
            for (const std::string& name : stale)
                removeIfLeftover(m_fd, name.c_str());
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

int AtomicFile::resolveTarget(const OutputFolder& folder, std::string_view name)
{
    m_dirFd = folder.fd();
    m_name = name;
    m_resolvedPath.clear();
    m_ownDescriptor = false;
    std::string folderPath = folder.path();
    // Where the links led, for the report of where the file went.
    const auto reached = [&](int hop, int result) {
        if (hop > 0 && result == 0)
            m_resolvedPath
                = std::filesystem::path(joinPath(folderPath, m_name)).lexically_normal().string();
        return result;
    };
    // As many links as the system itself follows in one path.
    for (int hop = 0; hop < 40; ++hop) {
        if (const int named = descriptorNamed(joinPath(folderPath, m_name)); named >= 0) {
            m_fd = ::fcntl(named, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
            m_stream = m_fd >= 0;
            m_ownDescriptor = m_stream;
            return reached(hop, m_stream ? 0 : errno);
        }
        struct stat info { };
        if (::fstatat(m_dirFd, m_name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            return reached(hop, errno == ENOENT ? 0 : errno);
        if (S_ISREG(info.st_mode))
            return reached(hop, 0);
        // A folder in the target's place would only be found by the rename at the very end.
        if (S_ISDIR(info.st_mode))
            return EISDIR;
        if (!S_ISLNK(info.st_mode)) {
            m_fd = ::openat(m_dirFd, m_name.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
            m_stream = m_fd >= 0;
            return reached(hop, m_stream ? 0 : errno);
        }
        std::string link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 0) + 256, '\0');
        const ssize_t length = ::readlinkat(m_dirFd, m_name.c_str(), link.data(), link.size());
        if (length < 0)
            return errno;
        link.resize(static_cast<std::size_t>(length));
        std::string linkFolder;
        splitLink(link, linkFolder, m_name);
        if (m_name.empty() || m_name == "." || m_name == "..")
            return EISDIR;
        const int next = ::openat(m_dirFd, linkFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (next < 0)
            return errno;
        folderPath = link[0] == '/' ? linkFolder : joinPath(folderPath, linkFolder);
        if (m_ownDirFd >= 0)
            ::close(m_ownDirFd);
        m_ownDirFd = next;
        m_dirFd = next;
    }
    return ELOOP;
}

AtomicFile::~AtomicFile()
{
    discard();
}

bool AtomicFile::open(
    const OutputFolder& folder, std::string_view name, std::string& error, TempFileKind kind)
{
    discard();
    m_targetPath = folder.pathOf(name);
    m_written = 0;
    m_finished = false;
    if (const int failed = resolveTarget(folder, name); failed != 0) {
        error = systemReason(failed);
        discard();
        return false;
    }
    if (m_stream)
        return true;
    const mode_t mode = modeFor(m_dirFd, m_name);
    if (kind == TempFileKind::Unnamed)
        m_fd = ::openat(m_dirFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    // Not every file system makes unnamed files; a named one is removed by this run instead.
    const bool unnamed = m_fd >= 0;
    if (m_fd < 0 && (kind == TempFileKind::Named || errno == EOPNOTSUPP || errno == EISDIR)) {
        for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
            m_tempName = untaggedTempName(m_name);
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
    if (const int failed = lockTemp(m_fd); failed != 0) {
        error = systemReason(failed);
        discard();
        return false;
    }
    // A named file takes its tag once it is locked, so that a sweep never finds a tagged name
    // that no lock holds while this run lives.
    if (!unnamed) {
        if (const int failed = tagNamedTemp(); failed != 0) {
            error = systemReason(failed);
            discard();
            return false;
        }
    }
    if (::fchmod(m_fd, mode) != 0) {
        error = systemReason(errno);
        discard();
        return false;
    }
    return true;
}

int AtomicFile::tagNamedTemp()
{
    struct stat info { };
    if (::fstat(m_fd, &info) != 0)
        return errno;
    const std::string tagged = taggedTempName(m_tempName, info.st_ino);
    const int slot = registerTemp(m_dirFd, tagged);
    if (::renameat2(m_dirFd, m_tempName.c_str(), m_dirFd, tagged.c_str(), RENAME_NOREPLACE) != 0) {
        const int failed = errno;
        int unused = slot;
        unregisterTemp(unused);
        return failed;
    }
    unregisterTemp(m_tempSlot);
    m_tempSlot = slot;
    m_tempName = tagged;
    return 0;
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
    if (m_stream)
        return true;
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
    // A stream has nothing to flush to a disk of ours (a pipe refuses the question).
    if (!m_stream && ::fsync(m_fd) != 0) {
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
    m_stream = false;
    if (m_ownDirFd >= 0) {
        ::close(m_ownDirFd);
        m_ownDirFd = -1;
    }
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
        struct stat info { };
        if (::fstat(file.m_fd, &info) != 0)
            return errno;
        for (int attempt = 0; attempt < 100; ++attempt) {
            file.m_tempName = taggedTempName(untaggedTempName(file.m_name), info.st_ino);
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
            // A stream was written through: nothing to put in place.
            if (file->m_stream)
                continue;
            // The file stays open, and so locked, until it has its target's name: a sweep by
            // a run writing into this folder through no link of ours must not take it.
            if (const int failed = giveName(*file); failed != 0) {
                failure = CommitFailure { file->m_targetPath, systemReason(failed) };
                break;
            }
        }
        for (std::size_t i = 0; !failure && i < files.size(); ++i) {
            AtomicFile& file = *files[i];
            if (file.m_stream)
                continue;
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
        // Each folder once: the files of a run share theirs. Taken before the files let go of
        // the folders they own.
        std::vector<int> folders;
        for (AtomicFile* file : files) {
            if (!file->m_stream
                && std::find(folders.begin(), folders.end(), file->m_dirFd) == folders.end())
                folders.push_back(file->m_dirFd);
        }
        for (std::size_t i = 0; !failure && i < folders.size(); ++i) {
            if (::fsync(folders[i]) != 0) {
                const auto owner = std::find_if(files.begin(), files.end(),
                    [&](const AtomicFile* file) { return file->m_dirFd == folders[i]; });
                failure = CommitFailure { (*owner)->m_targetPath, systemReason(errno) };
            }
        }
        // The temporary names now hold the old files (or the new ones after a failure).
        for (AtomicFile* file : files)
            file->discard();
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

void splitOutputPath(const std::string& path, std::string& folder, std::string& name)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        folder = ".";
        name = path;
        return;
    }
    folder = slash == 0 ? std::string("/") : path.substr(0, slash);
    name = path.substr(slash + 1);
}

} // namespace plovera::cli
