// What reaches the arm's controller, and what the program prints, when the
// operator types a pose and clicks Send, Pole or Zero.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "harness.h"
#include "screenPlaces.h"

namespace {

using harness::AppSession;
using harness::Spot;
namespace spots = harness::spots;

// One stretch of typing, made with the pointer resting on where, so only the box under the pointer
// takes the keys.
struct Keys {
    Spot where;
    std::string keys;  // '\b' presses Backspace
};

// name labels the test instance, input is typed in order, and command holds the exact bytes the
// controller must receive after Send.
struct SendCase {
    const char* name;
    std::vector<Keys> input;
    std::string command;
};

// Fields: base + 360, shoulder, elbow, gripper, each at least three digits.
const SendCase sendCases[] = {
    {"BoxesAsAtStart", {}, "360000000160"},
    {"TypedPose",
     {{spots::baseBox, "5"}, {spots::shoulderBox, "7"}, {spots::elbowBox, "12"}},
     "365007012160"},
    {"LargestThreeDigitBaseField", {{spots::baseBox, "639"}}, "999000000160"},
    {"BaseFieldOfFourDigits", {{spots::baseBox, "640"}}, "1000000000160"},
    {"FourthDigitRefused", {{spots::shoulderBox, "1234"}}, "360123000160"},
    // The gripper box starts full with 160: a digit waits for a Backspace.
    {"GripperStartsFull", {{spots::gripperBox, "5\b7"}}, "360000000167"},
    {"EmptiedGripper", {{spots::gripperBox, "\b\b\b"}}, "360000000000"},
    {"KeysAwayFromTheBoxesReachNone", {{spots::nowhere, "123\b"}}, "360000000160"},
    {"BackspaceOnlyUnderThePointer",
     {{spots::baseBox, "12"}, {spots::shoulderBox, "56"}, {spots::elbowBox, "34\b"}},
     "372056003160"},
};

// Lets gtest show a failing case by its name instead of dumping its fields.
void PrintTo(const SendCase& sendCase, std::ostream* out) { *out << sendCase.name; }

class SendTest : public ::testing::TestWithParam<SendCase> {};

TEST_P(SendTest, WritesTheTypedPoseAsOneCommandAndPrintsNothing)
{
    AppSession session;
    ASSERT_TRUE(session.start()) << session.errors();

    for (const Keys& keys : GetParam().input) session.op.keysAt(keys.where, keys.keys);
    session.op.click(spots::send);

    // received collects bytes until the line goes quiet, so stray extra bytes after the command
    // fail the check too. For example, base 640 gives 640 + 360 = 1000, a four-digit field, so the
    // command grows to thirteen bytes. Base 5, shoulder 7 and elbow 12 give 365, 007 and 012,
    // followed by the gripper's 160.
    EXPECT_EQ(session.received(), GetParam().command);
    EXPECT_EQ(session.printedLines(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Poses, SendTest, ::testing::ValuesIn(sendCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct FixedPose {
    const char* name;
    Spot button;
    std::string command;
};

void PrintTo(const FixedPose& pose, std::ostream* out) { *out << pose.name; }

class FixedPoseTest : public ::testing::TestWithParam<FixedPose> {};

TEST_P(FixedPoseTest, WritesItsLiteralAndPrintsTheReply)
{
    AppSession session;
    ASSERT_TRUE(session.start()) << session.errors();
    // The typed pose plays no part in a fixed pose.
    session.op.keysAt(spots::baseBox, "5");

    session.op.click(GetParam().button);
    // receive waits for exactly the literal's length, so the reply is sent only after the whole
    // command has arrived.
    ASSERT_EQ(session.arm.receive(GetParam().command.size(), 3000), GetParam().command);
    session.arm.send("ack");

    ASSERT_TRUE(session.printed("Received data: ack", 5000)) << session.errors();
    EXPECT_EQ(session.printedLines(), std::vector<std::string>{"Received data: ack"});
    // Nothing beyond the literal reached the controller: the typed 5 caused no separate write.
    EXPECT_EQ(session.received(), "");
}

INSTANTIATE_TEST_SUITE_P(Buttons, FixedPoseTest,
                         ::testing::Values(FixedPose{"Pole", spots::pole, "360097090160"},
                                           FixedPose{"Zero", spots::zero, "360000000160"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FixedPoseReply, LongerThanTwelveBytesIsSplitAcrossReads)
{
    AppSession session;
    ASSERT_TRUE(session.start()) << session.errors();

    session.op.click(spots::pole);
    // Pole's command is exactly the twelve bytes 360097090160.
    ASSERT_EQ(session.arm.receive(12, 3000), "360097090160");
    session.arm.send("0123456789ABCDEF");
    // Each reply is read twelve bytes at a time, so of the sixteen bytes sent only 0123456789AB is
    // printed and CDEF stays in the port.
    ASSERT_TRUE(session.printed("Received data: 0123456789AB", 5000)) << session.errors();

    // The rest waits in the port for the next read, with no new reply.
    session.op.click(spots::zero);
    ASSERT_EQ(session.arm.receive(12, 3000), "360000000160");
    // The Zero click's read picks up the four leftover bytes, even though the controller sent no
    // new reply.
    EXPECT_TRUE(session.printed("Received data: CDEF", 5000)) << session.errors();
}

TEST(FixedPoseReply, SilentControllerGivesAnEmptyReplyAndTheWindowWorksOn)
{
    AppSession session;
    ASSERT_TRUE(session.start()) << session.errors();

    session.op.click(spots::zero);
    ASSERT_EQ(session.arm.receive(12, 3000), "360000000160");
    // With no reply the read ends on its timeout and an empty reply is printed; the window must
    // not freeze.
    EXPECT_TRUE(session.printed("Received data: ", 5000)) << session.errors();

    session.op.keysAt(spots::elbowBox, "45");
    session.op.click(spots::send);
    EXPECT_EQ(session.received(), "360000045160");
    // Send prints nothing, so the empty reply is still the only printed line.
    EXPECT_EQ(session.printedLines(), std::vector<std::string>{"Received data: "});
}

}  // namespace
