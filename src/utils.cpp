#include "utils.h"

// Placeholders until the functions land.
void drawLineSLAW(Vector2, float, float, float, Color) {}
std::string readLine(const std::string&, int) { return ""; }
void appendLine(const std::string&, const std::string&) {}
void removeLastLine(const std::string&) {}
int countLinesInFile(const std::string&) { return -1; }
