#include "panels/shoulderElbowPanel.h"

#include "panels/layout.h"
#include "raymath.h"
#include "utils.h"

namespace {

// The side view of the arm, drawn left of the panel column around a fixed
// shoulder joint.
constexpr Vector2 pivot = scaledPoint(340, 527.5);
constexpr float segmentLength = scaled(167.5);
constexpr float segmentWidth = scaled(2.5);
constexpr Color segmentColor = RAYWHITE;
constexpr float jointRadius = scaled(7.5);
constexpr Color jointColor = GRAY;
constexpr float degreesToRadians = 0.017453292f;

}  // namespace

ShoulderElbowPanel::ShoulderElbowPanel()
    : border(scaledRect(680, 222.5, 110, 103)),
      borderWidth(scaled(3)),
      borderColor(BLACK),
      elbowInputPos(scaledPoint(712.5, 247.5)),
      elbowInputSize(numericBoxSize()),
      shoulderInputPos(scaledPoint(712.5, 292.5)),
      shoulderInputSize(numericBoxSize()),
      elbowTextPos(scaledPoint(707.5, 227.5)),
      elbowTextSize(scaled(20)),
      elbowTextColor(BLACK),
      shoulderTextPos(scaledPoint(690, 272.5)),
      shoulderTextSize(scaled(20)),
      shoulderTextColor(BLACK),
      elbowInput(elbowInputPos.x, elbowInputPos.y, elbowInputSize.x, elbowInputSize.y, 3, true),
      shoulderInput(shoulderInputPos.x, shoulderInputPos.y, shoulderInputSize.x, shoulderInputSize.y, 3, true),
      currentElbow(0),
      currentShoulder(0)
{
}

void ShoulderElbowPanel::process(char a)
{
    elbowInput.addChar(a);
    shoulderInput.addChar(a);
    if (IsKeyPressed(KEY_BACKSPACE)) {
        elbowInput.deleteChar();
        shoulderInput.deleteChar();
    }
    currentElbow = elbowInput.getInt();
    currentShoulder = shoulderInput.getInt();
}

void ShoulderElbowPanel::draw()
{
    DrawRectangleLinesEx(border, borderWidth, borderColor);
    elbowInput.draw();
    shoulderInput.draw();
    DrawText("Elbow", static_cast<int>(elbowTextPos.x), static_cast<int>(elbowTextPos.y),
             static_cast<int>(elbowTextSize), elbowTextColor);
    DrawText("Shoulder", static_cast<int>(shoulderTextPos.x), static_cast<int>(shoulderTextPos.y),
             static_cast<int>(shoulderTextSize), shoulderTextColor);

    // Shoulder 0 lays the upper arm to the left; larger values turn it clockwise.
    const float upperArmAngle = static_cast<float>(currentShoulder + 90);
    drawLineSLAW(pivot, segmentLength, upperArmAngle, segmentWidth, segmentColor);
    DrawCircle(static_cast<int>(pivot.x), static_cast<int>(pivot.y), jointRadius, jointColor);

    // The elbow is the upper arm's end point, found the same way the line
    // drawing finds it, so the forearm starts exactly where the upper arm ends.
    const Vector2 upperArm =
        Vector2Scale(Vector2Rotate(Vector2{0, 1}, degreesToRadians * upperArmAngle), segmentLength);
    const Vector2 elbow = Vector2Add(pivot, upperArm);
    // At elbow 90 the forearm continues the upper arm in a straight line.
    drawLineSLAW(elbow, segmentLength, static_cast<float>(currentShoulder - currentElbow - 180), segmentWidth,
                 segmentColor);
    DrawCircle(static_cast<int>(elbow.x), static_cast<int>(elbow.y), jointRadius, jointColor);
}

int ShoulderElbowPanel::getElbow() { return elbowInput.getInt(); }

int ShoulderElbowPanel::getShoulder() { return shoulderInput.getInt(); }
