#pragma once

// Output files that are replaced whole or not at all, alone or several together.
//
// A run first takes its output folder (OutputFolder: created when missing, and locked so that
// runs writing the same folder take turns). Each file is written to a temporary file in that
// folder that has no name (O_TMPFILE) where the file system allows it, so a run that dies
// leaves nothing behind; it is flushed to the disk and only then given a name beside its
// target. commitTogether() then exchanges each new file with its old one, and exchanges back
// what it already exchanged if any step fails, so the targets end all old or all new. The
// signals that end a run are held back during those few steps; a named temporary file exists
// only then, or for the whole run where the file system cannot make unnamed ones, and the
// signal handlers remove it (removeTempFilesNow()).
//
// One file is committed the same way: commitTogether({&file}).
//
// Where the target's name leads is worked out first. A symbolic link is followed and the file
// it ends at is replaced, by a temporary file in that file's own folder. A device, a FIFO or a
// socket (and a name of one of this process's descriptors, such as /dev/stdout or
// /proc/self/fd/1) is a stream: it is written through as it stands and never replaced, so "all
// or none" holds for it only as far as the caller checks everything before it writes
// (isStream()).

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace plovera::cli {

// The renames a commit makes, as a seam: tests put in one that fails where they choose.
class FolderRenames {
public:
    virtual ~FolderRenames() = default;
    // Swaps the two names in folder dirFd atomically. 0 or the errno.
    virtual int exchange(int dirFd, const char* a, const char* b);
    // Moves from onto to in folder dirFd, replacing what is there. 0 or the errno.
    virtual int rename(int dirFd, const char* from, const char* to);
};

// The folder a run writes its files into, held for the whole run.
class OutputFolder {
public:
    OutputFolder() = default;
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;
    ~OutputFolder();

    // Opens dir, making it when it is missing (its parent must exist), and waits until no
    // other run holds it. Temporary files that a killed run left there are removed then: only
    // those this program made, as their tagged names and their inodes show, and that no live
    // run holds locked. False with the system's reason.
    bool open(const std::string& dir, std::string& error);

    int fd() const { return m_fd; }
    const std::string& path() const { return m_path; }
    // dir/name as the user would write it, for messages.
    std::string pathOf(std::string_view name) const;

private:
    int m_fd = -1;
    std::string m_path;
};

// How the temporary file is made: without a name where the file system allows it (the
// default), or with one from the start (what the fallback does; tests choose it to cover it).
enum class TempFileKind { Unnamed, Named };

class AtomicFile {
public:
    AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    ~AtomicFile();

    // Starts the temporary file for name in folder. False with the system's reason when the
    // folder cannot take it or a folder stands in the target's place.
    bool open(const OutputFolder& folder, std::string_view name, std::string& error,
        TempFileKind kind = TempFileKind::Unnamed);
    // Appends all of bytes; a file may come in many pieces. A large file is flushed to the disk
    // a few megabytes at a time behind the writing, by a thread of its own.
    bool write(std::string_view bytes, std::string& error);
    // Flushes what was written to the disk; the file is then ready to commit.
    bool finishWriting(std::string& error);
    // Drops the temporary file, if it is still there.
    void discard();

    const std::string& targetPath() const { return m_targetPath; }
    // Where the target's links led (the file replaced or the stream written), as a path; empty
    // when the target is no link.
    const std::string& resolvedPath() const { return m_resolvedPath; }
    // The target is a device, FIFO or socket written through as it stands: what was written
    // cannot be taken back.
    bool isStream() const { return m_stream; }
    // The target names one of this process's descriptors (/dev/stdout, /proc/self/fd/1).
    bool isOwnDescriptor() const { return m_ownDescriptor; }

private:
    friend struct Commit;
    class Flusher;

    // Stops the flusher, if one runs: 0, or the errno of a flush that failed.
    int stopFlusher();

    // Gives a named temporary file, made and locked, the tag of its name. 0 or the errno.
    int tagNamedTemp();

    // Follows the target's name to the file to replace or the stream to write. 0 or the errno.
    int resolveTarget(const OutputFolder& folder, std::string_view name);

    int m_dirFd = -1;
    // The folder of a target reached through a symbolic link, owned by this file.
    int m_ownDirFd = -1;
    bool m_stream = false;
    bool m_ownDescriptor = false;
    std::string m_name;
    std::string m_targetPath;
    std::string m_resolvedPath;
    // The temporary file's name in the folder; empty while it has none.
    std::string m_tempName;
    int m_tempSlot = -1;
    int m_fd = -1;
    bool m_finished = false;
    off_t m_written = 0;
    std::unique_ptr<Flusher> m_flusher;
};

// Why a commit failed: the file whose replacement failed and the system's reason, with what
// could not be put back, if anything.
struct CommitFailure {
    std::string path;
    std::string reason;
};

// Puts every file in its target's place, all or none, then flushes the folder. Every file must
// have finished writing. The temporary files are gone afterwards either way.
std::optional<CommitFailure> commitTogether(std::span<AtomicFile* const> files);
std::optional<CommitFailure> commitTogether(
    std::span<AtomicFile* const> files, FolderRenames& renames);

// Where a committed file went, for standard error: "plovera-cli: wrote 'out.csv'" (shownPath:
// the target as the person named it), with where the target's links led, if they did. Empty
// for a name of one of this process's own descriptors, such as /dev/stdout.
std::string wroteMessage(const AtomicFile& file, std::string_view shownPath);

// Removes the named temporary files of this process. Async-signal-safe: the signal handlers
// call it before the signal ends the run.
void removeTempFilesNow();

// The folder and the name of an output path ("." for a bare name), for OutputFolder and
// AtomicFile.
void splitOutputPath(const std::string& path, std::string& folder, std::string& name);

} // namespace plovera::cli
