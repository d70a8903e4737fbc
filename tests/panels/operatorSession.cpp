#include "operatorSession.h"

#include <sys/stat.h>

#include <algorithm>

namespace {

// The program's working folder, with the link to the controller in place
// before the program opens its port at start.
std::string prepareWorkDir(const harness::TempDir& dir, const harness::FakeController& arm)
{
    const std::string run = dir.path() + "/run";
    mkdir(run.c_str(), 0755);
    mkdir((dir.path() + "/Programs").c_str(), 0755);
    arm.linkAt(run + "/arm-port");
    return run;
}

}  // namespace

OperatorSession::OperatorSession()
    : arm(),
      dir(),
      display(),
      app(HALVEX_TEST_PROGRAM, prepareWorkDir(dir, arm), display.name()),
      op(display.name()),
      windowFocused(op.focusProgramWindow())
{
}

OperatorSession::~OperatorSession()
{
    op.pressKey("Escape");
    app.waitForExit(10000);
}

void OperatorSession::keysAt(Spot where, const std::string& keys) const
{
    op.moveTo(where.x, where.y);
    std::string text;
    for (char key : keys) {
        if (key != '\b') {
            text += key;
            continue;
        }
        if (!text.empty()) op.type(text);
        text.clear();
        op.pressKey("BackSpace");
    }
    if (!text.empty()) op.type(text);
}

void OperatorSession::clickOn(Spot where) const { op.click(where.x, where.y); }

std::string OperatorSession::received() { return arm.receiveUntilQuiet(500, 5000); }

bool OperatorSession::printed(const std::string& line, int timeoutMs) const
{
    return harness::waitUntil(
        [&] {
            const auto lines = app.programLines();
            return std::find(lines.begin(), lines.end(), line) != lines.end();
        },
        timeoutMs);
}

harness::Screenshot OperatorSession::screenshot() const
{
    // Let a few frames pass so the screen shows the last input.
    harness::sleepMs(150);
    return harness::Screenshot::take(display.name());
}
