#pragma once

// Runs the built plovera-cli as a child process, the way a shell or a script would.

#include <gtest/gtest.h>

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
    // Whether SIGXFSZ reaches the program as it comes (as after `ulimit -f` in a shell) or is
    // ignored from the start.
    bool fileSizeSignalIgnored = true;
    // Largest address space, in bytes (RLIMIT_AS, as `ulimit -v`); 0 for no limit.
    unsigned long memoryLimit = 0;
    // Standard descriptors (0, 1, 2) closed when the program starts.
    std::vector<int> closed;
    // A file to take standard output instead of the captured one, such as /dev/full.
    std::string stdoutPath;
    // Standard output is a pipe whose reading end is already closed.
    bool stdoutBrokenPipe = false;
    // Run as the user nobody (needs root).
    bool asNobody = false;
    // Standard error on a pseudo-terminal instead of a file.
    bool stderrOnTerminal = false;
};

struct CliResult {
    int status = -1; // exit status; -1 when the program did not exit normally
    int signal = 0; // the signal that ended the program, 0 when it exited
    std::string out;
    std::string err;
};

// Runs the program with workDir as its current folder.
CliResult runCli(const CliCall& call, const std::filesystem::path& workDir);

// A run still going, its standard output a pipe that nothing reads until the test does, so
// the program stops in the middle of writing a list once the pipe is full.
struct RunningCli {
    int pid = -1;
    int stdoutPipe = -1;
    std::filesystem::path errPath;
};
RunningCli startCli(const CliCall& call, const std::filesystem::path& workDir);
// Waits a little for the program to end; true when it has (its status then in result).
bool endedWithin(RunningCli& running, int milliseconds, CliResult& result);
// Reads the rest of its standard output and waits for the end.
CliResult drainAndWait(RunningCli& running);
// Waits until the program has written some standard output (left unread) and a moment more.
void waitForOutput(const RunningCli& running);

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

// The one way the command-line tests run the program: in a fresh folder of the test's own.
class CliFixture : public ::testing::Test {
protected:
    TempDir dir;
    // What standard input holds when a run names nothing else.
    std::string standardInput;

    CliResult run(std::vector<std::string> args) const
    {
        return run(std::move(args), standardInput);
    }
    CliResult run(std::vector<std::string> args, std::string input) const
    {
        CliCall call;
        call.args = std::move(args);
        call.input = std::move(input);
        return run(call);
    }
    CliResult run(const CliCall& call) const { return runCli(call, dir.path()); }
};

// Arguments joined: common settings + a case's own.
inline std::vector<std::string> operator+(
    std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace plovera::testing
