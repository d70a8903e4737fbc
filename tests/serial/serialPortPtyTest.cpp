// SerialPort over our POSIX serial layer, against a real pseudo-terminal that
// stands in for the arm's controller.

#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "harness.h"
#include "serialPort.h"

namespace {

using Clock = std::chrono::steady_clock;

long long msSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

class SerialPortOnPty : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(arm.devicePath().empty());
        captureErrors();
        ASSERT_TRUE(port.open());
    }
    // GoogleTest aborts on a second capture, so one a test left running ends here.
    void TearDown() override
    {
        if (capturing) errors();
    }

    void captureErrors()
    {
        ::testing::internal::CaptureStderr();
        capturing = true;
    }
    // What went to stderr since the capture began; ends the capture.
    std::string errors()
    {
        capturing = false;
        return ::testing::internal::GetCapturedStderr();
    }

    harness::FakeController arm;
    SerialPort port{arm.devicePath()};

private:
    bool capturing = false;
};

TEST_F(SerialPortOnPty, OpenAppliesNineSixHundredEightNOneRaw)
{
    const termios line = arm.lineSettings();
    EXPECT_EQ(cfgetospeed(&line), static_cast<speed_t>(B9600));
    EXPECT_EQ(cfgetispeed(&line), static_cast<speed_t>(B9600));
    EXPECT_EQ(line.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_FALSE(line.c_cflag & PARENB);
    EXPECT_FALSE(line.c_cflag & CSTOPB);
    EXPECT_TRUE(line.c_cflag & CLOCAL);
    EXPECT_TRUE(line.c_cflag & CREAD);
    EXPECT_FALSE(line.c_lflag & (ICANON | ECHO));
    EXPECT_FALSE(line.c_oflag & OPOST);
    EXPECT_EQ(errors(), "");
}

TEST_F(SerialPortOnPty, WriteSendsExactlyTheBytes)
{
    port.write("360000000160");
    EXPECT_EQ(arm.receiveUntilQuiet(200, 2000), "360000000160");
    port.write(std::string("a\r\n\0b", 5));
    EXPECT_EQ(arm.receiveUntilQuiet(200, 2000), std::string("a\r\n\0b", 5));
    EXPECT_EQ(errors(), "");
}

TEST_F(SerialPortOnPty, ReadTakesAtMostItsCountAndLeavesTheRestQueued)
{
    arm.send("01234567890123456789");
    harness::sleepMs(50);
    EXPECT_EQ(port.read(12), "012345678901");
    EXPECT_EQ(port.read(12), "23456789");
    arm.send(std::string("x\0y\0", 4));
    harness::sleepMs(50);
    EXPECT_EQ(port.read(128), std::string("x\0y\0", 4));
    EXPECT_EQ(errors(), "");
}

TEST_F(SerialPortOnPty, AGapOfFiftyMillisecondsEndsARead)
{
    std::thread controller([this] {
        arm.send("ok");
        harness::sleepMs(300);
        arm.send("done");
    });
    const auto start = Clock::now();
    EXPECT_EQ(port.read(128), "ok");
    EXPECT_LT(msSince(start), 250);
    EXPECT_EQ(port.read(128), "done");
    controller.join();
    EXPECT_EQ(errors(), "");
}

TEST_F(SerialPortOnPty, BytesWithShortGapsAreCollectedIntoOneRead)
{
    std::thread controller([this] {
        for (const char* piece : {"do", "ne", "!"}) {
            arm.send(piece);
            harness::sleepMs(20);
        }
    });
    EXPECT_EQ(port.read(128), "done!");
    controller.join();
}

TEST_F(SerialPortOnPty, ASilentControllerEndsAReadEmptyWithoutAnError)
{
    const auto start = Clock::now();
    std::string received = "stale";
    EXPECT_TRUE(port.read(12, received));
    const long long waited = msSince(start);
    EXPECT_EQ(received, "");
    EXPECT_GE(waited, 950);
    EXPECT_LT(waited, 1500);
    EXPECT_EQ(errors(), "");
}

// While the port is open no other program may open it; once it is closed,
// anyone may again.  The controller's end stays open throughout, as a
// simulator's does, so the device outlives the close.  The exclusive flag is
// read back because root, who runs the suite in CI, opens a device whatever
// that flag says.
TEST_F(SerialPortOnPty, ASecondOpenOfTheSamePortIsRefusedUntilTheFirstCloses)
{
    EXPECT_TRUE(arm.exclusive());
    SerialPort second(arm.devicePath());
    EXPECT_FALSE(second.open());
    EXPECT_EQ(errors(), "Error: Unable to open the port " + arm.devicePath() + "\n");
    port.close();
    EXPECT_FALSE(arm.exclusive());
    captureErrors();
    EXPECT_TRUE(second.open());
    EXPECT_EQ(errors(), "");
    EXPECT_TRUE(arm.exclusive());
}

TEST(SerialPortNames, ANameNoDeviceAnswersToIsReportedOnce)
{
    for (const std::string name : {"/dev/halvex-no-such-port", "COM250", "\\\\.\\COM250", "LPT1", ""}) {
        ::testing::internal::CaptureStderr();
        {
            SerialPort port(name);
            EXPECT_FALSE(port.open()) << name;
        }
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Error: Unable to open the port " + name + "\n");
    }
}

TEST(SerialPortNames, AFileThatIsNoPortOpensButHasNoSettings)
{
    harness::TempDir dir;
    const std::string path = dir.path() + "/not-a-port";
    harness::writeFile(path, "");
    ::testing::internal::CaptureStderr();
    SerialPort port(path);
    EXPECT_FALSE(port.open());
    port.write("360000000160");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Error: Unable to get port settings\n");
    // The handle stayed open, so the write went to it.
    EXPECT_EQ(harness::readFile(path), "360000000160");
}

// A mistyped port name or a dry run can name something that is no terminal:
// a read there ends at its end, as Windows' ReadFile does, instead of waiting
// on a descriptor that is always readable.
TEST(SerialPortNames, AReadFromAFileThatIsNoPortEndsWithWhatThereIs)
{
    harness::TempDir dir;
    const std::string shortFile = dir.path() + "/short";
    harness::writeFile(shortFile, "done\r\n");
    struct Case {
        std::string path;
        std::string firstRead;  // of up to 12 bytes; the second read finds the end
    };
    for (const Case& c : {Case{"/dev/null", ""}, Case{shortFile, "done\r\n"}}) {
        SCOPED_TRACE(c.path);
        // In a child with a time limit, so that a read that never ends fails the test.
        EXPECT_EXIT(
            {
                alarm(5);
                SerialPort port(c.path);
                port.open();
                const auto start = Clock::now();
                std::string first;
                std::string second;
                const bool read = port.read(12, first) && port.read(12, second);
                std::exit(read && first == c.firstRead && second.empty() && msSince(start) < 500 ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "^Error: Unable to get port settings\n$");
    }
}

}  // namespace
