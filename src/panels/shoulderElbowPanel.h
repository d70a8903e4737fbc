#pragma once

#include "UI/textBox.h"
#include "raylib.h"

// The shoulder and elbow entry boxes, and the side view of the arm.
class ShoulderElbowPanel {
public:
    ShoulderElbowPanel();
    void process(char a);
    void draw();
    int getElbow();
    int getShoulder();

private:
    TextBox elbowInput;
    TextBox shoulderInput;
};
