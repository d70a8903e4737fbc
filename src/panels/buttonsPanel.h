#pragma once

#include "UI/button.h"
#include "raylib.h"

// The Pole, Zero and Send buttons across the top left of the screen.
class ButtonsPanel {
public:
    ButtonsPanel();
    void process();
    void draw();
    // 1 Pole, 2 Zero, 3 Send, 0 none clicked in this frame.
    int getButton();

private:
    Vector2 polePos;
    Vector2 zeroPos;
    Vector2 sendPos;
    Rectangle border;
    Button pole;
    Button zero;
    Button send;
};
