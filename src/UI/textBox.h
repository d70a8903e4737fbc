#pragma once

#include <string>

#include "raylib.h"

// A one-line entry field that takes typed characters and Backspace only while
// the mouse pointer is over it.  A numeric box takes digits only.
class TextBox {
public:
    TextBox(float startX, float startY, float width, float height, int length, bool numberOnly);
    void draw();
    void addChar(char newChar);
    void deleteChar();
    void setText(const std::string& newText);
    std::string getString();
    int getInt();

private:
    Rectangle box;
    std::string text;
    int length;
    bool numberOnly;
};
