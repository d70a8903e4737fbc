// Two Removes of one program file whose steps interleave, as with two Halvex
// windows on one Programs folder: one stops in the flush of its new file, held
// there through the interposed fsync below, while the other runs.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include "harness.h"
#include "utils.h"

namespace {

// Set in a child that is to stop in its flush: it tells the test through
// reached and waits until a byte arrives on release.
struct HeldFlush {
    bool active = false;
    int reached = -1;
    int release = -1;
};
HeldFlush heldFlush;

}  // namespace

// Every fsync of this program comes here before it reaches the kernel.
extern "C" int fsync(int fd)
{
    if (heldFlush.active) {
        char byte = 'x';
        if (write(heldFlush.reached, &byte, 1) != 1 || read(heldFlush.release, &byte, 1) != 1) _exit(80);
    }
    return static_cast<int>(syscall(SYS_fsync, fd));
}

namespace {

using harness::folderEntries;
using harness::readFile;
using harness::TempDir;
using harness::writeFile;
using Names = std::vector<std::string>;

// One Remove in a child process with its error stream in a file.
class Remove {
public:
    struct Options {
        bool holdInFlush = false;
        rlim_t fileSizeLimit = RLIM_INFINITY;  // a low limit fails the write as a full disk does
    };

    Remove(const std::string& path, const std::string& errorFile, Options options) : errorFile(errorFile)
    {
        int reached[2], release[2];
        if (pipe(reached) != 0 || pipe(release) != 0) return;
        pid = fork();
        if (pid == 0) {
            alarm(20);  // a Remove that waits forever fails the test instead of hanging it
            if (!freopen(errorFile.c_str(), "w", stderr)) _exit(81);
            heldFlush = {options.holdInFlush, reached[1], release[0]};
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{options.fileSizeLimit, options.fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
            removeLastLine(path);
            _exit(0);
        }
        close(reached[1]);
        close(release[0]);
        reachedFd = reached[0];
        releaseFd = release[1];
    }
    ~Remove()
    {
        if (pid > 0 && !finished) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (reachedFd >= 0) close(reachedFd);
        if (releaseFd >= 0) close(releaseFd);
    }
    Remove(const Remove&) = delete;
    Remove& operator=(const Remove&) = delete;

    // Waits until the child is held in its flush.
    bool inFlush()
    {
        pollfd reached{reachedFd, POLLIN, 0};
        char byte;
        return pid > 0 && poll(&reached, 1, 10000) == 1 && read(reachedFd, &byte, 1) == 1;
    }
    void releaseFlush()
    {
        const char byte = 'x';
        if (write(releaseFd, &byte, 1) != 1) ADD_FAILURE() << "cannot release the flush";
    }
    // Waits for the child's end; true when it ended on its own.
    bool finish()
    {
        int status = 0;
        finished = pid > 0 && waitpid(pid, &status, 0) == pid;
        return finished && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    std::string errors() const { return readFile(errorFile); }

private:
    std::string errorFile;
    pid_t pid = -1;
    bool finished = false;
    int reachedFd = -1;
    int releaseFd = -1;
};

struct OverlapCase {
    const char* name;
    rlim_t secondsFileSizeLimit;
    const char* secondsErrors;
};

TEST(ConcurrentRemove, ASecondRemoveDuringTheFirstsFlushLeavesAWholeProgram)
{
    const OverlapCase cases[] = {
        {"the second runs to its end", RLIM_INFINITY, ""},
        // The limit leaves room for the error line but not for the kept lines.
        {"the second fails to write", 100, "Error writing file; it was left unchanged.\n"},
    };
    std::string kept;
    for (int base = 360; base < 370; ++base) kept += std::to_string(base) + " 010 020 030\r\n";
    const std::string original = kept + "380 090 090 090\r\n";
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        TempDir logs;
        const std::string path = dir.path() + "/program.txt";
        writeFile(path, original);
        ASSERT_EQ(chmod(path.c_str(), 0644), 0);

        Remove first(path, logs.path() + "/first", {true, RLIM_INFINITY});
        ASSERT_TRUE(first.inFlush());
        Remove second(path, logs.path() + "/second", {false, c.secondsFileSizeLimit});
        EXPECT_TRUE(second.finish());
        first.releaseFlush();
        EXPECT_TRUE(first.finish());

        EXPECT_EQ(second.errors(), c.secondsErrors);
        EXPECT_EQ(first.errors(), "");
        // Both read the same three lines, so either one's result is the same.
        EXPECT_EQ(readFile(path), kept);
        struct stat info {};
        ASSERT_EQ(stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0644u);
        EXPECT_EQ(folderEntries(dir.path()), Names{"program.txt"});
    }
}

}  // namespace
