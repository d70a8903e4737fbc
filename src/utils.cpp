#include "utils.h"

#include <fstream>
#include <iostream>

#include "programFile.h"
#include "raymath.h"

void drawLineSLAW(Vector2 start, float length, float angle, float width, Color color)
{
    // Straight down the screen, turned clockwise on screen by the angle.
    const Vector2 down{0.0f, 1.0f};
    const Vector2 end = Vector2Add(start, Vector2Scale(Vector2Rotate(down, angle * DEG2RAD), length));
    DrawLineEx(start, end, width, color);
}

// The program-file line functions open every file in binary mode and handle
// line ends themselves (programFile.h), so each platform reads and writes the
// same bytes.

std::string readLine(const std::string& filename, int lineFromEnd)
{
    std::ifstream file(filename, std::ios::binary);
    if (!file.is_open()) {
        std::cerr << "Error opening file for reading.\n";
        return "";
    }
    return lineAtFromEnd(file, lineFromEnd);
}

void appendLine(const std::string& filename, const std::string& line)
{
    std::ofstream file(filename, std::ios::binary | std::ios::app);
    if (!file.is_open()) {
        std::cerr << "Error opening file for appending.\n";
        return;
    }
    file << line << lineEnd;
    file.close();
    if (file.fail()) std::cerr << "Error appending to file; the line may be missing or incomplete." << std::endl;
}

void removeLastLine(const std::string& filename)
{
    std::ifstream file(filename, std::ios::binary);
    if (!file.is_open()) {
        std::cerr << "Error opening file for reading." << std::endl;
        return;
    }
    const std::string keptLines = allButLastLine(file);
    // Closed before the rewrite: Windows does not replace a file still open.
    file.close();
    replaceFile(filename, keptLines);
}

int countLinesInFile(const std::string& filename)
{
    std::ifstream file(filename, std::ios::binary);
    if (!file.is_open()) {
        std::cerr << "Error opening file for reading." << std::endl;
        return -1;
    }
    return countLines(file);
}
