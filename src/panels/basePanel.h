#pragma once

#include "UI/textBox.h"
#include "raylib.h"

// The base entry box and the base dial at the lower right of the screen.
class BasePanel {
public:
    BasePanel();
    void process(char a);
    void draw();
    int getBase();

private:
    Rectangle border;
    float borderWidth;
    Color borderColor;
    Vector2 circlePos;
    float circleSize;
    Color circleColor;
    float lineWidth;
    Color lineColor;
    Vector2 textPos;
    float fontSize;
    Color fontColor;
    Vector2 inputPos;
    Vector2 inputSize;
    // The base value as the last process read it; the dial's angle in degrees.
    int currentAngle;
    TextBox baseInput;
};
