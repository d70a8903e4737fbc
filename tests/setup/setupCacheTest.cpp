// scripts/setup.sh run without the network on a private cache: a build made
// for pins that the archive no longer has must be found through the record of
// what they resolved to, and with nothing to reuse the script must stop with
// one line that says why.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <ostream>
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
// What a first run with the network built for them.
const std::string resolvedFolder = "glfw-3.4-3-raylib-6.0+ds-2";

// What the cache holds in resolvedFolder/linux.
enum class Build { None, CutShort, Complete };

struct CacheCase {
    const char* name;
    bool recorded;  // the record for the pins names resolvedFolder
    Build build;
    bool reused;
};

void PrintTo(const CacheCase& c, std::ostream* out) { *out << c.name; }

class SetupCacheTest : public ::testing::TestWithParam<CacheCase> {
protected:
    void SetUp() override
    {
        if (std::system("unshare -n true >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "unshare -n is not allowed here (it needs root)";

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
        writeFile(scriptPath(), script);
        chmod(scriptPath().c_str(), 0755);

        // Every package counts as installed and no system raylib is found,
        // whatever this machine has.
        mkdir((dir.path() + "/bin").c_str(), 0755);
        writeFile(dir.path() + "/bin/dpkg-query", "#!/bin/sh\nprintf 'install ok installed'\n");
        writeFile(dir.path() + "/bin/pkg-config", "#!/bin/sh\nexit 1\n");
        chmod((dir.path() + "/bin/dpkg-query").c_str(), 0755);
        chmod((dir.path() + "/bin/pkg-config").c_str(), 0755);

        mkdir(cacheRoot().c_str(), 0755);
    }

    std::string scriptPath() const { return dir.path() + "/scripts/setup.sh"; }
    std::string cacheRoot() const { return dir.path() + "/cache"; }

    // Runs the script without the network; returns its exit code.
    int runOffline()
    {
        const std::string command = "cd '" + dir.path() + "' && HALVEX_DEPS_CACHE='" + cacheRoot() +
                                    "' PATH='" + dir.path() + "/bin':\"$PATH\" unshare -n '" +
                                    scriptPath() + "' >out 2>err </dev/null";
        const int status = std::system(command.c_str());
        out = readFile(dir.path() + "/out");
        err = readFile(dir.path() + "/err");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    TempDir dir;
    std::string out;
    std::string err;
};

TEST_P(SetupCacheTest, ReusesTheRecordedBuildOrSaysWhyItCannot)
{
    const CacheCase& c = GetParam();
    const std::string prefix = cacheRoot() + "/" + resolvedFolder + "/linux";
    if (c.recorded) writeFile(cacheRoot() + "/" + pinnedFolder + ".resolved", resolvedFolder + "\n");
    if (c.build != Build::None) {
        // A build cut short leaves its folder without the mark.
        mkdir((cacheRoot() + "/" + resolvedFolder).c_str(), 0755);
        mkdir(prefix.c_str(), 0755);
        if (c.build == Build::Complete) writeFile(prefix + "/.complete", "");
    }

    const int code = runOffline();

    if (c.reused) {
        EXPECT_EQ(code, 0) << err;
        EXPECT_EQ(out, "HALVEX_LINUX_PREFIX=" + prefix + "\n");
    } else {
        EXPECT_NE(code, 0);
        EXPECT_EQ(out, "");
        const std::vector<std::string> lines = splitLines(err);
        ASSERT_EQ(lines.size(), 1u) << err;
        EXPECT_NE(lines[0].find("cannot reach the Debian archive"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("no complete build"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(cacheRoot()), std::string::npos) << lines[0];
    }
}

INSTANTIATE_TEST_SUITE_P(Offline, SetupCacheTest,
                         ::testing::Values(CacheCase{"RecordedBuild", true, Build::Complete, true},
                                           CacheCase{"EmptyCache", false, Build::None, false},
                                           CacheCase{"RecordedBuildCutShort", true, Build::CutShort, false}),
                         [](const ::testing::TestParamInfo<CacheCase>& info) { return info.param.name; });

}  // namespace
