#pragma once

#include <sstream>
#include <string>

#include "UI/button.h"
#include "UI/textBox.h"
#include "raylib.h"

// Program name entry, the Save, Load, Add, Remove and Play buttons, and a
// nine-line listing of the current program file.
class ProgramPanel {
public:
    bool isPlayPressed;
    std::string currentFilePath;

    ProgramPanel();
    void process(char a, int currentBaseInput, int currentShoulderInput, int currentElbowInput,
                 int currentGripperInput);
    void draw();

private:
    TextBox nameInput;
};
