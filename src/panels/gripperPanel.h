#pragma once

#include "UI/textBox.h"
#include "raylib.h"

// The gripper entry box and the drawing of the gripper's jaws.
class GripperPanel {
public:
    GripperPanel();
    void process(char a);
    void draw();
    int getGripper();

private:
    Rectangle border;
    Vector2 gripperInputPos;
    Vector2 gripperInputSize;
    Vector2 gripperTextPos;
    Vector2 previewPos;
    float previewLength;
    TextBox gripperInput;
    // The value the jaws are drawn at: the box's value, but never below 90.
    int currentGripper;
};
