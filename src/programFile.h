#pragma once

// The byte work behind the program-file line functions of utils.h.  Files are
// opened in binary mode so that every platform sees the same bytes: an LF ends
// a line, a CR right before it belongs to the line end, text after the final
// line end is a last line too, and every line written ends with CR LF.

#include <istream>
#include <string>

// The line end written after every line.
inline constexpr char lineEnd[] = "\r\n";

// The number of lines from the stream's position to its end.
int countLines(std::istream& file);

// The line lineFromEnd places before the last one (0 = the last line); ""
// when there is no such line.  The file is searched backwards from its end,
// so the last lines are found without reading all of it.
std::string lineAtFromEnd(std::istream& file, int lineFromEnd);

// Every line but the last, each followed by CR LF.
std::string allButLastLine(std::istream& file);

// Rewrites the file with contents (platform/fileRewrite.h), so that any
// failure leaves the old file whole.  A failure is reported with one line on
// std::cerr.
void replaceFile(const std::string& filename, const std::string& contents);
