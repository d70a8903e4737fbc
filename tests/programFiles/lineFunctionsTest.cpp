// The program-file line functions on real files: fixtures written byte by
// byte, results and the exact error text, the bytes on disk after each change,
// and the failure paths of the rewrite.

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <grp.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "harness.h"
#include "utils.h"

namespace {

using harness::fileExists;
using harness::folderEntries;
using harness::readFile;
using harness::TempDir;
using harness::writeFile;

using Names = std::vector<std::string>;

const std::string readingError = "Error opening file for reading.\n";

struct ReadCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;  // top to bottom
};

// Names the case in failure messages in place of its raw bytes.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

std::string numberedLines(int count, const std::string& lineEnd)
{
    std::string bytes;
    for (int i = 1; i <= count; ++i) bytes += "line " + std::to_string(i) + lineEnd;
    return bytes;
}

std::vector<std::string> numberedLineTexts(int count)
{
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i) lines.push_back("line " + std::to_string(i));
    return lines;
}

std::vector<ReadCase> readCases()
{
    const std::string longLine(70000, 'x');  // longer than one read piece
    return {
        {"empty file", "", {}},
        {"one line without a line end", "a", {"a"}},
        {"one line with CR LF", "a\r\n", {"a"}},
        {"last line without a line end", "a\r\nb", {"a", "b"}},
        {"empty last line", "a\r\n\r\n", {"a", ""}},
        {"only a line end", "\r\n", {""}},
        {"only an LF", "\n", {""}},
        {"CR LF line ends", "a\r\nb\r\nc\r\n", {"a", "b", "c"}},
        {"LF line ends", "a\nb\nc\n", {"a", "b", "c"}},
        {"empty lines in the middle", "x\n\r\n\ny", {"x", "", "", "y"}},
        {"CR inside a line stays", "a\rb\r\nc", {"a\rb", "c"}},
        {"CR at the very end stays", "a\nb\r", {"a", "b\r"}},
        {"only one CR belongs to the line end", "a\r\r\n", {"a\r"}},
        {"bytes above 127 pass unchanged", "\xe9t\xe9\r\n\xff\n", {"\xe9t\xe9", "\xff"}},
        {"a line longer than a read piece", "a\r\n" + longLine + "\r\nb", {"a", longLine, "b"}},
        {"many CR LF lines", numberedLines(12000, "\r\n"), numberedLineTexts(12000)},
        {"many LF lines", numberedLines(12000, "\n"), numberedLineTexts(12000)},
    };
}

class ReadingTest : public testing::TestWithParam<ReadCase> {
protected:
    TempDir dir;
    std::string path = dir.path() + "/program.txt";
};

TEST_P(ReadingTest, CountsAndReadsEveryLineFromTheEnd)
{
    const ReadCase& c = GetParam();
    writeFile(path, c.bytes);
    const int n = static_cast<int>(c.lines.size());

    testing::internal::CaptureStderr();
    EXPECT_EQ(countLinesInFile(path), n);
    for (int i = 1; i <= n; ++i) {
        const std::string line = readLine(path, n - i);
        if (line != c.lines[i - 1]) {
            ADD_FAILURE() << "line " << i << " of " << n << " read as \"" << line.substr(0, 40) << "\"";
            break;
        }
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_P(ReadingTest, IndexOutsideTheFileGivesEmptyStringSilently)
{
    const ReadCase& c = GetParam();
    writeFile(path, c.bytes);
    const int n = static_cast<int>(c.lines.size());

    testing::internal::CaptureStderr();
    for (int lineFromEnd : {-1, -2, n, n + 1, INT_MIN, INT_MIN + 1, INT_MAX, INT_MAX - n})
        EXPECT_EQ(readLine(path, lineFromEnd), "") << "lineFromEnd " << lineFromEnd;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

INSTANTIATE_TEST_SUITE_P(Files, ReadingTest, testing::ValuesIn(readCases()),
                         [](const testing::TestParamInfo<ReadCase>& info) {
                             std::string name;
                             for (char c : std::string(info.param.name)) name += isalnum(c) ? c : '_';
                             return name;
                         });

struct RemoveCase {
    std::string before;
    std::string after;
};

TEST(RemoveLastLine, RewritesTheKeptLinesWithCrLf)
{
    const RemoveCase cases[] = {
        {"", ""},
        {"a", ""},
        {"a\r\n", ""},
        {"a\r\nb", "a\r\n"},
        {"a\nb\n", "a\r\n"},
        {"a\r\nb\r\nc\r\n", "a\r\nb\r\n"},
        {"a\n\nb", "a\r\n\r\n"},
        {"a\rb\nc", "a\rb\r\n"},
        {"a\r\r\nb\r\n", "a\r\r\n"},
        {"\n\n", "\r\n"},
        {numberedLines(9000, "\n") + "last", numberedLines(9000, "\r\n")},
    };
    TempDir dir;
    const std::string path = dir.path() + "/program.txt";
    for (const RemoveCase& c : cases) {
        writeFile(path, c.before);
        testing::internal::CaptureStderr();
        removeLastLine(path);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(readFile(path), c.after) << "before: \"" << c.before.substr(0, 40) << "\"";
        EXPECT_EQ(folderEntries(dir.path()), Names{"program.txt"});
    }
}

mode_t modeOf(const std::string& path)
{
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

// What the name itself holds, a link not followed.
struct stat statOf(const std::string& path)
{
    struct stat info {};
    lstat(path.c_str(), &info);
    return info;
}

TEST(RemoveLastLine, KeepsTheFilesPermissions)
{
    TempDir dir;
    const std::string path = dir.path() + "/program.txt";
    // 0666 would lose its write bits to a usual umask if the new file kept the mode it was made with.
    for (const mode_t mode : {0600, 0640, 0666, 0604}) {
        writeFile(path, "a\r\nb\r\n");
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        removeLastLine(path);
        EXPECT_EQ(readFile(path), "a\r\n");
        EXPECT_EQ(modeOf(path), mode) << std::oct << "mode 0" << mode;
    }
}

TEST(RemoveLastLine, RewritesTheFileALinkPointsToAndKeepsTheLink)
{
    TempDir dir;
    const std::string programs = dir.path() + "/Programs";
    const std::string elsewhere = dir.path() + "/elsewhere";
    ASSERT_EQ(mkdir(programs.c_str(), 0755), 0);
    ASSERT_EQ(mkdir(elsewhere.c_str(), 0755), 0);
    struct LinkCase {
        std::string linkText;  // what the link holds
        std::string target;
    };
    const LinkCase cases[] = {
        {"target.txt", programs + "/target.txt"},
        {elsewhere + "/target.txt", elsewhere + "/target.txt"},
        {"../elsewhere/chain.txt", elsewhere + "/target.txt"},  // a link to a link
    };
    ASSERT_EQ(symlink("target.txt", (elsewhere + "/chain.txt").c_str()), 0);
    for (const LinkCase& c : cases) writeFile(c.target, "");
    const std::string link = programs + "/lnk.txt";
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.linkText);
        writeFile(c.target, "a\r\nb\r\nc\r\n");
        unlink(link.c_str());
        ASSERT_EQ(symlink(c.linkText.c_str(), link.c_str()), 0);

        testing::internal::CaptureStderr();
        removeLastLine(link);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        ASSERT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_EQ(std::filesystem::read_symlink(link), c.linkText);
        EXPECT_EQ(readFile(c.target), "a\r\nb\r\n");
        EXPECT_EQ(folderEntries(programs), (Names{"lnk.txt", "target.txt"}));
        EXPECT_EQ(folderEntries(elsewhere), (Names{"chain.txt", "target.txt"}));
    }
}

// Run as root, as people do to reach a port, a rewrite through a link to a
// device would put a plain file in the device's place.
TEST(RemoveLastLine, RefusesALinkToADeviceAndLeavesTheDevice)
{
    TempDir dir;
    const std::string device = dir.path() + "/null";
    const dev_t nullDevice = makedev(1, 3);
    if (mknod(device.c_str(), S_IFCHR | 0666, nullDevice) != 0) GTEST_SKIP() << "mknod: " << std::strerror(errno);
    {
        // On a folder mounted nodev the device cannot be opened, and nothing would show the fault.
        const int fd = open(device.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) GTEST_SKIP() << "the device cannot be opened here: " << std::strerror(errno);
        close(fd);
    }
    const std::string link = dir.path() + "/x.txt";
    ASSERT_EQ(symlink("null", link.c_str()), 0);

    testing::internal::CaptureStderr();
    removeLastLine(link);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error opening file for writing.\n");
    const struct stat after = statOf(device);
    EXPECT_TRUE(S_ISCHR(after.st_mode)) << "no longer a device";
    EXPECT_EQ(after.st_rdev, nullDevice);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(folderEntries(dir.path()), (Names{"null", "x.txt"}));
}

TEST(AppendLine, AddsTheLineAndCrLfWithoutTouchingWhatIsThere)
{
    TempDir dir;
    const std::string path = dir.path() + "/program.txt";

    testing::internal::CaptureStderr();
    appendLine(path, "372 045 007 160");
    EXPECT_EQ(readFile(path), "372 045 007 160\r\n");
    appendLine(path, "");
    EXPECT_EQ(readFile(path), "372 045 007 160\r\n\r\n");
    EXPECT_EQ(countLinesInFile(path), 2);

    // A last line without a line end is continued, not ended first.
    writeFile(path, "a\nb");
    appendLine(path, "c");
    EXPECT_EQ(readFile(path), "a\nbc\r\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(LineFunctions, EachCallSeesTheLastOnesEffect)
{
    TempDir dir;
    const std::string path = dir.path() + "/program.txt";
    writeFile(path, "360 000 000 160\n361 001 001 161\n");

    appendLine(path, "1000 999 999 999");
    EXPECT_EQ(countLinesInFile(path), 3);
    EXPECT_EQ(readLine(path, 0), "1000 999 999 999");
    EXPECT_EQ(readLine(path, 2), "360 000 000 160");

    removeLastLine(path);
    EXPECT_EQ(readFile(path), "360 000 000 160\r\n361 001 001 161\r\n");
    EXPECT_EQ(readLine(path, 0), "361 001 001 161");

    // A change made by another program shows at the next call.
    writeFile(path, "changed\r\n");
    EXPECT_EQ(countLinesInFile(path), 1);
    EXPECT_EQ(readLine(path, 0), "changed");
}

TEST(LineFunctions, UnopenableFilesAreReportedAndNothingIsCreated)
{
    TempDir dir;
    for (const std::string& path : {dir.path() + "/missing.txt", dir.path() + "/no-folder/missing.txt"}) {
        SCOPED_TRACE(path);
        testing::internal::CaptureStderr();
        EXPECT_EQ(countLinesInFile(path), -1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), readingError);

        testing::internal::CaptureStderr();
        EXPECT_EQ(readLine(path, 0), "");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), readingError);

        testing::internal::CaptureStderr();
        removeLastLine(path);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), readingError);
        EXPECT_EQ(folderEntries(dir.path()), Names{});
    }

    // A missing file in an existing folder is created by appending; a
    // missing folder is not.
    const std::string inMissingFolder = dir.path() + "/no-folder/program.txt";
    testing::internal::CaptureStderr();
    appendLine(inMissingFolder, "360 000 000 160");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error opening file for appending.\n");
    EXPECT_FALSE(fileExists(dir.path() + "/no-folder"));

    testing::internal::CaptureStderr();
    appendLine("", "360 000 000 160");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error opening file for appending.\n");
}

TEST(AppendLine, AFailedWriteIsReported)
{
    // Every write to this device fails as on a full disk.
    testing::internal::CaptureStderr();
    appendLine("/dev/full", "360 000 000 160");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error appending to file; the line may be missing or incomplete.\n");
}

// Runs in a child process of a death test, so the limit binds nothing else.
void removeLastLineWithinFileSizeLimit(const std::string& path, rlim_t maxBytes)
{
    std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the process
    const rlimit limit{maxBytes, maxBytes};
    setrlimit(RLIMIT_FSIZE, &limit);
    removeLastLine(path);
    std::exit(0);
}

// Mode bits do not bind root: as root, the rest of this child process runs as
// the user nobody, who owns folder and everything in it.
void dropRootKeepingFolder(const std::string& folder)
{
    if (geteuid() != 0) return;
    const passwd* nobody = getpwnam("nobody");
    if (!nobody) std::exit(90);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (lchown(entry.path().c_str(), nobody->pw_uid, nobody->pw_gid) != 0) std::exit(91);
    if (lchown(folder.c_str(), nobody->pw_uid, nobody->pw_gid) != 0 || setgroups(0, nullptr) != 0 ||
        setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0)
        std::exit(92);
}

#ifdef SYS_rename
constexpr long plainRenameCall = SYS_rename;
#else
constexpr long plainRenameCall = SYS_renameat;  // processors without rename() use renameat
#endif

// From here on the kernel refuses every one of these system calls that this
// process asks for, as it does where a file may not be replaced or a disk
// fails.
void refuseSystemCalls(const std::vector<long>& calls)
{
    std::vector<sock_filter> filter{BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))};
    // Each match jumps over the remaining tests and the allowing return.
    for (std::size_t i = 0; i < calls.size(); ++i)
        filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(calls[i]),
                                  static_cast<unsigned char>(calls.size() - i), 0));
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM));
    sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
        std::exit(93);
}

// Runs in a child process of a death test, so the refusals bind nothing else.
void removeLastLineWithCallsRefused(const std::string& path, const std::vector<long>& calls)
{
    refuseSystemCalls(calls);
    removeLastLine(path);
    std::exit(0);
}

// The calls that change a file's mode.
const std::vector<long> modeChangeCalls = {SYS_fchmod, SYS_fchmodat};

class RewriteFailureTest : public testing::Test {
protected:
    TempDir dir;
    std::string path = dir.path() + "/program.txt";
    const std::string original = numberedLines(20, "\r\n") + "361 001 001 161\n362 002 002 162";

    void SetUp() override { writeFile(path, original); }

    void expectOriginalWhole()
    {
        EXPECT_EQ(readFile(path), original);
        EXPECT_EQ(folderEntries(dir.path()), Names{"program.txt"});
    }
};

TEST_F(RewriteFailureTest, WriteProtectedFileIsRefusedAndLeftAsItWas)
{
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    // The folder is writable, so the file could be replaced; it must not be.
    EXPECT_EXIT(
        {
            dropRootKeepingFolder(dir.path());
            removeLastLine(path);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "^Error opening file for writing\\.\n$");
    expectOriginalWhole();
    EXPECT_EQ(modeOf(path), 0444u);
}

TEST_F(RewriteFailureTest, FolderInTheFilesPlaceIsRefused)
{
    // A folder by the file's name reads as empty but cannot be written as a file.
    const std::string folder = dir.path() + "/folder.txt";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    writeFile(folder + "/inside", "kept");
    testing::internal::CaptureStderr();
    removeLastLine(folder);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error opening file for writing.\n");
    EXPECT_EQ(readFile(folder + "/inside"), "kept");
    EXPECT_EQ(folderEntries(dir.path()), (Names{"folder.txt", "program.txt"}));
}

TEST_F(RewriteFailureTest, NewFileThatCannotBeCreatedLeavesTheFileWhole)
{
    // The file may be written in place, but nothing may be made beside it.
    EXPECT_EXIT(
        {
            dropRootKeepingFolder(dir.path());
            if (chmod(dir.path().c_str(), 0555) != 0) std::exit(95);
            removeLastLine(path);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "^Error opening file for writing\\.\n$");
    expectOriginalWhole();
}

TEST_F(RewriteFailureTest, FailedWriteLeavesTheFileWholeAndNoNewFile)
{
    // A file size limit below the kept lines makes the write fail as on a full
    // disk; it leaves room for the error line, which the death test keeps in a file.
    EXPECT_EXIT(removeLastLineWithinFileSizeLimit(path, 100), testing::ExitedWithCode(0),
                "^Error writing file; it was left unchanged\\.\n$");
    expectOriginalWhole();
}

struct RefusedCallCase {
    const char* name;
    std::vector<long> calls;
    mode_t mode;         // the program file's mode before Remove
    const char* output;  // what Remove writes on the error stream, as a regular expression
};

TEST_F(RewriteFailureTest, RefusedSystemCallsAreReportedAndLeaveTheFileWhole)
{
    const std::string replacing = "^Error replacing file; it was left unchanged\\.\n$";
    const std::string writing = "^Error writing file; it was left unchanged\\.\n$";
    // The new file is made 0600, so a 0644 file needs its mode changed and a 0600 file does not.
    const RefusedCallCase cases[] = {
        {"rename", {plainRenameCall, SYS_renameat, SYS_renameat2}, 0644, replacing.c_str()},
        {"fsync", {SYS_fsync}, 0644, writing.c_str()},
        {"fchmod of a mode that differs", modeChangeCalls, 0644, writing.c_str()},
    };
    for (const RefusedCallCase& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path, original);
        ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
        EXPECT_EXIT(removeLastLineWithCallsRefused(path, c.calls), testing::ExitedWithCode(0), c.output);
        expectOriginalWhole();
        EXPECT_EQ(modeOf(path), c.mode);
    }
}

TEST_F(RewriteFailureTest, ModeThatNeedsNoChangeIsLeftAloneWhereChangingItIsRefused)
{
    // As on a vfat or CIFS mount, where only the mount's owner may change a mode.
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    EXPECT_EXIT(removeLastLineWithCallsRefused(path, modeChangeCalls), testing::ExitedWithCode(0), "^$");
    EXPECT_EQ(readFile(path), numberedLines(20, "\r\n") + "361 001 001 161\r\n");
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_EQ(folderEntries(dir.path()), Names{"program.txt"});
}

// A chain of folders nested so deep that the full path of the innermost one
// is longer than PATH_MAX, so that no name in it can be resolved to a full
// path.  Made and removed through descriptors, which know no such limit.
class DeepFolder {
public:
    explicit DeepFolder(const std::string& under)
    {
        folders.push_back(open(under.c_str(), O_DIRECTORY | O_CLOEXEC));
        while (folders.size() <= depth) {
            mkdirat(folders.back(), name.c_str(), 0755);
            folders.push_back(openat(folders.back(), name.c_str(), O_DIRECTORY | O_CLOEXEC));
        }
    }
    ~DeepFolder()
    {
        for (const std::string& entry : entries()) unlinkat(innermost(), entry.c_str(), 0);
        for (std::size_t i = folders.size() - 1; i > 0; --i) {
            close(folders[i]);
            unlinkat(folders[i - 1], name.c_str(), AT_REMOVEDIR);
        }
        close(folders[0]);
    }
    DeepFolder(const DeepFolder&) = delete;
    DeepFolder& operator=(const DeepFolder&) = delete;

    int innermost() const { return folders.back(); }
    bool ready() const { return std::find(folders.begin(), folders.end(), -1) == folders.end(); }

    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        DIR* listing = fdopendir(dup(innermost()));
        while (const dirent* entry = readdir(listing))
            if (entry->d_name[0] != '.') names.push_back(entry->d_name);
        closedir(listing);
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string read(const std::string& file) const
    {
        const int fd = openat(innermost(), file.c_str(), O_RDONLY | O_CLOEXEC);
        std::string bytes(4096, '\0');
        const ssize_t n = fd < 0 ? 0 : ::read(fd, &bytes[0], bytes.size());
        if (fd >= 0) close(fd);
        bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        return bytes;
    }

private:
    static constexpr std::size_t depth = 25;
    const std::string name = std::string(200, 'd');
    std::vector<int> folders;
};

TEST_F(RewriteFailureTest, LinkWhoseFullPathCannotBeFoundIsRefusedAndKept)
{
    DeepFolder deep(dir.path());
    ASSERT_TRUE(deep.ready());
    const int fd = openat(deep.innermost(), "target.txt", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "a\r\nb\r\n", 6), 6);
    close(fd);
    ASSERT_EQ(symlinkat("target.txt", deep.innermost(), "lnk.txt"), 0);

    // Reading the file by its relative name works; only its full path is too long.
    EXPECT_EXIT(
        {
            if (fchdir(deep.innermost()) != 0) std::exit(94);
            removeLastLine("lnk.txt");
            std::exit(0);
        },
        testing::ExitedWithCode(0), "^Error opening file for writing\\.\n$");
    EXPECT_EQ(deep.entries(), (std::vector<std::string>{"lnk.txt", "target.txt"}));
    char linkText[64] = {};
    EXPECT_EQ(readlinkat(deep.innermost(), "lnk.txt", linkText, sizeof linkText - 1), 10) << "no longer a link";
    EXPECT_EQ(std::string(linkText), "target.txt");
    EXPECT_EQ(deep.read("target.txt"), "a\r\nb\r\n");
}

// What the operator, or a program that is not this one, keeps at the name
// that the new file once had.
struct NeighbourCase {
    const char* name;
    // Makes the neighbour at neighbourPath; other is a file that is no part of the program.
    std::function<int(const std::string& neighbourPath, const std::string& other)> make;
};

TEST(RemoveLastLine, LeavesWhateverStandsAtNameDotTmpAlone)
{
    const NeighbourCase cases[] = {
        {"a file",
         [](const std::string& neighbourPath, const std::string&) {
             writeFile(neighbourPath, "the operator's notes\r\n");
             return 0;
         }},
        {"a link to another file",
         [](const std::string& neighbourPath, const std::string& other) {
             return symlink(other.c_str(), neighbourPath.c_str());
         }},
        {"a hard link to another file",
         [](const std::string& neighbourPath, const std::string& other) {
             return link(other.c_str(), neighbourPath.c_str());
         }},
        // Opening a FIFO for writing waits for a reader that never comes.
        {"a FIFO",
         [](const std::string& neighbourPath, const std::string&) { return mkfifo(neighbourPath.c_str(), 0644); }},
    };
    const std::string otherContents = "not a program\r\n";
    for (const NeighbourCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Programs/demo.txt is a link to notes/robot.txt; a neighbour stands
        // beside each of them.
        TempDir dir;
        const std::string programs = dir.path() + "/Programs";
        const std::string notes = dir.path() + "/notes";
        ASSERT_EQ(mkdir(programs.c_str(), 0755), 0);
        ASSERT_EQ(mkdir(notes.c_str(), 0755), 0);
        const std::string other = dir.path() + "/other.txt";
        writeFile(other, otherContents);
        writeFile(notes + "/robot.txt", "a\r\nb\r\n");
        ASSERT_EQ(symlink("../notes/robot.txt", (programs + "/demo.txt").c_str()), 0);
        const std::string neighbours[] = {programs + "/demo.txt.tmp", notes + "/robot.txt.tmp"};
        std::vector<struct stat> before;
        for (const std::string& neighbour : neighbours) {
            ASSERT_EQ(c.make(neighbour, other), 0);
            before.push_back(statOf(neighbour));
        }

        // In a child with a time limit, so that a Remove that waits forever fails the test.
        EXPECT_EXIT(
            {
                alarm(10);
                removeLastLine(programs + "/demo.txt");
                std::exit(0);
            },
            testing::ExitedWithCode(0), "^$");
        EXPECT_EQ(readFile(notes + "/robot.txt"), "a\r\n");
        EXPECT_EQ(readFile(other), otherContents);
        EXPECT_EQ(folderEntries(programs), (Names{"demo.txt", "demo.txt.tmp"}));
        EXPECT_EQ(folderEntries(notes), (Names{"robot.txt", "robot.txt.tmp"}));
        EXPECT_TRUE(std::filesystem::is_symlink(programs + "/demo.txt"));
        for (std::size_t i = 0; i < before.size(); ++i) {
            const struct stat after = statOf(neighbours[i]);
            EXPECT_EQ(after.st_ino, before[i].st_ino) << neighbours[i] << " was made anew";
            EXPECT_EQ(after.st_mode, before[i].st_mode) << neighbours[i];
            EXPECT_EQ(after.st_size, before[i].st_size) << neighbours[i];
        }
    }
}

}  // namespace
