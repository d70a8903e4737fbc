// Start-up, the frame loop and shutdown, as an operator sees them.

#include <gtest/gtest.h>
#include <termios.h>

#include "harness.h"
#include "screenPlaces.h"

namespace {

using harness::AppSession;

std::string xwininfo(const std::string& display)
{
    return harness::commandOutput("DISPLAY=" + display + " xwininfo -name Halvex 2>/dev/null");
}

TEST(AppLifecycle, StartsFullScreenOnItsPortAndEndsOnEscape)
{
    AppSession session;
    ASSERT_TRUE(session.start());

    // Full screen without a window manager: the window covers the screen and
    // bypasses window management.
    const std::string info = xwininfo(session.display.name());
    EXPECT_NE(info.find("Width: 1280"), std::string::npos) << info;
    EXPECT_NE(info.find("Height: 720"), std::string::npos) << info;
    EXPECT_NE(info.find("Override Redirect State: yes"), std::string::npos) << info;

    const harness::Pixel background{80, 80, 80};
    EXPECT_EQ(session.screenshot().at(300, 300), background);

    const termios line = session.arm.lineSettings();
    EXPECT_EQ(cfgetospeed(&line), static_cast<speed_t>(B9600));
    EXPECT_EQ(line.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_FALSE(line.c_cflag & (PARENB | CSTOPB));

    ASSERT_TRUE(session.quit());
    EXPECT_EQ(session.app->exitCode(), 0);
    EXPECT_EQ(session.errors(), "");
    EXPECT_TRUE(session.printedLines().empty());
}

TEST(AppLifecycle, RunsOnWithOneErrorLineWhenNoDeviceIsBehindThePortName)
{
    AppSession session(AppSession::Port::NoDevice);
    ASSERT_TRUE(session.start());
    EXPECT_EQ(session.errors(), "Error: Unable to open the port ./arm-port\n");

    // The window still takes input: Pole reports the failed write and read
    // and prints an empty reply.
    session.op.click(harness::spots::pole);
    EXPECT_TRUE(harness::waitUntil([&] { return !session.printedLines().empty(); }, 5000));
    EXPECT_EQ(session.printedLines(), std::vector<std::string>{"Received data: "});
    EXPECT_EQ(session.errors(), "Error: Unable to open the port ./arm-port\n"
                                "Error: Failed to write to serial port\n"
                                "Error: Failed to read from serial port\n");

    ASSERT_TRUE(session.quit());
    EXPECT_EQ(session.app->exitCode(), 0);
}

TEST(AppLifecycle, WithoutADisplaySaysSoAndEndsWithStatusMinusOne)
{
    AppSession session;
    harness::ProgramRun app(HALVEX_TEST_PROGRAM, session.dir.path() + "/run", "");
    ASSERT_TRUE(app.waitForExit(10000));
    EXPECT_EQ(app.exitCode(), 255);
    EXPECT_EQ(app.programLines(), std::vector<std::string>{"Window failed to initialize."});
    // No port was opened, so nothing was reported about it.
    EXPECT_EQ(app.standardError(), "");
}

}  // namespace
