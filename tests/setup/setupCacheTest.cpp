// scripts/setup.sh run without the network on a private cache: a build made
// for pins that the archive no longer has must be found through its flavour's
// record of what they resolved to, and with nothing to reuse the script must
// stop with one line that says why, in apt's words.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "harness.h"

namespace {

using harness::readFile;
using harness::splitLines;
using harness::TempDir;
using harness::writeFile;

// Pins that no archive has, so that only the cache can satisfy them.
const std::string pinnedGlfw = "3.4-0halvextest1";
const std::string pinnedRaylib = "0.0+halvextest-1";
const std::string pinnedFolder = "glfw-" + pinnedGlfw + "-raylib-" + pinnedRaylib;
// What a first run with the network built for them, and what a later one
// built once the archive had moved on.
const std::string resolvedFolder = "glfw-3.4-3-raylib-6.0+ds-2";
const std::string laterFolder = "glfw-3.4-3-raylib-6.0+ds-3";

// What the cache holds for one flavour.
enum class Build { None, CutShort, Complete };

class SetupScript : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A user namespace as well as a network one, so that no root is needed.
        if (std::system("unshare -rn true >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "unshare -rn is refused here";

        // The script's copy with the pins replaced, everything else as it is.
        std::string script;
        int pinsReplaced = 0;
        for (const std::string& line : splitLines(readFile(HALVEX_SETUP_SCRIPT))) {
            if (line.rfind("glfw_version=", 0) == 0) {
                script += "glfw_version=" + pinnedGlfw + "\n";
                ++pinsReplaced;
            } else if (line.rfind("raylib_version=", 0) == 0) {
                script += "raylib_version=" + pinnedRaylib + "\n";
                ++pinsReplaced;
            } else {
                script += line + "\n";
            }
        }
        ASSERT_EQ(pinsReplaced, 2) << "the pins are no longer where the test expects them";
        mkdir((dir.path() + "/scripts").c_str(), 0755);
        writeProgram(scriptPath(), script);

        // Every package counts as installed and no system raylib is found,
        // whatever this machine has.
        mkdir(binPath().c_str(), 0755);
        writeProgram(binPath() + "/dpkg-query", "#!/bin/sh\nprintf 'install ok installed'\n");
        writeProgram(binPath() + "/pkg-config", "#!/bin/sh\nexit 1\n");

        mkdir(cacheRoot().c_str(), 0755);
    }

    static void writeProgram(const std::string& path, const std::string& text)
    {
        writeFile(path, text);
        chmod(path.c_str(), 0755);
    }

    std::string scriptPath() const { return dir.path() + "/scripts/setup.sh"; }
    // Comes first in the script's PATH.
    std::string binPath() const { return dir.path() + "/bin"; }
    std::string cacheRoot() const { return dir.path() + "/cache"; }

    // Lays a build of the flavour into the cache folder, and when recorded,
    // the flavour's record naming that folder; returns the build's prefix.
    std::string lay(const std::string& folder, const std::string& flavour, Build build, bool recorded)
    {
        const std::string prefix = cacheRoot() + "/" + folder + "/" + flavour;
        if (recorded) writeFile(cacheRoot() + "/" + pinnedFolder + "." + flavour + ".resolved", folder + "\n");
        if (build != Build::None) {
            // A build cut short leaves its folder without the mark.
            mkdir((cacheRoot() + "/" + folder).c_str(), 0755);
            mkdir(prefix.c_str(), 0755);
            if (build == Build::Complete) writeFile(prefix + "/.complete", "");
        }
        return prefix;
    }

    // Runs the script without the network; returns its exit code.
    int runOffline(const std::string& arguments = "")
    {
        const std::string command = "cd '" + dir.path() + "' && HALVEX_DEPS_CACHE='" + cacheRoot() +
                                    "' PATH='" + binPath() + "':\"$PATH\" unshare -rn '" + scriptPath() +
                                    "' " + arguments + " >out 2>err </dev/null";
        const int status = std::system(command.c_str());
        out = readFile(dir.path() + "/out");
        err = readFile(dir.path() + "/err");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Expects the run to have stopped with the one line that says the package
    // lists could not be updated and the build of the flavour named is not
    // cached; returns the reason it gives in brackets.  The cache's path has
    // no character special to a regular expression.
    std::string stoppedBecause(int code, const std::string& missingBuild) const
    {
        EXPECT_NE(code, 0);
        const std::regex line("setup: cannot update the package lists from the Debian archive \\S+ \\((.*)\\), "
                              "and no complete " + missingBuild + " build of GLFW and raylib is cached in " +
                              cacheRoot() + "\n");
        std::smatch found;
        EXPECT_TRUE(std::regex_match(err, found, line)) << err;
        return found.empty() ? "" : found[1].str();
    }

    TempDir dir;
    std::string out;
    std::string err;
};

struct CacheCase {
    const char* name;
    bool recorded;  // the linux record names resolvedFolder
    Build build;    // in resolvedFolder/linux
    const char* arguments;
    const char* missingBuild;  // the flavour the run stops for; nullptr when it goes through
};

void PrintTo(const CacheCase& c, std::ostream* out) { *out << c.name; }

class SetupCacheTest : public SetupScript, public ::testing::WithParamInterface<CacheCase> {};

TEST_P(SetupCacheTest, ReusesTheRecordedBuildOrSaysWhyItCannot)
{
    const CacheCase& c = GetParam();
    const std::string prefix = lay(resolvedFolder, "linux", c.build, c.recorded);

    const int code = runOffline(c.arguments);

    // The Linux build, where there is one, is printed before the Windows one is looked for.
    const std::string linuxFound = "HALVEX_LINUX_PREFIX=" + prefix + "\n";
    if (!c.missingBuild) {
        EXPECT_EQ(code, 0) << err;
        EXPECT_EQ(out, linuxFound);
    } else {
        // apt's own words say that the archive could not be reached.
        EXPECT_EQ(stoppedBecause(code, c.missingBuild).rfind("E: Failed to fetch ", 0), 0u) << err;
        EXPECT_EQ(out, c.build == Build::Complete ? linuxFound : "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Offline, SetupCacheTest,
    ::testing::Values(CacheCase{"RecordedBuild", true, Build::Complete, "", nullptr},
                      CacheCase{"EmptyCache", false, Build::None, "", "Linux"},
                      CacheCase{"RecordedBuildCutShort", true, Build::CutShort, "", "Linux"},
                      CacheCase{"LinuxBuildButNoWindowsBuild", true, Build::Complete, "--windows", "Windows"}),
                         [](const ::testing::TestParamInfo<CacheCase>& info) { return info.param.name; });

// Linux and Windows built in different runs, between which the archive moved on.
TEST_F(SetupScript, FindsEachFlavourThroughItsOwnRecord)
{
    const std::string linuxPrefix = lay(resolvedFolder, "linux", Build::Complete, true);
    const std::string windowsPrefix = lay(laterFolder, "windows", Build::Complete, true);

    ASSERT_EQ(runOffline("--windows"), 0) << err;
    EXPECT_EQ(out, "HALVEX_LINUX_PREFIX=" + linuxPrefix + "\nHALVEX_WINDOWS_PREFIX=" + windowsPrefix + "\n");
}

// An update that apt refuses although the archive answers, as with a key this
// machine lacks: the line gives apt's first error, or without one its first words.
TEST_F(SetupScript, GivesAptsReasonWhenTheUpdateFails)
{
    const struct {
        const char* aptSays;
        const char* reason;
    } cases[] = {
        {"W: GPG error: http://archive trixie InRelease: NO_PUBKEY 0123\n"
         "E: The repository 'http://archive trixie InRelease' is not signed.\n"
         "E: Updating from such a repository can't be done securely.\n",
         "E: The repository 'http://archive trixie InRelease' is not signed."},
        {"\nW: Some index files failed to download.\n", "W: Some index files failed to download."},
    };
    writeProgram(binPath() + "/apt-get", "#!/bin/sh\ncat \"$0.says\" >&2\nexit 100\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.aptSays);
        writeFile(binPath() + "/apt-get.says", c.aptSays);
        EXPECT_EQ(stoppedBecause(runOffline(), "Linux"), c.reason);
        EXPECT_EQ(out, "");
    }
}

}  // namespace
