#include "panels/basePanel.h"

#include "panels/layout.h"
#include "utils.h"

BasePanel::BasePanel()
    : border(scaledRect(680, 322.5, 400, 250)),
      borderWidth(scaled(3)),
      borderColor(BLACK),
      circlePos(scaledPoint(852.5, 432.5)),
      circleSize(scaled(102.5)),
      circleColor(LIGHTGRAY),
      lineWidth(scaled(3)),
      lineColor(BLACK),
      textPos(scaledPoint(690, 335)),
      fontSize(scaled(20)),
      fontColor(BLACK),
      inputPos(scaledPoint(692.5, 355)),
      inputSize(numericBoxSize()),
      currentAngle(0),
      baseInput(inputPos.x, inputPos.y, inputSize.x, inputSize.y, 3, true)
{
}

void BasePanel::process(char a)
{
    baseInput.addChar(a);
    if (IsKeyPressed(KEY_BACKSPACE)) baseInput.deleteChar();
    currentAngle = baseInput.getInt();
}

void BasePanel::draw()
{
    DrawRectangleLinesEx(border, borderWidth, borderColor);

    const int centreX = static_cast<int>(circlePos.x);
    const int centreY = static_cast<int>(circlePos.y);
    DrawCircle(centreX, centreY, circleSize, circleColor);
    // Four one-pixel circles make the outline ring about four pixels wide.
    for (int extra = 0; extra <= 3; ++extra) DrawCircleLines(centreX, centreY, circleSize + extra, BLACK);

    // Two halves at opposite angles make one diameter through the centre.
    drawLineSLAW(circlePos, circleSize, static_cast<float>(currentAngle), lineWidth, lineColor);
    drawLineSLAW(circlePos, circleSize, static_cast<float>(currentAngle + 180), lineWidth, lineColor);

    DrawText("Base", static_cast<int>(textPos.x), static_cast<int>(textPos.y), static_cast<int>(fontSize),
             fontColor);
    baseInput.draw();
}

// Read from the box afresh: currentAngle only serves the drawing.
int BasePanel::getBase() { return baseInput.getInt(); }
