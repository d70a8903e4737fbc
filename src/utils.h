#pragma once

#include <string>

#include "raylib.h"

// Draws a line from start, given its length and its angle in degrees: 0 points
// straight down the screen and the angle turns clockwise on screen.
void drawLineSLAW(Vector2 start, float length, float angle, float width, Color color);

// Program-file line functions.  Each call opens, reads or writes, and closes
// the whole file; nothing is kept between calls.

// The line lineFromEnd places before the last one (0 = the last line); ""
// when there is no such line or the file cannot be opened.
std::string readLine(const std::string& filename, int lineFromEnd);
// Appends line and a line end (CR LF), creating the file but not its folder.
void appendLine(const std::string& filename, const std::string& line);
// Rewrites the file without its last line.
void removeLastLine(const std::string& filename);
// The number of lines of the file; -1 when it cannot be opened.
int countLinesInFile(const std::string& filename);
