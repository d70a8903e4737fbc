// Program playback with the controller's "done" handshake: the real program,
// a controller on a pseudo-terminal answering as each case needs, and the
// operator loading and playing programs with the mouse.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <future>

#include "harness.h"
#include "screenPlaces.h"

namespace {

using harness::AppSession;
namespace spots = harness::spots;
using Lines = std::vector<std::string>;

const std::string doneLine = "'done' received from serial device!";

class Playback : public ::testing::Test {
protected:
    explicit Playback(AppSession::Port port = AppSession::Port::Controller) : session(port) {}

    void SetUp() override { ASSERT_TRUE(session.start()); }

    void TearDown() override
    {
        if (playClick.valid()) playClick.wait();
        EXPECT_TRUE(session.quit());
        EXPECT_EQ(session.app->exitCode(), 0);
    }

    void loadAndPlay(const std::string& name, const std::string& fileBytes)
    {
        harness::writeFile(session.programFile(name), fileBytes);
        session.op.keysAt(spots::nameBox, name);
        session.op.click(spots::load);
        // The controller must be listening while the button is still going up:
        // the program sends the first line in the frame the button goes down.
        playClick = std::async(std::launch::async, [this] { session.op.click(spots::play); });
    }

    // The controller takes one command and answers at once with the first
    // piece, then with each further piece after a pause long enough for it to
    // arrive in a read of its own.
    std::string answer(const std::vector<std::string>& pieces)
    {
        // A command comes in one write: its first twelve bytes, then whatever follows at once.
        std::string command = session.arm.receive(12, 5000);
        command += session.arm.receiveUntilQuiet(30, 200);
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (i > 0) harness::sleepMs(150);
            session.arm.send(pieces[i]);
        }
        return command;
    }

    // Waits until the program has said that the playback stopped.
    bool playbackStopped(int timeoutMs)
    {
        return harness::waitUntil(
            [&] { return session.errors().find("playback stopped") != std::string::npos; }, timeoutMs);
    }

    // Nothing reaches the controller for a while: the program is still waiting.
    void expectSilence(int ms) { EXPECT_EQ(session.arm.receive(1, ms), ""); }

    Lines outputOnceDone(size_t count)
    {
        harness::waitUntil([&] { return session.printedLines().size() >= count; }, 5000);
        return session.printedLines();
    }

    // After a playback that stopped, Pole is taken again and its (failed)
    // reply printed after what the playback printed.
    void expectTheWindowWorksAgain()
    {
        Lines expected = session.printedLines();
        expected.push_back("Received data: ");
        // Playback failed within the frame of the press, so the Play click may
        // still hold the button down: a click made now would not count.
        playClick.wait();
        session.op.click(spots::pole);
        EXPECT_TRUE(harness::waitUntil([&] { return session.printedLines().size() == expected.size(); }, 5000));
        EXPECT_EQ(session.printedLines(), expected);
    }

    AppSession session;
    std::future<void> playClick;
};

TEST_F(Playback, SendsEachLineOnlyAfterTheControllerSaidDoneToTheOneBefore)
{
    loadAndPlay("two", "360 097 090 160\r\n365 007 012 160\r\n");

    EXPECT_EQ(answer({"ok"}), "360097090160");
    expectSilence(400);
    session.arm.send("done");
    EXPECT_EQ(answer({"ok", "done"}), "365007012160");

    EXPECT_EQ(outputOnceDone(8), (Lines{"lineRead = 360097090160", "", "ok", doneLine,
                                        "lineRead = 365007012160", "", "ok", doneLine}));
    expectSilence(300);
    EXPECT_EQ(session.errors(), "");
}

TEST_F(Playback, RemovesEverySpaceAndSkipsLinesThatHaveNothingElse)
{
    loadAndPlay("spaced", " 360 0 97  090 160 \n\n   \n365\t007 012 160");

    EXPECT_EQ(answer({"ok", "done"}), "360097090160");
    EXPECT_EQ(answer({"ok", "done"}), "365\t007012160");

    EXPECT_EQ(outputOnceDone(8), (Lines{"lineRead = 360097090160", "", "ok", doneLine,
                                        "lineRead = 365\t007012160", "", "ok", doneLine}));
}

TEST_F(Playback, AnEmptyFilePlaysNothing)
{
    loadAndPlay("empty", "");
    expectSilence(800);
    EXPECT_TRUE(session.printedLines().empty());
    EXPECT_EQ(session.errors(), "");
}

TEST_F(Playback, RecognisesOnlyALowerCaseDoneThatComesAfterTheFirstRead)
{
    loadAndPlay("marker", "360 000 000 160\r\n360 097 090 160\r\n365 007 012 160\r\n");

    // A "done" within the first read is printed but does not end the wait.
    EXPECT_EQ(answer({"okdone"}), "360000000160");
    expectSilence(400);
    // Capitals are no marker either.
    session.arm.send("Done");
    expectSilence(300);
    session.arm.send("DONE");
    expectSilence(300);
    session.arm.send("done");

    // The marker split over two reads still counts.
    EXPECT_EQ(answer({"ok", "do"}), "360097090160");
    expectSilence(300);
    session.arm.send("ne");

    EXPECT_EQ(answer({"ok", "done"}), "365007012160");
    EXPECT_EQ(outputOnceDone(12),
              (Lines{"lineRead = 360000000160", "", "okdone", doneLine, "lineRead = 360097090160", "", "ok",
                     doneLine, "lineRead = 365007012160", "", "ok", doneLine}));
}

TEST_F(Playback, WithNoProgramLoadedReportsOnceAndSendsNothing)
{
    session.op.click(spots::play);
    EXPECT_TRUE(harness::waitUntil([&] { return !session.errors().empty(); }, 5000));
    expectSilence(500);
    EXPECT_EQ(session.errors(), "Error opening file for reading.\n");
    EXPECT_TRUE(session.printedLines().empty());
}

TEST_F(Playback, AControllerThatNeverSaysDoneStopsThePlaybackAfterItsTimeLimit)
{
    loadAndPlay("stuck", "360 097 090 160\r\n365 007 012 160\r\n");
    EXPECT_EQ(answer({"ok", "moving"}), "360097090160");

    // The rest of the program is not sent: the arm's state is unknown.
    expectSilence(25000);
    EXPECT_TRUE(harness::waitUntil([&] { return !session.errors().empty(); }, 10000));
    expectSilence(1000);
    EXPECT_EQ(session.errors(), "Error: No 'done' for program line 1 (360097090160); playback stopped.\n");
    EXPECT_EQ(session.printedLines(), (Lines{"lineRead = 360097090160", "", "ok"}));

    // The window works again.
    session.op.click(spots::pole);
    EXPECT_EQ(session.arm.receive(12, 5000), "360097090160");
}

TEST_F(Playback, AControllerThatHangsUpStopsThePlaybackAtOnceAndGivesTheWindowBack)
{
    loadAndPlay("hangup", "360 097 090 160\r\n365 007 012 160\r\n");
    EXPECT_EQ(session.arm.receive(12, 5000), "360097090160");
    session.arm.hangUp();

    // The port reports the hang-up as a failed read, long before the time limit for "done".
    EXPECT_TRUE(playbackStopped(5000));
    // Nothing more is sent: a write to the hung-up line would be reported too.
    EXPECT_EQ(session.errors(),
              "Error: Failed to read from serial port\n"
              "Error: Failed to read from serial port\n"
              "Error: No 'done' for program line 1 (360097090160); playback stopped.\n");
    EXPECT_EQ(session.printedLines(), (Lines{"lineRead = 360097090160", "", ""}));

    expectTheWindowWorksAgain();
}

class PlaybackWithoutPort : public Playback {
protected:
    PlaybackWithoutPort() : Playback(AppSession::Port::NoDevice) {}
};

TEST_F(PlaybackWithoutPort, EndsAtTheFirstFailedReadAndGivesTheWindowBack)
{
    loadAndPlay("noport", "360 097 090 160\r\n365 007 012 160\r\n");
    EXPECT_TRUE(playbackStopped(5000));
    EXPECT_EQ(session.errors(),
              "Error: Unable to open the port ./arm-port\n"
              "Error: Failed to write to serial port\n"
              "Error: Failed to read from serial port\n"
              "Error: Failed to read from serial port\n"
              "Error: No 'done' for program line 1 (360097090160); playback stopped.\n");
    EXPECT_EQ(session.printedLines(), (Lines{"lineRead = 360097090160", "", ""}));

    expectTheWindowWorksAgain();
}

// A FIFO named as the port, a quick stand-in for a controller: it has no line
// settings, so no time-outs can be given to it, and the program, which opens
// it for reading and writing, is a writer itself, so its reads never see an
// end of file.
class PlaybackOnAFifo : public Playback {
protected:
    PlaybackOnAFifo() : Playback(AppSession::Port::NoDevice)
    {
        EXPECT_EQ(mkfifo((session.runDir() + "/arm-port").c_str(), 0600), 0);
    }
};

TEST_F(PlaybackOnAFifo, StopsWithinItsTimeLimitAndEscapeStillEndsTheProgram)
{
    loadAndPlay("fifo", "360 097 090 160\r\n");
    EXPECT_TRUE(playbackStopped(45000));
    EXPECT_EQ(session.errors(),
              "Error: Unable to get port settings\n"
              "Error: No 'done' for program line 1 (360097090160); playback stopped.\n");
    // The first read takes back what the program itself wrote into the FIFO.
    EXPECT_EQ(session.printedLines(), (Lines{"lineRead = 360097090160", "", "360097090160"}));
}

}  // namespace
