// The file work of one frame of the program panel's listing and of one played
// program line, on program files of different lengths.  Every call opens and
// reads the file afresh, as in the running program.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "harness.h"
#include "utils.h"

namespace {

// A program file of lineCount lines as Add writes them, in a folder of its own.
class ProgramFile {
public:
    explicit ProgramFile(int lineCount) : path(folder.path() + "/program.txt")
    {
        std::string bytes;
        char line[32];
        for (int i = 0; i < lineCount; ++i) {
            std::snprintf(line, sizeof line, "%03d %03d %03d %03d\r\n", 360 + i % 640, i % 1000, (7 * i) % 1000,
                          160);
            bytes += line;
        }
        harness::writeFile(path, bytes);
    }
    harness::TempDir folder;
    const std::string path;
};

// The nine readLine calls with which the listing fills its rows each frame.
void listingFrame(benchmark::State& state)
{
    const ProgramFile file(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (int row = 0; row < 9; ++row) benchmark::DoNotOptimize(readLine(file.path, row));
    }
}

// Playback's file work for one line: the count in the loop's test, the count
// that turns the line number into an index from the end, and the read.  The
// lines are taken from the first to the last, as playback does.
void playbackLine(benchmark::State& state)
{
    const ProgramFile file(static_cast<int>(state.range(0)));
    int lineNumber = 0;
    for (auto _ : state) {
        lineNumber = lineNumber % state.range(0) + 1;
        benchmark::DoNotOptimize(lineNumber <= countLinesInFile(file.path));
        benchmark::DoNotOptimize(readLine(file.path, countLinesInFile(file.path) - lineNumber));
    }
}

// The same for the first line, which lies farthest from the end of the file.
void playbackFirstLine(benchmark::State& state)
{
    const ProgramFile file(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(1 <= countLinesInFile(file.path));
        benchmark::DoNotOptimize(readLine(file.path, countLinesInFile(file.path) - 1));
    }
}

}  // namespace

BENCHMARK(listingFrame)->Arg(100)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(playbackLine)->Arg(100)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(playbackFirstLine)->Arg(100)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
