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
    Rectangle border;
    float borderWidth;
    Color borderColor;
    Vector2 elbowInputPos;
    Vector2 elbowInputSize;
    Vector2 shoulderInputPos;
    Vector2 shoulderInputSize;
    Vector2 elbowTextPos;
    float elbowTextSize;
    Color elbowTextColor;
    Vector2 shoulderTextPos;
    float shoulderTextSize;
    Color shoulderTextColor;
    TextBox elbowInput;
    TextBox shoulderInput;
    // The values the side view shows, as the last process read them.
    int currentElbow;
    int currentShoulder;
};
