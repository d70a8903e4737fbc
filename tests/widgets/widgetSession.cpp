/*
 * Shared harness for the widget tests: one raylib window on a virtual X display, off-screen
 * Pictures, and pointer and button control through harness::Operator. main must start the display
 * and set DISPLAY before InitWindow, then move the window to the origin before any test runs. Each
 * input helper acts on the display, then runs frames until raylib reports the change or the
 * time-out passes. displayName is set once in main and read by movePointer and MouseButtonHold.
 */
#include "widgetSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>

#include "harness.h"

namespace widgets {

namespace {

// Same size as the window main opens.
const int pictureWidth = 1280;
const int pictureHeight = 720;
// Generous: a software-rendered frame on a busy two-core machine.
const int frameTimeoutMs = 5000;

std::string displayName;

// Passes the text to the operator unchanged, on the display main started.
void runXdotool(const std::string& arguments) { harness::Operator(displayName).run(arguments); }

}  // namespace

// Alpha is compared too, so the transparent black that at() returns off the picture never equals
// an opaque colour.
bool sameColor(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

std::string describe(Color c)
{
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

// Draws into a render texture cleared to the background, then reads it back. EndTextureMode must
// come before the read, and every loaded resource is unloaded before returning.
Picture Picture::of(const std::function<void()>& draw)
{
    RenderTexture2D target = LoadRenderTexture(pictureWidth, pictureHeight);
    BeginTextureMode(target);
    ClearBackground(background);
    draw();
    EndTextureMode();
    Image image = LoadImageFromTexture(target.texture);
    // Render textures come back bottom row first.
    ImageFlipVertical(&image);
    Color* colors = LoadImageColors(image);
    Picture picture;
    picture.width = image.width;
    picture.height = image.height;
    // Row-major order: the pixel at (x, y) is index y * width + x.
    picture.pixels.assign(colors, colors + image.width * image.height);
    UnloadImageColors(colors);
    UnloadImage(image);
    UnloadRenderTexture(target);
    return picture;
}

Color Picture::at(int x, int y) const
{
    // Coordinates off the picture give transparent black instead of indexing outside pixels.
    if (x < 0 || y < 0 || x >= width || y >= height) return Color{0, 0, 0, 0};
    return pixels[static_cast<size_t>(y) * width + x];
}

std::string Picture::firstDifference(const Picture& other) const
{
    // Scans row by row, so the difference reported is the topmost, then leftmost.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!sameColor(at(x, y), other.at(x, y))) {
                return "at (" + std::to_string(x) + ", " + std::to_string(y) + "): " + describe(at(x, y)) +
                       " where " + describe(other.at(x, y)) + " was expected";
            }
        }
    }
    return "";
}

int Picture::countNot(Color c) const
{
    int count = 0;
    for (const Color& pixel : pixels) count += sameColor(pixel, c) ? 0 : 1;
    return count;
}

// Only polls input. An empty eachFrame is skipped.
void runFrame(const std::function<void()>& eachFrame)
{
    PollInputEvents();
    if (eachFrame) eachFrame();
}

// The condition is checked after every frame, at least once even when the time-out has already
// passed. The loop gives up once more than 5000 ms have passed since the start, sleeping 2 ms
// between frames.
bool runFramesUntil(const std::function<bool()>& condition, const std::function<void()>& eachFrame)
{
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        runFrame(eachFrame);
        if (condition()) return true;
        if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(frameTimeoutMs)) return false;
        harness::sleepMs(2);
    }
}

bool movePointer(int x, int y, const std::function<void()>& eachFrame)
{
    // The window sits at the screen's origin, so window and screen pixels agree.
    harness::Operator(displayName).moveTo(x, y);
    // Succeeds only when raylib's position equals the integer target exactly.
    return runFramesUntil(
        [x, y] {
            const Vector2 pointer = GetMousePosition();
            return pointer.x == static_cast<float>(x) && pointer.y == static_cast<float>(y);
        },
        eachFrame);
}

bool resizeWindow(int width, int height)
{
    SetWindowSize(width, height);
    return runFramesUntil([width, height] { return GetScreenWidth() == width && GetScreenHeight() == height; });
}

// X buttons 1 and 2 map to left and middle; any other value maps to right.
MouseButtonHold::MouseButtonHold(int button)
    : xButton(button),
      raylibButton(button == 1 ? MOUSE_BUTTON_LEFT : button == 2 ? MOUSE_BUTTON_MIDDLE : MOUSE_BUTTON_RIGHT)
{
}

MouseButtonHold::~MouseButtonHold()
{
    // Releases a button still held so the next test starts with it up. The release result is not
    // checked.
    if (down) release();
}

bool MouseButtonHold::press(const std::function<void()>& eachFrame)
{
    // Set before the press is sent, so the destructor releases the button even if the wait times
    // out.
    down = true;
    runXdotool("mousedown " + std::to_string(xButton));
    return runFramesUntil([this] { return IsMouseButtonDown(raylibButton); }, eachFrame);
}

bool MouseButtonHold::release(const std::function<void()>& eachFrame)
{
    down = false;
    runXdotool("mouseup " + std::to_string(xButton));
    return runFramesUntil([this] { return IsMouseButtonUp(raylibButton); }, eachFrame);
}

}  // namespace widgets

// Order matters: start the display, point DISPLAY at it, open the window, move it to the origin,
// then run every test.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Wide enough for every screen shape the scaled pointer is tried on.
    harness::VirtualDisplay display(2560, 1080);
    if (!display.running()) {
        std::cerr << "Xvfb did not start\n";
        return 1;
    }
    widgets::displayName = display.name();
    // Set before InitWindow so the window opens on the virtual display with software GL.
    setenv("DISPLAY", display.name().c_str(), 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);

    SetTraceLogLevel(LOG_WARNING);
    InitWindow(1280, 720, "Widgets under test");
    if (!IsWindowReady()) {
        std::cerr << "the test window did not open\n";
        return 1;
    }
    // raylib centres the window on the screen; the tests address it from the origin.
    SetWindowPosition(0, 0);
    // Waits until raylib reports the window at the origin, because the pointer helpers treat
    // window and screen pixels as the same.
    if (!widgets::runFramesUntil([] {
            const Vector2 position = GetWindowPosition();
            return position.x == 0 && position.y == 0;
        })) {
        std::cerr << "the test window did not move to the origin\n";
        return 1;
    }
    const int result = RUN_ALL_TESTS();
    CloseWindow();
    return result;
}
