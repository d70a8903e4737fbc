#include "panels/gripperPanel.h"

#include <algorithm>

#include "panels/layout.h"
#include "utils.h"

namespace {

// Below 90 the jaws would turn down past the horizontal; the drawing stops
// there, while the typed value still goes to the arm unchanged.
constexpr int leastDrawnGripper = 90;

int drawnGripper(int typed) { return std::max(typed, leastDrawnGripper); }

constexpr int labelFontSize = 26;
constexpr float jawWidth = scaled(2.5);
constexpr float pivotDotRadius = scaled(7.5);
constexpr float frameThickness = scaled(3);

}  // namespace

GripperPanel::GripperPanel()
    : border(scaledRect(680, 72.5, 110, 153)),
      gripperInputPos(scaledPoint(712.5, 192.5)),
      gripperInputSize(numericBoxSize()),
      gripperTextPos(scaledPoint(695, 167.5)),
      previewPos(scaledPoint(732.5, 152.5)),
      previewLength(scaled(75)),
      gripperInput(gripperInputPos.x, gripperInputPos.y, gripperInputSize.x, gripperInputSize.y, 3, true)
{
    gripperInput.setText("160");
    currentGripper = drawnGripper(gripperInput.getInt());
}

void GripperPanel::process(char a)
{
    gripperInput.addChar(a);
    if (IsKeyPressed(KEY_BACKSPACE)) gripperInput.deleteChar();
    currentGripper = drawnGripper(gripperInput.getInt());
}

void GripperPanel::draw()
{
    gripperInput.draw();
    DrawText("Gripper", static_cast<int>(gripperTextPos.x), static_cast<int>(gripperTextPos.y), labelFontSize,
             BLACK);

    // The jaws mirror each other about the vertical through the pivot.
    drawLineSLAW(previewPos, previewLength, static_cast<float>(currentGripper), jawWidth, WHITE);
    drawLineSLAW(previewPos, previewLength, static_cast<float>(-currentGripper), jawWidth, WHITE);
    DrawCircleV(previewPos, pivotDotRadius, GRAY);

    // Drawn last, so the frame covers the jaws where they reach past it.
    DrawRectangleLinesEx(border, frameThickness, BLACK);
}

// The typed value, without the drawing's floor.
int GripperPanel::getGripper() { return gripperInput.getInt(); }
