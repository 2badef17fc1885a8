#pragma once

#include <string>
#include <string_view>

#include <sys/types.h>

namespace plovera::cli {

// A file that is replaced whole or not at all. The bytes go to a temporary file beside the
// target, are flushed to the disk, and only commit() renames it over the target, so a reader
// never sees half a list and a failure leaves the old file as it was. A file that is never
// committed is removed again.
class AtomicFile {
public:
    AtomicFile() = default;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    ~AtomicFile();

    // Creates the temporary file for dir/name. False with the system's reason when the folder
    // cannot take it.
    bool open(const std::string& dir, std::string_view name, std::string& error);
    // Appends all of bytes to the temporary file; a list may come in many pieces.
    bool write(std::string_view bytes, std::string& error);
    // Flushes what was written to the disk and closes the temporary file.
    bool syncAndClose(std::string& error);
    // Puts the temporary file in the target's place.
    bool commit(std::string& error);
    // Removes the temporary file, if it is still there.
    void discard();

    const std::string& targetPath() const { return m_target; }

private:
    std::string m_dir;
    std::string m_target;
    std::string m_temp;
    int m_fd = -1;
    // Bytes written, and how many of them the disk was asked to start writing.
    off_t m_written = 0;
    off_t m_kicked = 0;
    static constexpr off_t kWriteBehind = off_t { 8 } << 20;
};

// Flushes a folder's entries (the renames in it) to the disk.
bool syncDirectory(const std::string& dir, std::string& error);

} // namespace plovera::cli
