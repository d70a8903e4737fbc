/*
 * Places the Pole, Zero and Send buttons inside a framed strip at scaled design positions, passes
 * each frame's processing and drawing on to them, and turns their clicks into one number.
 */
#include "panels/buttonsPanel.h"

#include "panels/layout.h"

namespace {

constexpr float frameThickness = scaled(3);

}  // namespace

ButtonsPanel::ButtonsPanel()
    : polePos(scaledPoint(100, 22.75)),
      zeroPos(scaledPoint(307.5, 22.75)),
      sendPos(scaledPoint(525, 22.75)),
      border(scaledRect(0, 0, 683, 75.5)),
      pole(polePos, "Pole", GRAY),
      zero(zeroPos, "Zero", GRAY),
      send(sendPos, "Send", GREEN)
{
}

void ButtonsPanel::process()
{
    pole.process();
    zero.process();
    send.process();
}

void ButtonsPanel::draw()
{
    pole.draw();
    zero.draw();
    send.draw();
    DrawRectangleLinesEx(border, frameThickness, BLACK);
}

int ButtonsPanel::getButton()
{
    // Pole is checked first, then Zero, then Send, so if two report a click in one frame the
    // earlier wins.
    if (pole.isPressed()) return 1;
    if (zero.isPressed()) return 2;
    if (send.isPressed()) return 3;
    return 0;
}
