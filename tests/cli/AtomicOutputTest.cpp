// Replacing several files together when one of the renames fails: every target is left as it
// was, whichever step failed, and no temporary file stays behind.

#include "CliRunner.h"
#include "cli/AtomicFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using plovera::cli::AtomicFile;
using plovera::cli::OutputFolder;
using plovera::cli::TempFileKind;
using plovera::testing::readFile;
using plovera::testing::TempDir;
using plovera::testing::writeFile;

const std::vector<std::string> kNames { "adgroups.txt", "keywords.txt", "adtexts.txt" };

// The system's renames, except that call number failAt (from 1) fails with `error`.
class FailingRenames : public plovera::cli::FolderRenames {
public:
    FailingRenames(int failAt, int error)
        : m_failAt(failAt)
        , m_error(error)
    {
    }
    int exchange(int dirFd, const char* a, const char* b) override
    {
        return ++m_calls == m_failAt ? m_error : FolderRenames::exchange(dirFd, a, b);
    }
    int rename(int dirFd, const char* from, const char* to) override
    {
        return ++m_calls == m_failAt ? m_error : FolderRenames::rename(dirFd, from, to);
    }

private:
    int m_failAt;
    int m_error;
    int m_calls = 0;
};

std::set<std::string> entries(const fs::path& dir)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

struct Case {
    int failAt; // 0: no failure
    int error;
    TempFileKind kind;
    std::vector<bool> oldThere; // per file
};

TEST(AtomicOutput, AllOldOrAllNewWhicheverRenameFails)
{
    std::vector<Case> cases;
    for (const TempFileKind kind : { TempFileKind::Unnamed, TempFileKind::Named })
        for (const std::vector<bool>& old :
            { std::vector<bool> { true, true, true }, std::vector<bool> { false, false, false },
                std::vector<bool> { false, true, false } })
            for (const int failAt : { 0, 1, 2, 3 })
                for (const int error : { EIO, EXDEV })
                    cases.push_back({ failAt, error, kind, old });

    for (const Case& c : cases) {
        const std::string label = "fail at " + std::to_string(c.failAt) + ", errno "
            + std::to_string(c.error) + (c.kind == TempFileKind::Named ? ", named" : ", unnamed")
            + ", old " + std::to_string(c.oldThere[0]) + std::to_string(c.oldThere[1])
            + std::to_string(c.oldThere[2]);
        TempDir dir;
        for (std::size_t i = 0; i < kNames.size(); ++i)
            if (c.oldThere[i])
                writeFile(dir / kNames[i], "old " + kNames[i]);
        const std::set<std::string> before = entries(dir.path());

        OutputFolder folder;
        std::string error;
        ASSERT_TRUE(folder.open(dir.path().string(), error)) << error;
        std::vector<AtomicFile> files(kNames.size());
        std::vector<AtomicFile*> all;
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            ASSERT_TRUE(files[i].open(folder, kNames[i], error, c.kind)) << error;
            ASSERT_TRUE(files[i].write("new " + kNames[i], error)) << error;
            ASSERT_TRUE(files[i].finishWriting(error)) << error;
            all.push_back(&files[i]);
        }
        FailingRenames renames(c.failAt, c.error);
        const auto failure = plovera::cli::commitTogether(all, renames);

        if (c.failAt == 0) {
            EXPECT_FALSE(failure) << label;
            for (const std::string& name : kNames)
                EXPECT_EQ(readFile(dir / name), "new " + name) << label;
            EXPECT_EQ(entries(dir.path()), (std::set<std::string>(kNames.begin(), kNames.end())))
                << label;
            continue;
        }
        ASSERT_TRUE(failure) << label;
        EXPECT_EQ(failure->reason, std::strerror(c.error)) << label;
        EXPECT_EQ(entries(dir.path()), before) << label;
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            if (c.oldThere[i]) {
                EXPECT_EQ(readFile(dir / kNames[i]), "old " + kNames[i]) << label;
            }
        }
    }
}

// A large file is flushed to the disk as it grows, by a thread of its own: the file arrives with
// every byte in order, and one dropped while that thread is at work leaves nothing behind.
TEST(AtomicOutput, LargeFilesArriveWholeOrNotAtAll)
{
    TempDir dir;
    OutputFolder folder;
    std::string error;
    ASSERT_TRUE(folder.open(dir.path().string(), error)) << error;
    AtomicFile kept;
    AtomicFile dropped;
    ASSERT_TRUE(kept.open(folder, "keywords.txt", error)) << error;
    ASSERT_TRUE(dropped.open(folder, "adtexts.txt", error)) << error;
    std::string expected;
    std::string piece(std::size_t { 1 } << 20, '\0');
    for (int i = 0; i < 40; ++i) {
        for (std::size_t b = 0; b < piece.size(); ++b)
            piece[b] = static_cast<char>('a' + (b * 7 + static_cast<std::size_t>(i)) % 26);
        ASSERT_TRUE(kept.write(piece, error)) << error;
        ASSERT_TRUE(dropped.write(piece, error)) << error;
        expected += piece;
    }
    dropped.discard();
    ASSERT_TRUE(kept.finishWriting(error)) << error;
    AtomicFile* const one[] { &kept };
    EXPECT_FALSE(plovera::cli::commitTogether(one));
    EXPECT_TRUE(readFile(dir / "keywords.txt") == expected);
    EXPECT_EQ(entries(dir.path()), std::set<std::string> { "keywords.txt" });
}

TEST(AtomicOutput, NamedTemporaryFilesGoWhenASignalComes)
{
    TempDir dir;
    OutputFolder folder;
    std::string error;
    ASSERT_TRUE(folder.open(dir.path().string(), error)) << error;
    AtomicFile file;
    ASSERT_TRUE(file.open(folder, "keywords.txt", error, TempFileKind::Named)) << error;
    EXPECT_EQ(entries(dir.path()).size(), 1u);
    // What the signal handlers do before the signal ends the run.
    plovera::cli::removeTempFilesNow();
    EXPECT_TRUE(entries(dir.path()).empty());
}

// The temporary file a run killed outright leaves behind: made by a child process that ends
// without a word, as SIGKILL would end it.
void leaveTemporaryFile(const fs::path& dir, const char* name)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0) << std::strerror(errno);
    if (child == 0) {
        OutputFolder folder;
        std::string error;
        AtomicFile file;
        const bool made = folder.open(dir.string(), error)
            && file.open(folder, name, error, TempFileKind::Named) && file.write("half", error);
        ::_exit(made ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// The next run in the folder removes what a killed run left, and nothing that only looks like
// it: the user's own files whose names resemble a temporary file's, old or new style, and a
// copy put under a temporary name, are never its own.
TEST(AtomicOutput, LeftoversOfAKilledRunAreRemovedByTheNext)
{
    TempDir dir;
    leaveTemporaryFile(dir.path(), "keywords.txt");
    const std::set<std::string> left = entries(dir.path());
    ASSERT_EQ(left.size(), 1u);
    const std::string leftover = *left.begin();
    const std::set<std::string> lookalikes { ".notes.plovera-2024q1", ".p.plovera-backup",
        ".keywords.txt.plovera-ab12cd", ".keywords.txt.mine",
        // A leftover's name with another file under it: its tag fits the other inode.
        leftover.substr(0, leftover.size() - 8) + "aaaaaaaa", "keywords.txt" };
    for (const std::string& name : lookalikes)
        writeFile(dir / name, "the user's own");
    OutputFolder folder;
    std::string error;
    ASSERT_TRUE(folder.open(dir.path().string(), error)) << error;
    EXPECT_EQ(entries(dir.path()), lookalikes);
    for (const std::string& name : lookalikes)
        EXPECT_EQ(readFile(dir / name), "the user's own") << name;
}

// A run writing into a folder through a link keeps its temporary file there, where another run
// that holds that folder sweeps: the file is held by its live run, and stays.
TEST(AtomicOutput, TheSweepLeavesTheFilesOfALiveRun)
{
    TempDir dir;
    fs::create_directory(dir / "a");
    fs::create_directory(dir / "b");
    fs::create_symlink("../b/out.csv", dir / "a" / "out.csv");
    for (const TempFileKind kind : { TempFileKind::Named, TempFileKind::Unnamed }) {
        SCOPED_TRACE(kind == TempFileKind::Named ? "named" : "unnamed");
        OutputFolder first;
        std::string error;
        ASSERT_TRUE(first.open((dir / "a").string(), error)) << error;
        AtomicFile live;
        ASSERT_TRUE(live.open(first, "out.csv", error, kind)) << error;
        ASSERT_TRUE(live.write("new", error)) << error;
        ASSERT_TRUE(live.finishWriting(error)) << error;
        const std::set<std::string> before = entries(dir / "b");
        {
            OutputFolder second;
            ASSERT_TRUE(second.open((dir / "b").string(), error)) << error;
            EXPECT_EQ(entries(dir / "b"), before);
        }
        AtomicFile* const one[] { &live };
        EXPECT_FALSE(plovera::cli::commitTogether(one));
        EXPECT_EQ(readFile(dir / "b" / "out.csv"), "new");
        EXPECT_EQ(entries(dir / "b"), std::set<std::string> { "out.csv" });
        EXPECT_EQ(live.resolvedPath(), (dir / "b" / "out.csv").string());
    }
}

} // namespace
