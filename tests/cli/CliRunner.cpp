#include "CliRunner.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace plovera::testing {

namespace fs = std::filesystem;

TempDir::TempDir()
{
    std::string pattern = (fs::temp_directory_path() / "plovera-cli-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

namespace {

// What the child does between fork and exec: its descriptors, limits and user.
[[noreturn]] void execChild(const CliCall& call, const fs::path& workDir, const fs::path& inPath,
    const fs::path& outPath, const fs::path& errPath, int terminalChild, int stdoutFd,
    const fs::path& program = PLOVERA_CLI_PATH)
{
    const int in = ::open(inPath.c_str(), O_RDONLY);
    const int out = stdoutFd >= 0  ? stdoutFd
        : !call.stdoutPath.empty() ? ::open(call.stdoutPath.c_str(), O_WRONLY)
                                   : ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = terminalChild >= 0
        ? terminalChild
        : ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0
        || ::dup2(err, 2) < 0 || ::chdir(workDir.c_str()) != 0)
        ::_exit(127);
    if (call.fileSizeLimit > 0) {
        // Ignored, a write past the limit fails with EFBIG instead of the signal ending the
        // program.
        if (call.fileSizeSignalIgnored)
            std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit { call.fileSizeLimit, call.fileSizeLimit };
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (call.memoryLimit > 0) {
        const rlimit limit { call.memoryLimit, call.memoryLimit };
        ::setrlimit(RLIMIT_AS, &limit);
    }
    // As a shell leaves them: the test program's own handling is not the child's.
    std::signal(SIGPIPE, SIG_DFL);
    if (call.asNobody
        && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
        ::_exit(127);
    for (const int fd : call.closed)
        ::close(fd);
    std::vector<std::string> argv { program.string() };
    argv.insert(argv.end(), call.args.begin(), call.args.end());
    std::vector<char*> cargv;
    for (std::string& a : argv)
        cargv.push_back(a.data());
    cargv.push_back(nullptr);
    ::execv(cargv[0], cargv.data());
    ::_exit(127);
}

void takeStatus(int status, CliResult& result)
{
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

} // namespace

CliResult runCli(const CliCall& call, const fs::path& workDir)
{
    // Standard input, output and error go through files next to the run, so no pipe can fill
    // up and stall the child; only a terminal needs reading while the child runs.
    TempDir io;
    const fs::path inPath = io / "stdin";
    const fs::path outPath = io / "stdout";
    const fs::path errPath = io / "stderr";
    writeFile(inPath, call.input);
    // Run as nobody, the program may not reach the build folder (a clone in a private
    // temporary folder, say), so it runs from a copy beside its input.
    fs::path program = PLOVERA_CLI_PATH;
    if (call.asNobody) {
        fs::permissions(io.path(), fs::perms::all);
        program = io / "plovera-cli";
        fs::copy_file(PLOVERA_CLI_PATH, program);
        fs::permissions(program,
            fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                | fs::perms::others_read | fs::perms::others_exec);
    }

    int terminal = -1;
    int terminalChild = -1;
    if (call.stderrOnTerminal
        && ::openpty(&terminal, &terminalChild, nullptr, nullptr, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    int brokenPipe[2] = { -1, -1 };
    if (call.stdoutBrokenPipe && ::pipe(brokenPipe) != 0)
        throw std::runtime_error("pipe failed");

    const pid_t child = ::fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        if (terminal >= 0)
            ::close(terminal);
        if (brokenPipe[0] >= 0)
            ::close(brokenPipe[0]);
        execChild(call, workDir, inPath, outPath, errPath, terminalChild, brokenPipe[1], program);
    }
    if (brokenPipe[0] >= 0) {
        ::close(brokenPipe[0]);
        ::close(brokenPipe[1]);
    }

    CliResult result;
    if (terminal >= 0) {
        ::close(terminalChild);
        char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(terminal, buffer, sizeof buffer);
            if (got > 0)
                result.err.append(buffer, static_cast<std::size_t>(got));
            else if (got < 0 && errno == EINTR)
                continue;
            else
                break; // EIO once the child's side is closed
        }
        ::close(terminal);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    takeStatus(status, result);
    if (call.stdoutPath.empty() && !call.stdoutBrokenPipe)
        result.out = readFile(outPath);
    if (!call.stderrOnTerminal)
        result.err = readFile(errPath);
    return result;
}

RunningCli startCli(const CliCall& call, const fs::path& workDir)
{
    // Standard input and error go to files in the work folder, under names no test uses.
    const fs::path inPath = workDir / ".stdin";
    const fs::path errPath = workDir
        / (".stderr-" + std::to_string(::getpid()) + "-"
            + std::to_string(reinterpret_cast<std::uintptr_t>(&call)));
    writeFile(inPath, call.input);
    int out[2];
    if (::pipe(out) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t child = ::fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        ::close(out[0]);
        execChild(call, workDir, inPath, {}, errPath, -1, out[1]);
    }
    ::close(out[1]);
    return RunningCli { child, out[0], errPath };
}

void waitForOutput(const RunningCli& running)
{
    pollfd ready { running.stdoutPipe, POLLIN, 0 };
    while (::poll(&ready, 1, -1) < 0 && errno == EINTR) { }
    // The program goes on until the pipe is full, then waits in the middle of its write.
    ::usleep(100 * 1000);
}

bool endedWithin(RunningCli& running, int milliseconds, CliResult& result)
{
    for (int waited = 0;; waited += 10) {
        int status = 0;
        if (::waitpid(running.pid, &status, WNOHANG) == running.pid) {
            takeStatus(status, result);
            result.err = readFile(running.errPath);
            running.pid = -1;
            return true;
        }
        if (waited >= milliseconds)
            return false;
        ::usleep(10 * 1000);
    }
}

CliResult drainAndWait(RunningCli& running)
{
    CliResult result;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(running.stdoutPipe, buffer, sizeof buffer);
        if (got > 0)
            result.out.append(buffer, static_cast<std::size_t>(got));
        else if (got < 0 && errno == EINTR)
            continue;
        else
            break;
    }
    ::close(running.stdoutPipe);
    running.stdoutPipe = -1;
    if (running.pid > 0) {
        int status = 0;
        while (::waitpid(running.pid, &status, 0) < 0 && errno == EINTR) { }
        takeStatus(status, result);
        running.pid = -1;
    }
    result.err = readFile(running.errPath);
    return result;
}

} // namespace plovera::testing
