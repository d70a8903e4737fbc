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
    TextBox gripperInput;
};
