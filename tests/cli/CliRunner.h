#pragma once

// Runs the built plovera-cli as a child process, the way a shell or a script would.

#include <filesystem>
#include <string>
#include <vector>

namespace plovera::testing {

struct CliCall {
    std::vector<std::string> args;
    // Bytes on the program's standard input.
    std::string input;
    // Largest file the program may write, in bytes (RLIMIT_FSIZE); 0 for no limit.
    unsigned long fileSizeLimit = 0;
    // Standard error on a pseudo-terminal instead of a file.
    bool stderrOnTerminal = false;
};

struct CliResult {
    int status = -1; // exit status; -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Runs the program with workDir as its current folder.
CliResult runCli(const CliCall& call, const std::filesystem::path& workDir);

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir();

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& bytes);

} // namespace plovera::testing
