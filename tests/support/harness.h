#pragma once

// Test support for running Halvex the way an operator does: a private X
// server, a pseudo-terminal standing in for the arm's controller, the program
// as a child process, XTEST input through xdotool and the screen read back.

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "screenPlaces.h"

namespace harness {

// Polls until the condition holds or the time is up; returns the last answer.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs);
void sleepMs(int ms);

// A fresh temporary folder, removed with everything in it at destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return dirPath; }

private:
    std::string dirPath;
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
bool fileExists(const std::string& path);
// The names in a folder, sorted, without "." and "..".
std::vector<std::string> folderEntries(const std::string& folder);

// An Xvfb server with one screen of the given size (24-bit), stopped at
// destruction.
class VirtualDisplay {
public:
    explicit VirtualDisplay(int width = 1280, int height = 720);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    bool running() const { return !displayName.empty(); }
    const std::string& name() const { return displayName; }

private:
    pid_t serverPid = -1;
    std::string displayName;
};

// Both ends of a pseudo-terminal, held open for the controller's whole life
// unless it hangs up.
class FakeController {
public:
    FakeController();
    ~FakeController();
    FakeController(const FakeController&) = delete;
    FakeController& operator=(const FakeController&) = delete;

    const std::string& devicePath() const { return slavePath; }
    // Makes linkPath a symbolic link to the device.
    void linkAt(const std::string& linkPath) const;
    // Everything that arrives until count bytes came or the time is up.
    std::string receive(size_t count, int timeoutMs);
    // Everything that arrives until the line stays quiet for quietMs.
    std::string receiveUntilQuiet(int quietMs, int timeoutMs);
    void send(const std::string& bytes);
    // Closes the controller's end, as when the arm is switched off or its
    // cable pulled: the device side sees a hang-up.  Nothing can be sent or
    // received after it.
    void hangUp();
    // The line settings as the device side sees them.
    termios lineSettings() const;
    // Whether the device is held for exclusive use (TIOCEXCL), which keeps
    // out every later open by a user who is not root.
    bool exclusive() const;

private:
    int masterFd = -1;
    int slaveFd = -1;
    std::string slavePath;
};

// The program under test as a child process with its output captured.
class ProgramRun {
public:
    // display "" starts the program without any DISPLAY.
    ProgramRun(const std::string& program, const std::string& workDir, const std::string& display);
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    bool waitForExit(int timeoutMs);
    bool running();
    int exitCode() const { return status; }
    std::string standardOutput() const;
    std::string standardError() const;
    // Standard output without raylib's own INFO/WARNING lines.
    std::vector<std::string> programLines() const;

private:
    pid_t pid = -1;
    int status = -1;
    bool exited = false;
    std::string outPath;
    std::string errPath;
};

std::vector<std::string> splitLines(const std::string& text);
// What a shell command writes on standard output.
std::string commandOutput(const std::string& shellCommand);

// XTEST input through xdotool on the given display.
class Operator {
public:
    explicit Operator(std::string display) : displayName(std::move(display)) {}
    // Waits for the window "Halvex" and gives it the keyboard focus.
    bool focusProgramWindow(int timeoutMs = 20000) const;
    void moveTo(int x, int y) const;
    // Left button held down for several frames, as raylib samples once a frame.
    void click(int x, int y, int button = 1) const;
    void click(Spot where) const { click(where.x, where.y); }
    void pressKey(const std::string& keyName) const;
    void type(const std::string& text) const;
    // Keys typed with the pointer resting on where; each '\b' is a press of
    // BackSpace, everything else is typed as text.
    void keysAt(Spot where, const std::string& keys) const;
    int run(const std::string& xdotoolArgs) const;

private:
    std::string displayName;
};

struct Pixel {
    uint8_t r, g, b;
    bool operator==(const Pixel& o) const { return r == o.r && g == o.g && b == o.b; }
};

// The whole screen as read back from the X server.
class Screenshot {
public:
    static Screenshot take(const std::string& display, int width = 1280, int height = 720);
    Pixel at(int x, int y) const;
    int width() const { return w; }
    int height() const { return h; }
    bool valid() const { return !rgb.empty(); }
    void savePng(const std::string& path) const;

private:
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
};

std::string describe(const Pixel& p);

// The program under test as an operator meets it: <dir>/run is its working
// directory, <dir>/Programs its program folder and run/arm-port its serial
// port, linked to a fake controller unless the session is without one.
class AppSession {
public:
    enum class Port { Controller, NoDevice };
    explicit AppSession(Port port = Port::Controller);
    // A program still running is ended as the operator does, with Escape;
    // one that ignores it is killed.
    ~AppSession();
    AppSession(const AppSession&) = delete;
    AppSession& operator=(const AppSession&) = delete;
    // Starts the program and waits until its window has the focus.
    bool start();
    // Escape, then waits for the program to end.
    bool quit(int timeoutMs = 10000);

    std::string runDir() const { return dir.path() + "/run"; }
    std::string programsDir() const { return dir.path() + "/Programs"; }
    std::string programFile(const std::string& name) const { return programsDir() + "/" + name + ".txt"; }
    // The screen once a few frames have passed, so it shows the last input.
    Screenshot screenshot() const;

    // Everything the controller receives until the line stays quiet.
    std::string received();
    // Waits until the program has printed a line equal to line.
    bool printed(const std::string& line, int timeoutMs) const;
    // The program's own lines on standard output.
    std::vector<std::string> printedLines() const;
    std::string errors() const;

    TempDir dir;
    FakeController arm;
    VirtualDisplay display;
    Operator op;
    std::unique_ptr<ProgramRun> app;
};

}  // namespace harness
