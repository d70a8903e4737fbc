/*
 * Checks which platform serial calls SerialPort's open, write, read, close and destructor make, in
 * what order and with which arguments, and what each failure prints to stderr. Each test starts
 * from reset, with a reported line state and timeouts that differ from what open writes, so any
 * field open changes shows in record. Stderr is captured in SetUp; errors() ends the capture and
 * returns its text, and TearDown ends it when the test never asked, so no capture is left running
 * after a test.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "recordingSerialApi.h"
#include "serialPort.h"

using recording::record;
using recording::setup;
using Calls = std::vector<std::string>;

namespace {

// A line state with every field set to something other than what open writes.
DCB distinctiveState()
{
    DCB state{};
    state.DCBlength = sizeof(DCB);
    state.BaudRate = 115200;
    state.fBinary = 1;
    state.fParity = 1;
    state.fOutxCtsFlow = 1;
    state.fOutxDsrFlow = 1;
    state.fDtrControl = 2;
    state.fDsrSensitivity = 1;
    state.fTXContinueOnXoff = 1;
    state.fOutX = 1;
    state.fInX = 1;
    state.fErrorChar = 1;
    state.fNull = 1;
    state.fRtsControl = 3;
    state.fAbortOnError = 1;
    state.XonLim = 2048;
    state.XoffLim = 512;
    state.ByteSize = 7;
    state.Parity = 2;
    state.StopBits = 2;
    state.XonChar = 0x11;
    state.XoffChar = 0x13;
    state.ErrorChar = '?';
    state.EofChar = 0x1a;
    state.EvtChar = '\n';
    return state;
}

class SerialPortCalls : public ::testing::Test {
protected:
    void SetUp() override
    {
        recording::reset();
        setup.reportedState = distinctiveState();
        // In field order: read interval 7, read multiplier 3, read constant 200, write multiplier
        // 11, write constant 13.
        setup.reportedTimeouts = COMMTIMEOUTS{7, 3, 200, 11, 13};
        ::testing::internal::CaptureStderr();
    }
    void TearDown() override
    {
        if (!stderrTaken) ::testing::internal::GetCapturedStderr();
    }
    std::string errors()
    {
        stderrTaken = true;
        return ::testing::internal::GetCapturedStderr();
    }
    bool stderrTaken = false;
};

// The order of a complete open; it stays the same even when SetCommState is refused.
const Calls openingCalls = {"CreateFileA", "GetCommState", "SetCommState", "GetCommTimeouts",
                            "SetCommTimeouts"};

TEST_F(SerialPortCalls, ConstructionAndDestructionAloneCallNothing)
{
    { SerialPort port("COM20"); }
    EXPECT_TRUE(record.calls.empty());
    EXPECT_EQ(errors(), "");
}

TEST_F(SerialPortCalls, OpenCallsThePlatformInOrderWithTheNameUnchanged)
{
    // Includes a device-namespace prefix, a POSIX path and surrounding spaces, each of which must
    // reach CreateFileA unaltered.
    for (const std::string name : {"COM20", "\\\\.\\COM20", "COM5", "/dev/ttyACM0", " odd name "}) {
        // record gathers calls across ports, and reset also clears the reported state, so both are
        // set up again for each name.
        recording::reset();
        setup.reportedState = distinctiveState();
        SerialPort port(name);
        EXPECT_TRUE(port.open());
        EXPECT_EQ(record.calls, openingCalls);
        EXPECT_EQ(record.createdName, name);
        EXPECT_EQ(record.createdAccess, GENERIC_READ | GENERIC_WRITE);
        // Record starts with share and flags at 1, so a 0 here proves open passed 0.
        EXPECT_EQ(record.createdShare, 0u);
        EXPECT_EQ(record.createdDisposition, static_cast<DWORD>(OPEN_EXISTING));
        EXPECT_EQ(record.createdFlags, 0u);
        EXPECT_TRUE(record.createdWithNulls);
    }
    EXPECT_EQ(errors(), "");
}

TEST_F(SerialPortCalls, OpenWritesFourLineSettingsAndHandsBackEveryOtherField)
{
    SerialPort port("COM20");
    ASSERT_TRUE(port.open());

    // Only baud rate, parity, stop bits and byte size are overwritten; the memcmp over the whole
    // DCB shows every other field went back as reported.
    DCB expected = distinctiveState();
    expected.BaudRate = 9600;
    expected.Parity = NOPARITY;
    expected.StopBits = ONESTOPBIT;
    expected.ByteSize = 8;
    EXPECT_EQ(std::memcmp(&record.appliedState, &expected, sizeof(DCB)), 0);
    EXPECT_EQ(record.appliedState.fRtsControl, 3u);
    EXPECT_EQ(record.appliedState.XoffLim, 512);
}

TEST_F(SerialPortCalls, OpenSetsTheReadIntervalAndKeepsReportedTimeouts)
{
    SerialPort port("COM20");
    ASSERT_TRUE(port.open());
    const COMMTIMEOUTS& applied = record.appliedTimeouts;
    // Only the interval changes, from 7 to 50; the other four keep their reported values.
    EXPECT_EQ(applied.ReadIntervalTimeout, 50u);
    EXPECT_EQ(applied.ReadTotalTimeoutMultiplier, 3u);
    EXPECT_EQ(applied.ReadTotalTimeoutConstant, 200u);
    EXPECT_EQ(applied.WriteTotalTimeoutMultiplier, 11u);
    EXPECT_EQ(applied.WriteTotalTimeoutConstant, 13u);
}

TEST_F(SerialPortCalls, APortWithoutTotalReadTimeoutGetsAFiniteOne)
{
    // Windows drivers report all zeros: a read would wait for its first byte forever.
    setup.reportedTimeouts = COMMTIMEOUTS{};
    SerialPort port("COM20");
    ASSERT_TRUE(port.open());
    EXPECT_EQ(record.appliedTimeouts.ReadIntervalTimeout, 50u);
    EXPECT_EQ(record.appliedTimeouts.ReadTotalTimeoutMultiplier, 0u);
    // With all-zero timeouts reported, open sets a 1000 ms total read constant, so a read with no
    // input gives up after about a second.
    EXPECT_EQ(record.appliedTimeouts.ReadTotalTimeoutConstant, 1000u);
    EXPECT_EQ(record.appliedTimeouts.WriteTotalTimeoutMultiplier, 0u);
    EXPECT_EQ(record.appliedTimeouts.WriteTotalTimeoutConstant, 0u);
}

TEST_F(SerialPortCalls, APortThatDoesNotOpenReportsEveryUseAndHoldsNothing)
{
    setup.createSucceeds = false;
    {
        SerialPort port("COM20");
        EXPECT_FALSE(port.open());
        port.write("360000000160");
        EXPECT_EQ(port.read(12), "");
        port.close();
    }
    // Each failed use reports once; close reports nothing.
    EXPECT_EQ(errors(), "Error: Unable to open the port COM20\n"
                        "Error: Failed to write to serial port\n"
                        "Error: Failed to read from serial port\n");
    // Writes and reads still reach the platform, which refuses them; nothing is closed.
    EXPECT_EQ(record.calls, (Calls{"CreateFileA", "WriteFile", "ReadFile"}));
}

TEST_F(SerialPortCalls, UnreadableSettingsLeaveThePortOpenAsItWas)
{
    // The handle opens but its settings cannot be read, so open fails while the handle stays
    // usable.
    setup.getCommStateSucceeds = false;
    setup.pendingInput = "ok";
    {
        SerialPort port("COM20");
        EXPECT_FALSE(port.open());
        port.write("360000000160");
        EXPECT_EQ(port.read(12), "ok");
        port.close();
        // The second close must not call CloseHandle again.
        port.close();
    }
    EXPECT_EQ(errors(), "Error: Unable to get port settings\n");
    // Open stops after GetCommState, so neither settings nor timeouts are applied.
    EXPECT_EQ(record.calls, (Calls{"CreateFileA", "GetCommState", "WriteFile", "ReadFile", "CloseHandle"}));
    EXPECT_EQ(record.written, "360000000160");
}

TEST_F(SerialPortCalls, RefusedLineSettingsAreReportedAndTheTimeoutsStillApplied)
{
    setup.setCommStateSucceeds = false;
    SerialPort port("COM20");
    // A refused line state is only reported; open still succeeds.
    EXPECT_TRUE(port.open());
    EXPECT_EQ(record.calls, openingCalls);
    EXPECT_EQ(record.appliedTimeouts.ReadIntervalTimeout, 50u);
    EXPECT_EQ(errors(), "Error: Failed to set port state\n");
}

TEST_F(SerialPortCalls, ClosingHappensOnceWhetherByCloseOrByTheDestructor)
{
    {
        SerialPort port("COM20");
        port.open();
        port.close();
        port.close();
    }
    {
        SerialPort port("COM20");
        port.open();
    }
    // The first port closes explicitly twice and the second relies on its destructor, yet each
    // makes exactly one CloseHandle.
    Calls expected = openingCalls;
    expected.push_back("CloseHandle");
    expected.insert(expected.end(), openingCalls.begin(), openingCalls.end());
    expected.push_back("CloseHandle");
    EXPECT_EQ(record.calls, expected);
}

TEST_F(SerialPortCalls, WritePassesTheBytesAloneInOneCall)
{
    SerialPort port("COM20");
    port.open();
    // Cleared so only the write's own calls are compared.
    record.calls.clear();
    port.write("360000000160");
    EXPECT_EQ(record.calls, Calls{"WriteFile"});
    EXPECT_EQ(record.written, "360000000160");

    setup.writeSucceeds = false;
    port.write("1");
    EXPECT_EQ(errors(), "Error: Failed to write to serial port\n");
}

TEST_F(SerialPortCalls, ReadReturnsExactlyTheBytesReadZerosIncluded)
{
    SerialPort port("COM20");
    port.open();
    // Embedded zero bytes show the read length comes from the byte count, not from a terminator.
    setup.pendingInput = std::string("a\0b\0c", 5) + "rest";
    EXPECT_EQ(port.read(5), std::string("a\0b\0c", 5));
    EXPECT_EQ(record.lastReadCount, 5u);
    // The 5 bytes already taken leave "rest", 4 bytes, for a request of 128.
    EXPECT_EQ(port.read(128), "rest");
    EXPECT_EQ(port.read(128), "");  // a timeout with nothing: no error

    setup.readSucceeds = false;
    // Filled beforehand so the test shows a failed read empties it.
    std::string received = "stale";
    EXPECT_FALSE(port.read(12, received));
    EXPECT_EQ(received, "");
    EXPECT_EQ(errors(), "Error: Failed to read from serial port\n");
}

}  // namespace
