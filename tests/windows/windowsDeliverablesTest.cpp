// The two Windows deliverables as they ship: each cross-built Halvex.exe runs
// under Wine on its own X server and reaches, through Wine's kernel32 and the
// prefix's COM ports, a pseudo-terminal standing in for the arm's controller.

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "harness.h"
#include "screenPlaces.h"

namespace {

using Lines = std::vector<std::string>;
namespace spots = harness::spots;

struct Deliverable {
    // The Windows port that the built-in name leads to.
    const char* port;
    const char* program;
    // The built-in name, as the program hands it to CreateFileA and names it in errors.
    const char* portName;
};

void PrintTo(const Deliverable& deliverable, std::ostream* out) { *out << deliverable.program; }

// Windows reaches ports above COM9 only through the device path.
const Deliverable deliverables[] = {
    {"COM20", HALVEX_WINDOWS_PROGRAM, R"(\\.\COM20)"},
    {"COM5", HALVEX_WINDOWS_SECOND_PORT_PROGRAM, "COM5"},
};
const Deliverable& secondPortDeliverable = deliverables[1];

std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

int runQuietly(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

// Ends every Windows process of the prefix and its wineserver, so that the
// next program starts a session of its own on its own X server.
void endWineSession()
{
    runQuietly(WINESERVER_PROGRAM " -k");
    runQuietly(WINESERVER_PROGRAM " -w");
}

// One Wine prefix for the whole test process, made on first use: making one
// takes several seconds.
class WinePrefix : public ::testing::Environment {
public:
    const std::string& path()
    {
        if (!root) create();
        return prefixPath;
    }

    // Wine opens a COM port through this link in the prefix; a missing link is
    // a port with no device behind it.
    std::string portLink(const Deliverable& deliverable)
    {
        return path() + "/dosdevices/" + lowerCase(deliverable.port);
    }

    void TearDown() override
    {
        if (!root) return;
        endWineSession();
        root.reset();
    }

private:
    void create()
    {
        root.emplace();
        prefixPath = root->path() + "/prefix";
        setenv("WINEPREFIX", prefixPath.c_str(), 1);
        // wineserver keeps its sockets in a folder under TMPDIR: this one goes with the prefix.
        const std::string serverTemp = root->path() + "/tmp";
        mkdir(serverTemp.c_str(), 0700);
        setenv("TMPDIR", serverTemp.c_str(), 1);
        setenv("WINEDEBUG", "-all", 1);
        // Wine reads Unix file names in the locale's character set, so any
        // script can name a folder; its ANSI code page stays 1252.
        setenv("LC_ALL", "C.UTF-8", 1);
        // Neither .NET nor the HTML engine is needed; leaving them out skips their installers.
        setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 1);
        EXPECT_EQ(runQuietly("env -u DISPLAY " WINEBOOT_PROGRAM " -i"), 0) << "wineboot failed";
        endWineSession();
    }

    std::optional<harness::TempDir> root;
    std::string prefixPath;
};

WinePrefix* const winePrefix =
    static_cast<WinePrefix*>(::testing::AddGlobalTestEnvironment(new WinePrefix));

// Console lines as a Windows program writes them, CR LF, without the CR.
Lines withoutCarriageReturns(Lines lines)
{
    for (std::string& line : lines)
        if (!line.empty() && line.back() == '\r') line.pop_back();
    return lines;
}

// Gives the device line settings that the program has to change: 1200 baud,
// 7 data bits, even parity, 2 stop bits.
void setForeignLineSettings(const std::string& device)
{
    const int fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(fd, 0) << device;
    termios settings;
    tcgetattr(fd, &settings);
    settings.c_cflag = (settings.c_cflag & ~CSIZE) | CS7 | PARENB | CSTOPB;
    cfsetispeed(&settings, B1200);
    cfsetospeed(&settings, B1200);
    EXPECT_EQ(tcsetattr(fd, TCSANOW, &settings), 0);
    close(fd);
}

// The share of the screen in the window's background colour.
double backgroundShare(const harness::Screenshot& shot)
{
    const harness::Pixel background{80, 80, 80};
    int matching = 0, probed = 0;
    for (int y = 0; y < shot.height(); y += 4) {
        for (int x = 0; x < shot.width(); x += 4) {
            ++probed;
            if (shot.at(x, y) == background) ++matching;
        }
    }
    return probed ? static_cast<double>(matching) / probed : 0.0;
}

// One run of a deliverable under Wine: its own X server, program folders and
// controller; no device behind either port until the test connects one.
class WineRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(harness::fileExists(winePrefix->path() + "/dosdevices/c:")) << "no Wine prefix";
        ASSERT_TRUE(display.running());
        ASSERT_FALSE(arm.devicePath().empty());
        for (const Deliverable& deliverable : deliverables) unlink(winePrefix->portLink(deliverable).c_str());
        ASSERT_NO_FATAL_FAILURE(placeFoldersIn(dir.path()));
    }

    void TearDown() override { endWineSession(); }

    void connectArm(const Deliverable& deliverable) const { arm.linkAt(winePrefix->portLink(deliverable)); }

    // Makes folder, and in it run, the program's working folder, and Programs.
    void placeFoldersIn(const std::string& folder)
    {
        if (folder != dir.path()) {
            ASSERT_EQ(mkdir(folder.c_str(), 0755), 0) << folder;
        }
        ASSERT_EQ(mkdir((folder + "/run").c_str(), 0755), 0);
        ASSERT_EQ(mkdir((folder + "/Programs").c_str(), 0755), 0);
        base = folder;
    }
    std::string runFolder() const { return base + "/run"; }
    std::string programsFolder() const { return base + "/Programs"; }

    // A script in dir that runs a Windows program under Wine with the given
    // shell-quoted command line, since a run starts a program without arguments.
    std::string wineLauncher(const std::string& name, const std::string& commandLine) const
    {
        const std::string launcher = dir.path() + "/" + name;
        harness::writeFile(launcher, "#!/bin/sh\nexec " WINE_PROGRAM " " + commandLine + "\n");
        chmod(launcher.c_str(), 0755);
        return launcher;
    }

    // Starts the deliverable under Wine in dir/run and focuses its window.
    void start(const Deliverable& deliverable)
    {
        app.emplace(wineLauncher("halvex-under-wine", "'" + std::string(deliverable.program) + "'"),
                    runFolder(), display.name());
        ASSERT_TRUE(op.focusProgramWindow(60000)) << "no window; error stream: " << app->standardError();
    }

    Lines printed() const { return withoutCarriageReturns(app->programLines()); }
    Lines errors() const { return withoutCarriageReturns(harness::splitLines(app->standardError())); }

    bool waitForPrinted(size_t count, int timeoutMs) const
    {
        return harness::waitUntil([&] { return printed().size() >= count; }, timeoutMs);
    }

    // Escape, as the operator ends the program.
    void quit()
    {
        op.pressKey("Escape");
        ASSERT_TRUE(app->waitForExit(20000)) << "still running after Escape";
        EXPECT_EQ(app->exitCode(), 0);
    }

    harness::TempDir dir;
    harness::VirtualDisplay display;
    harness::FakeController arm;
    harness::Operator op{display.name()};
    std::optional<harness::ProgramRun> app;

private:
    std::string base;
};

class WineDeliverable : public WineRun, public ::testing::WithParamInterface<Deliverable> {};

TEST_P(WineDeliverable, SetsItsPortTo9600_8N1AndReadsTheArmsReplies)
{
    const Deliverable& deliverable = GetParam();
    ASSERT_NO_FATAL_FAILURE(setForeignLineSettings(arm.devicePath()));
    connectArm(deliverable);
    ASSERT_NO_FATAL_FAILURE(start(deliverable));

    EXPECT_TRUE(harness::waitUntil(
        [&] {
            const termios line = arm.lineSettings();
            return cfgetospeed(&line) == B9600;
        },
        10000));
    const termios line = arm.lineSettings();
    EXPECT_EQ(cfgetispeed(&line), static_cast<speed_t>(B9600));
    EXPECT_EQ(line.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(line.c_cflag & PARENB, 0u);
    EXPECT_EQ(line.c_cflag & CSTOPB, 0u);

    op.click(spots::pole);
    EXPECT_EQ(arm.receive(12, 5000), "360097090160");
    arm.send("pole-ok");
    ASSERT_TRUE(waitForPrinted(1, 5000));
    // A silent controller holds the window up only for the read's time-out.
    op.click(spots::zero);
    EXPECT_EQ(arm.receive(12, 5000), "360000000160");
    ASSERT_TRUE(waitForPrinted(2, 5000));
    EXPECT_EQ(printed(), (Lines{"Received data: pole-ok", "Received data: "}));
    EXPECT_EQ(arm.receiveUntilQuiet(300, 1000), "") << "a command ends without terminator";
    EXPECT_EQ(errors(), Lines{});
    quit();
}

TEST_P(WineDeliverable, RunsOnWithoutADeviceAfterOneErrorLine)
{
    const Deliverable& deliverable = GetParam();
    ASSERT_NO_FATAL_FAILURE(start(deliverable));
    const std::string openError = std::string("Error: Unable to open the port ") + deliverable.portName;
    EXPECT_TRUE(harness::waitUntil([&] { return !errors().empty(); }, 10000));
    harness::sleepMs(500);  // time for any further line to show
    EXPECT_EQ(errors(), Lines{openError});

    // The window still works: Pole fails on the port and says so.
    op.click(spots::pole);
    ASSERT_TRUE(waitForPrinted(1, 5000));
    EXPECT_EQ(printed(), Lines{"Received data: "});
    EXPECT_EQ(errors(),
              (Lines{openError, "Error: Failed to write to serial port", "Error: Failed to read from serial port"}));
    EXPECT_GT(backgroundShare(harness::Screenshot::take(display.name())), 0.5) << "the window is drawn";
    quit();
}

INSTANTIATE_TEST_SUITE_P(Wine, WineDeliverable, ::testing::ValuesIn(deliverables),
                         [](const ::testing::TestParamInfo<Deliverable>& info) { return info.param.port; });

class WineSecondPortProgram : public WineRun {};

TEST_F(WineSecondPortProgram, RecordsAProgramAndPlaysItToTheArm)
{
    // A program made elsewhere, its line ended by LF alone.
    const std::string programFile = programsFolder() + "/demo.txt";
    harness::writeFile(programFile, "365 010 020 030\n");
    connectArm(secondPortDeliverable);
    ASSERT_NO_FATAL_FAILURE(start(secondPortDeliverable));

    op.keysAt(spots::nameBox, "demo");
    op.click(spots::load);
    op.keysAt(spots::baseBox, "12");
    op.keysAt(spots::shoulderBox, "45");
    op.keysAt(spots::elbowBox, "7");
    op.click(spots::send);
    EXPECT_EQ(arm.receive(12, 5000), "372045007160");

    op.click(spots::add);
    EXPECT_TRUE(harness::waitUntil(
        [&] { return harness::readFile(programFile) == "365 010 020 030\n372 045 007 160\r\n"; }, 5000))
        << harness::readFile(programFile);

    op.click(spots::play);
    for (const std::string command : {"365010020030", "372045007160"}) {
        EXPECT_EQ(arm.receive(command.size(), 5000), command);
        arm.send("ok");
        // The next line waits for the controller's "done".
        EXPECT_EQ(arm.receiveUntilQuiet(1500, 1500), "");
        arm.send("done");
    }
    ASSERT_TRUE(waitForPrinted(8, 5000));
    EXPECT_EQ(printed(), (Lines{"lineRead = 365010020030", "", "ok", "'done' received from serial device!",
                                "lineRead = 372045007160", "", "ok", "'done' received from serial device!"}));

    op.click(spots::remove);
    EXPECT_TRUE(harness::waitUntil([&] { return harness::readFile(programFile) == "365 010 020 030\r\n"; }, 5000))
        << harness::readFile(programFile);
    EXPECT_EQ(errors(), Lines{});
    quit();
}

// Remove while another Windows process has the program file open, on a link,
// and in folders whose names the A functions cannot carry, with the second
// deliverable and its controller connected.
class WineRemove : public WineRun {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(WineRun::SetUp());
        connectArm(secondPortDeliverable);
    }

    std::string programFile(const std::string& name) const { return programsFolder() + "/" + name + ".txt"; }

    // Starts the program and loads the program file called name.
    void startWith(const std::string& name)
    {
        ASSERT_NO_FATAL_FAILURE(start(secondPortDeliverable));
        op.keysAt(spots::nameBox, name);
        op.click(spots::load);
    }

    // Clicks Remove and waits until file holds after; Remove must say nothing.
    void removeUntil(const std::string& file, const std::string& after)
    {
        op.click(spots::remove);
        EXPECT_TRUE(harness::waitUntil([&] { return harness::readFile(file) == after; }, 5000))
            << harness::readFile(file);
        EXPECT_EQ(errors(), Lines{});
    }

    // Another Windows process of the same Wine session holds the program file
    // open for ms milliseconds, sharing reading and writing ("rw") or only
    // reading ("r"); returns once it has it open.
    void holdOpen(const std::string& name, int ms, const std::string& sharing = "rw")
    {
        holder.emplace(wineLauncher("hold-under-wine", "'" HALVEX_WINDOWS_HOLD_FILE_OPEN "' '..\\Programs\\" + name +
                                                           ".txt' " + std::to_string(ms) + " " + sharing),
                       runFolder(), display.name());
        ASSERT_TRUE(harness::waitUntil([&] { return holder->standardOutput().find("held") != std::string::npos; },
                                       30000))
            << "holdFileOpen: " << holder->standardError();
    }

    void expectHolderDone()
    {
        ASSERT_TRUE(holder->waitForExit(30000));
        EXPECT_EQ(holder->exitCode(), 0) << holder->standardError();
    }

    std::optional<harness::ProgramRun> holder;
};

const std::string twoLines = "365 010 020 030\r\n372 045 007 160\r\n";
const std::string firstLine = "365 010 020 030\r\n";

// A reader that shares reading and writing keeps out only the replacement;
// many readers share only reading, which keeps out every opening for writing.
TEST_F(WineRemove, WaitsOutAShortHoldOnTheFile)
{
    const struct {
        int ms;
        const char* sharing;
    } holds[] = {{800, "rw"}, {400, "r"}};
    harness::writeFile(programFile("demo"), twoLines);
    ASSERT_NO_FATAL_FAILURE(startWith("demo"));
    for (const auto& hold : holds) {
        SCOPED_TRACE(hold.sharing);
        harness::writeFile(programFile("demo"), twoLines);
        ASSERT_NO_FATAL_FAILURE(holdOpen("demo", hold.ms, hold.sharing));
        removeUntil(programFile("demo"), firstLine);
        expectHolderDone();
        EXPECT_EQ(harness::folderEntries(programsFolder()), Lines{"demo.txt"});
    }
    quit();
}

TEST_F(WineRemove, GivesUpOnALongHoldAndLeavesTheFileWhole)
{
    harness::writeFile(programFile("demo"), twoLines);
    ASSERT_NO_FATAL_FAILURE(startWith("demo"));
    ASSERT_NO_FATAL_FAILURE(holdOpen("demo", 6000));
    const auto clicked = std::chrono::steady_clock::now();
    op.click(spots::remove);
    const Lines replacing{"Error replacing file; it was left unchanged."};
    EXPECT_TRUE(harness::waitUntil([&] { return errors() == replacing; }, 5000)) << app->standardError();
    // Given up only after trying again for about a second.
    const auto tried = std::chrono::steady_clock::now() - clicked;
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(tried).count(), 1000);
    EXPECT_EQ(harness::readFile(programFile("demo")), twoLines);
    EXPECT_EQ(harness::folderEntries(programsFolder()), Lines{"demo.txt"});
    expectHolderDone();
    // Nothing is tried once the file is free again.
    harness::sleepMs(500);
    EXPECT_EQ(harness::readFile(programFile("demo")), twoLines);
    EXPECT_EQ(errors(), replacing);
    quit();
}

TEST_F(WineRemove, RewritesTheFileALinkPointsToAndKeepsTheLink)
{
    const std::string elsewhere = dir.path() + "/elsewhere";
    ASSERT_EQ(mkdir(elsewhere.c_str(), 0755), 0);
    harness::writeFile(elsewhere + "/target.txt", twoLines);
    ASSERT_EQ(symlink("../elsewhere/target.txt", programFile("lnk").c_str()), 0);
    ASSERT_NO_FATAL_FAILURE(startWith("lnk"));
    removeUntil(elsewhere + "/target.txt", firstLine);
    ASSERT_TRUE(std::filesystem::is_symlink(programFile("lnk"))) << "no longer a link";
    EXPECT_EQ(std::filesystem::read_symlink(programFile("lnk")), "../elsewhere/target.txt");
    EXPECT_EQ(harness::folderEntries(programsFolder()), Lines{"lnk.txt"});
    EXPECT_EQ(harness::folderEntries(elsewhere), Lines{"target.txt"});
    quit();
}

TEST_F(WineRemove, LeavesALinkAtNameDotTmpAndWhatItPointsToAlone)
{
    // Wine follows a Unix link wherever it stands: writing or deleting by
    // this name would reach the other file.
    const std::string other = dir.path() + "/other.txt";
    harness::writeFile(other, "not a program\r\n");
    harness::writeFile(programFile("demo"), twoLines);
    ASSERT_EQ(symlink(other.c_str(), (programFile("demo") + ".tmp").c_str()), 0);
    ASSERT_NO_FATAL_FAILURE(startWith("demo"));
    removeUntil(programFile("demo"), firstLine);
    EXPECT_EQ(harness::readFile(other), "not a program\r\n");
    EXPECT_TRUE(std::filesystem::is_symlink(programFile("demo") + ".tmp"));
    EXPECT_EQ(harness::folderEntries(programsFolder()), (Lines{"demo.txt", "demo.txt.tmp"}));
    quit();
}

// A folder, inside the test's own, that holds run and Programs.
struct StartingFolder {
    const char* name;
    // The folder's name, given the test's own folder.
    std::string (*folderName)(const std::string& testFolder);
};

void PrintTo(const StartingFolder& folder, std::ostream* out) { *out << folder.name; }

// Z:\ and the Unix path with backslashes: what Wine calls a Unix path.
std::size_t windowsLength(const std::string& unixPath) { return 2 + unixPath.size(); }

const StartingFolder startingFolders[] = {
    // Outside code page 1252, Wine's ANSI code page here.
    {"OutsideTheAnsiCodePage", [](const std::string&) { return std::string("Пример-日本"); }},
    // The working folder stays at 250 characters, under the 260 that Windows
    // allows it; the program file's full path passes 260.
    {"PastMaxPath",
     [](const std::string& testFolder) {
         const std::size_t runFolderLength = 250;
         const std::size_t separatorsAndRun = std::string("\\\\run").size();
         return std::string(runFolderLength - windowsLength(testFolder) - separatorsAndRun, 'd');
     }},
};

class WineRemoveInFolder : public WineRemove, public ::testing::WithParamInterface<StartingFolder> {};

TEST_P(WineRemoveInFolder, RemovesTheLastLine)
{
    ASSERT_NO_FATAL_FAILURE(placeFoldersIn(dir.path() + "/" + GetParam().folderName(dir.path())));
    harness::writeFile(programFile("demo"), twoLines);
    ASSERT_NO_FATAL_FAILURE(startWith("demo"));
    removeUntil(programFile("demo"), firstLine);
    EXPECT_EQ(harness::folderEntries(programsFolder()), Lines{"demo.txt"});
    quit();
}

INSTANTIATE_TEST_SUITE_P(Wine, WineRemoveInFolder, ::testing::ValuesIn(startingFolders),
                         [](const ::testing::TestParamInfo<StartingFolder>& info) { return info.param.name; });

// A link to a file deep in a folder: Wine gives the final path of a file only
// up to 267 characters, past 260 only to a buffer larger than MAX_PATH, and
// beyond that none at all, as Windows does on a volume that the mount manager
// does not know.
struct DeepTarget {
    const char* name;
    std::size_t finalPathLength;  // "\\?\Z:" and the Unix path with backslashes
    std::string contents;
    enum { Replaced, WrittenInPlace, Refused } outcome;
};

void PrintTo(const DeepTarget& target, std::ostream* out) { *out << target.name; }

std::size_t finalPathLength(const std::string& unixPath)
{
    return std::string("\\\\?\\").size() + windowsLength(unixPath);
}

ino_t inodeOf(const std::string& path)
{
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_ino;
}

// Twenty lines ended by LF: without its last line, rewritten with CR LF, it
// is longer than it was.
std::string twentyLinesEndedByLf()
{
    std::string lines;
    for (int i = 0; i < 20; ++i) lines += "365 010 020 030\n";
    return lines;
}

const DeepTarget deepTargets[] = {
    {"FinalPathPastMaxPath", 264, twoLines, DeepTarget::Replaced},
    {"NoFinalPath", 270, twoLines, DeepTarget::WrittenInPlace},
    {"NoFinalPathAndLongerContents", 270, twentyLinesEndedByLf(), DeepTarget::Refused},
};

class WineRemoveThroughLink : public WineRemove, public ::testing::WithParamInterface<DeepTarget> {};

TEST_P(WineRemoveThroughLink, KeepsTheLinkAndChangesOnlyItsTarget)
{
    const DeepTarget& target = GetParam();
    const std::string elsewhere = dir.path() + "/elsewhere";
    const std::size_t deepFolderName = target.finalPathLength - finalPathLength(elsewhere + "//target.txt");
    const std::string deepFolder = elsewhere + "/" + std::string(deepFolderName, 'd');
    const std::string targetFile = deepFolder + "/target.txt";
    ASSERT_EQ(finalPathLength(targetFile), target.finalPathLength);
    std::filesystem::create_directories(deepFolder);
    harness::writeFile(targetFile, target.contents);
    const ino_t inodeBefore = inodeOf(targetFile);
    ASSERT_EQ(symlink(targetFile.c_str(), programFile("lnk").c_str()), 0);
    ASSERT_NO_FATAL_FAILURE(startWith("lnk"));

    if (target.outcome == DeepTarget::Refused) {
        op.click(spots::remove);
        EXPECT_TRUE(harness::waitUntil([&] { return !errors().empty(); }, 5000));
        EXPECT_EQ(errors(), Lines{"Error opening file for writing."});
        EXPECT_EQ(harness::readFile(targetFile), target.contents);
    } else {
        removeUntil(targetFile, firstLine);
    }
    // The new file takes the old one's place only where the final path is known.
    if (target.outcome == DeepTarget::Replaced)
        EXPECT_NE(inodeOf(targetFile), inodeBefore);
    else
        EXPECT_EQ(inodeOf(targetFile), inodeBefore);
    ASSERT_TRUE(std::filesystem::is_symlink(programFile("lnk"))) << "no longer a link";
    EXPECT_EQ(std::filesystem::read_symlink(programFile("lnk")), targetFile);
    EXPECT_EQ(harness::folderEntries(programsFolder()), Lines{"lnk.txt"});
    EXPECT_EQ(harness::folderEntries(deepFolder), Lines{"target.txt"});
    quit();
}

INSTANTIATE_TEST_SUITE_P(Wine, WineRemoveThroughLink, ::testing::ValuesIn(deepTargets),
                         [](const ::testing::TestParamInfo<DeepTarget>& info) { return info.param.name; });

TEST(DeliverableFiles, AreConsoleProgramsImportingOnlyWindowsOwnLibraries)
{
    if (std::string(MINGW_OBJDUMP).find("NOTFOUND") != std::string::npos) GTEST_SKIP() << "no MinGW objdump";
    const std::set<std::string> windowsLibraries = {
        "kernel32.dll", "user32.dll", "gdi32.dll",    "shell32.dll",  "winmm.dll",    "msvcrt.dll",
        "opengl32.dll", "advapi32.dll", "ole32.dll", "oleaut32.dll", "comdlg32.dll", "winspool.drv"};
    for (const Deliverable& deliverable : deliverables) {
        SCOPED_TRACE(deliverable.program);
        const std::string headers =
            harness::commandOutput(std::string(MINGW_OBJDUMP) + " -p '" + deliverable.program + "'");
        EXPECT_NE(headers.find("(Windows CUI)"), std::string::npos) << "not a console program";
        Lines imported;
        const std::string marker = "DLL Name: ";
        for (const std::string& line : harness::splitLines(headers)) {
            const auto at = line.find(marker);
            if (at == std::string::npos) continue;
            imported.push_back(lowerCase(line.substr(at + marker.size())));
        }
        EXPECT_FALSE(imported.empty());
        for (const std::string& name : imported)
            EXPECT_EQ(windowsLibraries.count(name), 1u) << name << " does not come with Windows";
    }
}

}  // namespace
