/*
 * Implements the test harness: helpers for files, folders and polling, plus owners of an Xvfb
 * server, a pseudo-terminal pair, a child process running the program, xdotool input and
 * screenshots read back with the import and convert commands. AppSession ties them together. Its
 * members are built in declaration order, so the temporary folder, the controller and the display
 * all exist before Operator is handed the display's name. ProgramRun sends output to files that
 * each reader reopens, so tests can read what was printed while the program still runs. Every wait
 * is a poll with fixed sleeps.
 */
#include "harness.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <thread>

// Every descriptor the harness opens is close-on-exec (O_CLOEXEC, "e" in
// fopen and popen modes), so that no child started meanwhile from any thread,
// above all the program under test and Xvfb, holds one open: a child holding
// the controller's end would keep the line up after the controller hangs up.

namespace harness {

namespace {

using Clock = std::chrono::steady_clock;

// Truncated to whole milliseconds, so 19.9 ms counts as 19.
int elapsedMs(Clock::time_point since)
{
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

// Inside single quotes /bin/sh treats nothing as special, so only an embedded quote needs work: it
// becomes '\'' (close, escaped quote, reopen), and don't becomes 'don'\''t'.
std::string shellQuote(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'') quoted += "'\\''";
        else quoted += c;
    }
    return quoted + "'";
}

}  // namespace

bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    const auto start = Clock::now();
    while (!condition()) {
        // One last check past the deadline, so a condition met during the final 20 ms sleep still
        // counts; a false condition is therefore asked at least twice.
        if (elapsedMs(start) > timeoutMs) return condition();
        sleepMs(20);
    }
    return true;
}

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

TempDir::TempDir()
{
    // mkdtemp replaces the six X's with a unique suffix and creates the folder with mode 0700.
    char pattern[] = "/tmp/halvex-test-XXXXXX";
    dirPath = mkdtemp(pattern);
}

TempDir::~TempDir()
{
    std::error_code ignored;
    // Owner permissions go back on the top folder only, so a test that took them away does not
    // stop remove_all; errors are swallowed, so destruction never throws.
    std::filesystem::permissions(dirPath, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(dirPath, ignored);
}

std::string readFile(const std::string& path)
{
    std::string bytes;
    // A missing or unreadable file yields "", the same as an empty file.
    if (FILE* in = std::fopen(path.c_str(), "rbe")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) bytes.append(buffer, n);
        std::fclose(in);
    }
    return bytes;
}

void writeFile(const std::string& path, const std::string& bytes)
{
    // Creates or truncates; if the file cannot be opened, nothing is written and nothing is
    // reported.
    if (FILE* out = std::fopen(path.c_str(), "wbe")) {
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
}

bool fileExists(const std::string& path)
{
    struct stat info;
    // lstat rather than stat, so a symbolic link counts as existing even when its target is gone.
    return lstat(path.c_str(), &info) == 0;
}

std::vector<std::string> folderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code ignored;
    // A missing folder yields an empty list, because the error_code overload does not throw;
    // sorting removes any dependence on the order in which the directory is read.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

VirtualDisplay::VirtualDisplay(int width, int height)
{
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    int fds[2];
    // On failure serverPid stays -1 and displayName stays empty, so running() reports false.
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    serverPid = fork();
    // -displayfd has Xvfb pick a free display itself and write its number, ended by a newline, to
    // that descriptor once it accepts clients. Reading that number is both the readiness signal
    // and the display name.
    if (serverPid == 0) {
        // The one descriptor of ours that Xvfb is to keep: where it writes its display number.
        fcntl(fds[1], F_SETFD, 0);
        const int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
               "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent drops its write end, so if Xvfb dies or cannot be executed, read sees end of file
    // instead of waiting out the poll.
    close(fds[1]);
    // Xvfb writes the display number it chose once it accepts clients.
    std::string number;
    pollfd pfd{fds[0], POLLIN, 0};
    // Each byte may wait up to 20 s. The number ends at a newline, at end of file or on a timeout,
    // so "99\n" gives ":99".
    while (poll(&pfd, 1, 20000) > 0) {
        char c;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(fds[0]);
    // No digits means the server never became ready: running() is false, though serverPid is still
    // reaped by the destructor.
    if (!number.empty()) displayName = ":" + number;
}

VirtualDisplay::~VirtualDisplay()
{
    if (serverPid > 0) {
        // SIGTERM followed by a blocking waitpid reaps the server, so no zombie outlives the
        // display.
        kill(serverPid, SIGTERM);
        waitpid(serverPid, nullptr, 0);
    }
}

FakeController::FakeController()
{
    char name[256] = {};
    // openpty returns both ends and the device name; on failure both descriptors stay -1.
    if (openpty(&masterFd, &slaveFd, name, nullptr, nullptr) != 0) return;
    fcntl(masterFd, F_SETFD, FD_CLOEXEC);
    fcntl(slaveFd, F_SETFD, FD_CLOEXEC);
    slavePath = name;
    // Raw from the start, so nothing sent before the program configures the
    // line is echoed back or translated.
    termios settings;
    tcgetattr(slaveFd, &settings);
    cfmakeraw(&settings);
    tcsetattr(slaveFd, TCSANOW, &settings);
}

// The harness holds its own device-side descriptor until here, so the raw settings and the line
// outlive each open and close by the program.
FakeController::~FakeController()
{
    hangUp();
    if (slaveFd >= 0) close(slaveFd);
}

void FakeController::hangUp()
{
    if (masterFd >= 0) close(masterFd);
    // Resetting to -1 makes a second call, such as the one from the destructor, a no-op.
    masterFd = -1;
}

void FakeController::linkAt(const std::string& linkPath) const
{
    // symlink fails if anything already sits at linkPath, so that entry is removed first; a
    // failure is only printed.
    unlink(linkPath.c_str());
    if (symlink(slavePath.c_str(), linkPath.c_str()) != 0) perror("symlink");
}

std::string FakeController::receive(size_t count, int timeoutMs)
{
    std::string bytes;
    const auto start = Clock::now();
    // The remaining time is recomputed each round, so timeoutMs bounds the whole call and not each
    // read.
    while (bytes.size() < count) {
        const int left = timeoutMs - elapsedMs(start);
        if (left <= 0) break;
        pollfd pfd{masterFd, POLLIN, 0};
        if (poll(&pfd, 1, left) <= 0) break;
        char buffer[256];
        // Reads no more than is still wanted, so bytes past count stay queued for the next call:
        // after 3 of 5 bytes, at most 2 are read.
        const ssize_t n = read(masterFd, buffer, std::min(sizeof buffer, count - bytes.size()));
        if (n <= 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    return bytes;
}

std::string FakeController::receiveUntilQuiet(int quietMs, int timeoutMs)
{
    std::string bytes;
    const auto start = Clock::now();
    // quietMs bounds each gap and timeoutMs is checked only between chunks, so steady traffic can
    // overrun it by one quiet period.
    while (elapsedMs(start) < timeoutMs) {
        pollfd pfd{masterFd, POLLIN, 0};
        if (poll(&pfd, 1, quietMs) <= 0) break;
        char buffer[256];
        const ssize_t n = read(masterFd, buffer, sizeof buffer);
        if (n <= 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    return bytes;
}

void FakeController::send(const std::string& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        // A pseudo-terminal write may be partial, so the loop continues from where it stopped. An
        // interrupted write is retried; any other failure drops the rest silently.
        const ssize_t n = write(masterFd, bytes.data() + sent, bytes.size() - sent);
        if (n <= 0 && errno != EINTR) break;
        if (n > 0) sent += static_cast<size_t>(n);
    }
}

termios FakeController::lineSettings() const
{
    termios settings{};
    // The termios read through the master end is the pair's shared one, so it shows what the
    // program set on its device. On failure it is all zeros.
    tcgetattr(masterFd, &settings);
    return settings;
}

bool FakeController::exclusive() const
{
    int flag = 0;
    // A failing ioctl counts as not exclusive.
    return ioctl(slaveFd, TIOCGEXCL, &flag) == 0 && flag != 0;
}

ProgramRun::ProgramRun(const std::string& program, const std::string& workDir,
                       const std::string& display)
{
    char outPattern[] = "/tmp/halvex-out-XXXXXX";
    char errPattern[] = "/tmp/halvex-err-XXXXXX";
    // dup2 in the child gives the program copies without close-on-exec.
    const int outFd = mkostemp(outPattern, O_CLOEXEC);
    const int errFd = mkostemp(errPattern, O_CLOEXEC);
    outPath = outPattern;
    errPath = errPattern;
    pid = fork();
    if (pid == 0) {
        // 126 for a failed chdir and 127 for a failed exec make these two failures visible through
        // exitCode.
        if (chdir(workDir.c_str()) != 0) _exit(126);
        dup2(outFd, STDOUT_FILENO);
        dup2(errFd, STDERR_FILENO);
        const int devNull = open("/dev/null", O_RDONLY | O_CLOEXEC);
        dup2(devNull, STDIN_FILENO);
        if (display.empty()) unsetenv("DISPLAY");
        else setenv("DISPLAY", display.c_str(), 1);
        // With no Wayland socket named, the only display the program is given is the X one passed
        // here; LIBGL_ALWAYS_SOFTWARE asks Mesa for software rendering.
        unsetenv("WAYLAND_DISPLAY");
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent's copies are closed; the files stay reachable by path until the destructor
    // unlinks them.
    close(outFd);
    close(errFd);
}

ProgramRun::~ProgramRun()
{
    // running() also reaps a program that has already ended, so only a live one is killed and
    // waited for.
    if (running()) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    unlink(outPath.c_str());
    unlink(errPath.c_str());
}

bool ProgramRun::running()
{
    // Once reaped, the pid may belong to another process, so exited stops any further waitpid on
    // it.
    if (exited || pid <= 0) return false;
    int raw = 0;
    if (waitpid(pid, &raw, WNOHANG) == pid) {
        exited = true;
        // A signal maps to 128 plus its number as in the shell: SIGKILL (9) gives 137.
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        return false;
    }
    return true;
}

bool ProgramRun::waitForExit(int timeoutMs)
{
    return waitUntil([this] { return !running(); }, timeoutMs);
}

std::string ProgramRun::standardOutput() const { return readFile(outPath); }
std::string ProgramRun::standardError() const { return readFile(errPath); }

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

std::string commandOutput(const std::string& shellCommand)
{
    std::string output;
    // Only standard output is collected; the command's exit status is discarded by pclose.
    if (FILE* pipe = popen(shellCommand.c_str(), "re")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
        pclose(pipe);
    }
    return output;
}

std::vector<std::string> ProgramRun::programLines() const
{
    std::vector<std::string> lines;
    for (const std::string& line : splitLines(standardOutput())) {
        // A line of the program's own that happens to start with one of these prefixes is dropped
        // as well.
        const bool fromRaylib = line.rfind("INFO: ", 0) == 0 || line.rfind("WARNING: ", 0) == 0 ||
                                line.rfind("DEBUG: ", 0) == 0 || line.rfind("ERROR: ", 0) == 0;
        if (!fromRaylib) lines.push_back(line);
    }
    return lines;
}

int Operator::run(const std::string& xdotoolArgs) const
{
    // Returns system's raw status, which is 0 only when xdotool succeeded.
    const std::string command = "DISPLAY=" + displayName + " xdotool " + xdotoolArgs + " >/dev/null 2>&1";
    return std::system(command.c_str());
}

bool Operator::focusProgramWindow(int timeoutMs) const
{
    const auto start = Clock::now();
    while (elapsedMs(start) < timeoutMs) {
        // The name is a regular expression anchored to the exact title. While no window matches,
        // xdotool fails and the loop retries every 100 ms.
        if (run("search --name '^Halvex$' windowfocus --sync") == 0) {
            sleepMs(200);  // let a few frames pass with the focus in place
            return true;
        }
        sleepMs(100);
    }
    return false;
}

void Operator::moveTo(int x, int y) const
{
    run("mousemove " + std::to_string(x) + " " + std::to_string(y));
    // The pause lets the program's frame loop see the new position before the next action.
    sleepMs(60);
}

void Operator::click(int x, int y, int button) const
{
    moveTo(x, y);
    run("mousedown " + std::to_string(button));
    sleepMs(70);
    run("mouseup " + std::to_string(button));
    sleepMs(70);
}

void Operator::pressKey(const std::string& keyName) const
{
    run("keydown " + keyName);
    sleepMs(70);
    run("keyup " + keyName);
    sleepMs(70);
}

void Operator::type(const std::string& text) const
{
    // "--" ends xdotool's options, so text starting with '-' is typed rather than parsed; 80 ms
    // separate the keys.
    run("type --delay 80 -- " + shellQuote(text));
    sleepMs(100);
}

void Operator::keysAt(Spot where, const std::string& keys) const
{
    moveTo(where.x, where.y);
    std::string text;
    // Runs of text go out in one type call: "ab\b\bc" types "ab", presses BackSpace twice, then
    // types "c".
    for (char key : keys) {
        if (key != '\b') {
            text += key;
            continue;
        }
        if (!text.empty()) type(text);
        text.clear();
        pressKey("BackSpace");
    }
    if (!text.empty()) type(text);
}

Screenshot Screenshot::take(const std::string& display, int width, int height)
{
    Screenshot shot;
    char pattern[] = "/tmp/halvex-shot-XXXXXX";
    // mkostemp only reserves a unique name; import then writes raw 8-bit RGB there.
    const int fd = mkostemp(pattern, O_CLOEXEC);
    close(fd);
    const std::string command = "import -display " + display + " -window root -depth 8 rgb:" +
                                std::string(pattern) + " 2>/dev/null";
    if (std::system(command.c_str()) == 0) {
        const std::string bytes = readFile(pattern);
        // Any other size, or a failed import, leaves the shot invalid: 1280x720 must give exactly
        // 2764800 bytes.
        if (bytes.size() == static_cast<size_t>(width) * height * 3) {
            shot.w = width;
            shot.h = height;
            shot.rgb.assign(bytes.begin(), bytes.end());
        }
    }
    unlink(pattern);
    return shot;
}

Pixel Screenshot::at(int x, int y) const
{
    // Outside the picture the answer is black rather than an error.
    if (x < 0 || y < 0 || x >= w || y >= h) return {0, 0, 0};
    // Row-major with 3 bytes a pixel: (2, 1) at width 1280 starts at byte (1280 + 2) * 3 = 3846.
    const size_t i = (static_cast<size_t>(y) * w + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

void Screenshot::savePng(const std::string& path) const
{
    const std::string raw = path + ".rgb";
    writeFile(raw, std::string(rgb.begin(), rgb.end()));
    // convert picks the output format from path's extension; the raw file is removed whether or
    // not it succeeded.
    const std::string command = "convert -size " + std::to_string(w) + "x" + std::to_string(h) +
                                " -depth 8 rgb:" + raw + " " + path;
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "could not write %s\n", path.c_str());
    unlink(raw.c_str());
}

std::string describe(const Pixel& p)
{
    // The uint8_t channels are promoted to int, so {255, 0, 0} prints "(255, 0, 0)" and not as
    // characters.
    return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ")";
}

AppSession::AppSession(Port port) : op(display.name())
{
    std::filesystem::create_directories(runDir());
    std::filesystem::create_directories(programsDir());
    // With NoDevice, run/arm-port is never created.
    if (port == Port::Controller) arm.linkAt(runDir() + "/arm-port");
}

AppSession::~AppSession()
{
    // Members are destroyed in reverse order, so app's destructor kills a program that ignored
    // Escape before op, the X server, the controller and the folder go.
    if (app && app->running()) quit();
}

bool AppSession::start()
{
    // Without a display nothing is started; otherwise the result says only whether the focus came,
    // and the program may be running either way.
    if (!display.running()) return false;
    app = std::make_unique<ProgramRun>(HALVEX_TEST_PROGRAM, runDir(), display.name());
    return op.focusProgramWindow();
}

bool AppSession::quit(int timeoutMs)
{
    op.pressKey("Escape");
    // Escape is sent even when no program was started, which then counts as false.
    return app && app->waitForExit(timeoutMs);
}

Screenshot AppSession::screenshot() const
{
    sleepMs(150);
    return Screenshot::take(display.name());
}

// Returns after half a second without data, or after about five seconds of steady traffic.
std::string AppSession::received() { return arm.receiveUntilQuiet(500, 5000); }

bool AppSession::printed(const std::string& line, int timeoutMs) const
{
    return waitUntil(
        [&] {
            // Standard output is reread from its file on each poll and compared line by whole
            // line.
            const std::vector<std::string> lines = printedLines();
            return std::find(lines.begin(), lines.end(), line) != lines.end();
        },
        timeoutMs);
}

std::vector<std::string> AppSession::printedLines() const
{
    return app ? app->programLines() : std::vector<std::string>{};
}

std::string AppSession::errors() const { return app ? app->standardError() : ""; }

}  // namespace harness
