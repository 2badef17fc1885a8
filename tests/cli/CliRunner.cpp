#include "CliRunner.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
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

CliResult runCli(const CliCall& call, const fs::path& workDir)
{
    // Standard input, output and error go through files next to the run, so no pipe can fill
    // up and stall the child; only a terminal needs reading while the child runs.
    TempDir io;
    const fs::path inPath = io / "stdin";
    const fs::path outPath = io / "stdout";
    const fs::path errPath = io / "stderr";
    writeFile(inPath, call.input);

    int terminal = -1;
    int terminalChild = -1;
    if (call.stderrOnTerminal
        && ::openpty(&terminal, &terminalChild, nullptr, nullptr, nullptr) != 0)
        throw std::runtime_error("openpty failed");

    std::vector<std::string> argv { PLOVERA_CLI_PATH };
    argv.insert(argv.end(), call.args.begin(), call.args.end());
    std::vector<char*> cargv;
    for (std::string& a : argv)
        cargv.push_back(a.data());
    cargv.push_back(nullptr);

    const pid_t child = ::fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        const int in = ::open(inPath.c_str(), O_RDONLY);
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = call.stderrOnTerminal
            ? terminalChild
            : ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0
            || ::dup2(err, 2) < 0 || ::chdir(workDir.c_str()) != 0)
            ::_exit(127);
        if (terminal >= 0)
            ::close(terminal);
        if (call.fileSizeLimit > 0) {
            // Past the limit a write fails with EFBIG instead of the signal ending the program.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit { call.fileSizeLimit, call.fileSizeLimit };
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ::execv(cargv[0], cargv.data());
        ::_exit(127);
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
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = readFile(outPath);
    if (!call.stderrOnTerminal)
        result.err = readFile(errPath);
    return result;
}

} // namespace plovera::testing
