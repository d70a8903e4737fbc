#pragma once

// One real raylib window on a private 2560 x 1080 X server, shared by every
// test in this folder: pictures are drawn off screen and read back, and the
// pointer is moved and pressed through XTEST as an operator would.

#include <functional>
#include <string>
#include <vector>

#include "raylib.h"

namespace widgets {

const Color background{80, 80, 80, 255};

bool sameColor(Color a, Color b);
std::string describe(Color c);

// What a drawing leaves in a 1280 x 720 target, read back top row first.
class Picture {
public:
    static Picture of(const std::function<void()>& draw);
    Color at(int x, int y) const;
    // The first pixel where the two pictures differ, or "" when they agree.
    std::string firstDifference(const Picture& other) const;
    int countNot(Color c) const;

private:
    int width = 0;
    int height = 0;
    std::vector<Color> pixels;
};

// One frame as the program runs it: raylib polls its input, then the code
// under test samples it.
void runFrame(const std::function<void()>& eachFrame = {});
// Frames until the condition holds; false when it never does.
bool runFramesUntil(const std::function<bool()>& condition, const std::function<void()>& eachFrame = {});

// Moves the real pointer to a window position and runs frames until raylib
// reports it there.  Not (0, 0): GLFW takes a motion to the window's origin
// for one of its own cursor warps and drops it.
bool movePointer(int x, int y, const std::function<void()>& eachFrame = {});

// Resizes the window and runs frames until raylib reports the new size.
bool resizeWindow(int width, int height);

// A real mouse button pressed through XTEST, released at the latest when the
// hold ends, so one test never leaves a button down for the next.
class MouseButtonHold {
public:
    // button in X numbering: 1 left, 2 middle, 3 right.
    explicit MouseButtonHold(int button);
    ~MouseButtonHold();
    MouseButtonHold(const MouseButtonHold&) = delete;
    MouseButtonHold& operator=(const MouseButtonHold&) = delete;

    // Presses the button and runs frames until the first one that sees it down.
    bool press(const std::function<void()>& eachFrame = {});
    // Releases it and runs frames until raylib sees it up.
    bool release(const std::function<void()>& eachFrame = {});

private:
    int xButton;
    MouseButton raylibButton;
    bool down = false;
};

}  // namespace widgets
