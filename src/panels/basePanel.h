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
    TextBox baseInput;
};
