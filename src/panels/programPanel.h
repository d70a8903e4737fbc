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
    // Set by Play; the frame loop clears it when it starts playback.
    bool isPlayPressed;
    // The current program file; "" while no program is loaded.
    std::string currentFilePath;

    ProgramPanel();
    // a is the frame's typed character (0 for none); the four values are the
    // typed pose, the base without the 360 a program line adds.
    void process(char a, int currentBaseInput, int currentShoulderInput, int currentElbowInput,
                 int currentGripperInput);
    void draw();

private:
    Rectangle nameInputRec;
    Vector2 saveButtonPos;
    Vector2 loadButtonPos;
    Vector2 addButtonPos;
    Vector2 removeButtonPos;
    Vector2 playButtonPos;
    TextBox nameInput;
    Button saveButton;
    Button loadButton;
    Button addButton;
    Button removeButton;
    Button playButton;
    // Formats the line that Add appends.
    std::stringstream oss;
    // How many lines before the file's last line the bottom row shows; Up and
    // Down move it without bound.
    int offset;
};
