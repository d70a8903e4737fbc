#include "panels/programPanel.h"

#include <climits>
#include <iomanip>
#include <iostream>

#include "panels/layout.h"
#include "utils.h"

namespace {

const Rectangle frame{906, 0, 433, 436};
constexpr float frameThickness = scaled(3);
constexpr int nameLength = 9;

constexpr int listingRows = 9;
constexpr int listingX = 1063;
constexpr int listingFontSize = 24;

#ifdef _WIN32
const char* const programFolder = "..\\Programs\\";
#else
const char* const programFolder = "../Programs/";
#endif

// The top of a listing row; row 0, the bottom one, shows the line offset
// places before the file's last line.
int listingRowY(int row) { return static_cast<int>(0.6667 * (36.0 * (listingRows - row) + 280)); }

// A name is used exactly as typed, but one with a path separator would
// reach outside the program folder.
bool isProgramName(const std::string& name) { return name.find_first_of("/\\") == std::string::npos; }

// One field of a program line: at least three digits, filled with '0'.
void writeField(std::stringstream& line, int value) { line << std::setfill('0') << std::setw(3) << value; }

}  // namespace

ProgramPanel::ProgramPanel()
    : isPlayPressed(false),
      currentFilePath(),
      nameInputRec(scaledRect(795, 22.75, 160, 30)),
      saveButtonPos(scaledPoint(885, 72)),
      loadButtonPos(scaledPoint(805, 72)),
      addButtonPos(scaledPoint(896.5, 105)),
      removeButtonPos(scaledPoint(805, 105)),
      playButtonPos(scaledPoint(720, 22.75)),
      nameInput(nameInputRec.x, nameInputRec.y, nameInputRec.width, nameInputRec.height, nameLength, false),
      saveButton(saveButtonPos, "Save", GRAY),
      loadButton(loadButtonPos, "Load", GRAY),
      addButton(addButtonPos, "Add", GRAY),
      removeButton(removeButtonPos, "Remove", GRAY),
      playButton(playButtonPos, "Play", GREEN),
      oss(),
      offset(0)
{
}

void ProgramPanel::process(char a, int currentBaseInput, int currentShoulderInput, int currentElbowInput,
                           int currentGripperInput)
{
    nameInput.addChar(a);
    if (IsKeyPressed(KEY_BACKSPACE)) nameInput.deleteChar();
    // Held at the limits of int rather than wrapping round.
    if (IsKeyPressed(KEY_UP) && offset < INT_MAX) ++offset;
    if (IsKeyPressed(KEY_DOWN) && offset > INT_MIN) --offset;

    saveButton.process();
    loadButton.process();
    addButton.process();
    removeButton.process();
    playButton.process();

    if (loadButton.isPressed()) {
        const std::string name = nameInput.getString();
        if (isProgramName(name)) currentFilePath = programFolder + name + ".txt";
        else std::cerr << "Error: A program name cannot contain / or \\." << std::endl;
    }
    if (addButton.isPressed()) {
        oss.str("");
        writeField(oss, currentBaseInput + 360);
        oss << " ";
        writeField(oss, currentShoulderInput);
        oss << " ";
        writeField(oss, currentElbowInput);
        oss << " ";
        writeField(oss, currentGripperInput);
        appendLine(currentFilePath, oss.str());
    }
    if (removeButton.isPressed()) removeLastLine(currentFilePath);
    if (saveButton.isPressed()) {
        currentFilePath = "";
        nameInput.setText("");
    }
    if (playButton.isPressed()) isPlayPressed = true;
}

void ProgramPanel::draw()
{
    DrawRectangleLinesEx(frame, frameThickness, BLACK);
    nameInput.draw();
    saveButton.draw();
    loadButton.draw();
    addButton.draw();
    removeButton.draw();
    playButton.draw();

    if (currentFilePath.empty()) return;
    for (int row = 0; row < listingRows; ++row) {
        // Rows past the largest int lie beyond the end of any file.
        const long long lineFromEnd = static_cast<long long>(offset) + row;
        if (lineFromEnd > INT_MAX) continue;
        const std::string line = readLine(currentFilePath, static_cast<int>(lineFromEnd));
        DrawText(line.c_str(), listingX, listingRowY(row), listingFontSize, BLACK);
    }
}
