#pragma once

#include <string>

#include "raylib.h"

// A captioned rectangle clicked with the left mouse button.  Its width
// follows from the caption; it reports a click only in the frame in which
// the button went down over it.
class Button {
public:
    Button(Vector2 pos, const std::string& text, Color color);
    void process();
    void draw();
    bool isPressed();

private:
    Vector2 pos;
    Vector2 size;
    std::string text;
    Color color;
    bool state;
};
