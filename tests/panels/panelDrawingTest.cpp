// What the axis and button panels put on the screen, probed at a few pixels
// that only the right drawing gets right: a colour on the line and the
// background just off it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "screenPlaces.h"

namespace {

using harness::AppSession;
using harness::Pixel;
namespace spots = harness::spots;

const Pixel background{80, 80, 80};
const Pixel black{0, 0, 0};
const Pixel lightGrey{200, 200, 200};
const Pixel grey{130, 130, 130};
const Pixel green{0, 228, 48};
const Pixel offWhite{245, 245, 245};
const Pixel white{255, 255, 255};

struct Probe {
    const char* what;
    int x, y;
    Pixel expected;
};

// Every probe that misses is reported; the screen is then kept as a PNG.
void expectPixels(const harness::Screenshot& shot, const std::vector<Probe>& probes, const char* savedAs)
{
    ASSERT_TRUE(shot.valid());
    bool allMatch = true;
    for (const Probe& probe : probes) {
        const Pixel seen = shot.at(probe.x, probe.y);
        if (seen == probe.expected) continue;
        allMatch = false;
        ADD_FAILURE() << probe.what << " at (" << probe.x << ", " << probe.y << "): saw " << describe(seen)
                      << ", expected " << describe(probe.expected);
    }
    if (!allMatch) {
        shot.savePng(savedAs);
        ADD_FAILURE() << "screen saved as " << savedAs;
    }
}

// Base dial centred on (1136.7, 576.7), radius 136.7.  Arm pivot at
// (453.4, 703.4), segments 223.3 long.  Gripper jaws from (976.7, 203.3),
// 100 long; at 160 each jaw is 20 degrees from straight up.
TEST(PanelDrawing, StartScreen)
{
    AppSession session;
    ASSERT_TRUE(session.start()) << session.errors();

    expectPixels(session.screenshot(),
                 {
                     // Base 0: the diameter stands vertical through the disc.
                     {"lower half of the base diameter", 1136, 650, black},
                     {"upper half of the base diameter", 1136, 500, black},
                     {"dial left of the diameter", 1060, 576, lightGrey},
                     {"dial right of the diameter", 1210, 576, lightGrey},
                     // Shoulder 0, elbow 0: upper arm to the left, forearm up.
                     {"upper arm", 340, 703, offWhite},
                     {"forearm", 230, 590, offWhite},
                     {"shoulder dot", 453, 703, grey},
                     {"elbow dot", 230, 703, grey},
                     {"above the pivot", 453, 590, background},
                     // Gripper 160: a V opening upwards.
                     {"left jaw", 956, 146, white},
                     {"right jaw", 997, 146, white},
                     {"between the jaws", 976, 146, background},
                     {"pivot dot", 976, 203, grey},
                     {"left of the pivot", 930, 203, background},
                     // Neighbouring frames overlap into single lines.
                     {"bottom of the buttons frame", 500, 98, black},
                     {"above the buttons frame's bottom", 500, 92, background},
                     {"below the buttons frame", 500, 104, background},
                     {"top of the gripper frame", 980, 98, black},
                     {"gripper bottom and shoulder/elbow top", 1035, 298, black},
                     {"above that line", 1035, 292, background},
                     {"below that line", 1035, 305, background},
                     {"shoulder/elbow bottom and base top", 1035, 430, black},
                     {"top of the base frame", 1200, 430, black},
                     {"above that line", 1035, 426, background},
                     {"left side of the base frame", 908, 600, black},
                     {"left of the base frame", 903, 600, background},
                     {"inside the base frame", 914, 600, background},
                     // Buttons and boxes where the layout puts them.
                     {"Pole face", 137, 34, grey},
                     {"Zero face", 414, 34, grey},
                     {"Send face", 704, 34, green},
                     {"base box face", 927, 477, lightGrey},
                     {"elbow box face", 954, 334, lightGrey},
                     {"shoulder box face", 954, 394, lightGrey},
                     {"gripper box face", 954, 260, lightGrey},
                     {"gripper box right border, room for three digits", 1003, 275, black},
                     {"right of the gripper box", 1008, 275, background},
                 },
                 "panels-start-screen.png");
}

TEST(PanelDrawing, TypedPoseAndTheGrippersDrawingFloor)
{
    AppSession session;
    ASSERT_TRUE(session.start()) << session.errors();

    session.op.keysAt(spots::baseBox, "90");
    session.op.keysAt(spots::shoulderBox, "90");
    session.op.keysAt(spots::elbowBox, "90");
    session.op.keysAt(spots::gripperBox, "\b\b\b89");
    session.op.keysAt(spots::nowhere, "");

    expectPixels(session.screenshot(),
                 {
                     // Base 90: the diameter lies horizontal.
                     {"left half of the base diameter", 1060, 576, black},
                     {"right half of the base diameter", 1210, 576, black},
                     {"dial below the diameter", 1136, 650, lightGrey},
                     {"dial above the diameter", 1136, 500, lightGrey},
                     // Shoulder 90, elbow 90: the whole arm stands straight up.
                     {"upper arm", 453, 590, offWhite},
                     {"forearm", 453, 350, offWhite},
                     {"forearm's far end", 453, 260, offWhite},
                     {"beyond the forearm", 453, 250, background},
                     {"elbow dot", 453, 480, grey},
                     {"where the upper arm lay at 0", 340, 703, background},
                     {"where the forearm stood at 0", 230, 590, background},
                     // Gripper 89 is drawn at 90: both jaws on one horizontal
                     // line, past the frame on both sides and under its lines.
                     {"left jaw inside the frame", 930, 203, white},
                     {"right jaw inside the frame", 1020, 203, white},
                     {"left jaw beyond the frame", 890, 203, white},
                     {"right jaw beyond the frame", 1065, 203, white},
                     {"gripper frame over the right jaw", 1051, 203, black},
                     {"above the jaws", 930, 196, background},
                     {"where a jaw stood at 160", 956, 146, background},
                 },
                 "panels-typed-pose.png");

    // The drawing's floor stays in the drawing: the arm gets 89.
    session.op.click(spots::send);
    EXPECT_EQ(session.received(), "450090090089");
}

}  // namespace
