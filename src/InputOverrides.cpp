#include "inputOverrides.h"

#include "raylib.h"

namespace {

enum class Axis { x, y };

// 1920 / 1080 as the float nearest to 16/9.
const float targetAspect = static_cast<float>(virtualWidth) / virtualHeight;

// The pointer along one axis on the canvas, scaled uniformly to fit the
// screen and centred on it.
float scaledMouse(Axis axis)
{
    const float screenWidth = static_cast<float>(GetScreenWidth());
    const float screenHeight = static_cast<float>(GetScreenHeight());
    const Vector2 mouse = GetMousePosition();
    const float pointer = axis == Axis::x ? mouse.x : mouse.y;
    // A screen without area holds no canvas: pass the pointer through rather than divide by zero.
    if (screenWidth <= 0 || screenHeight <= 0) return pointer;

    // A screen wider than the canvas fits it by height, any other by width.
    const float scale = screenWidth / screenHeight > targetAspect ? screenHeight / virtualHeight
                                                                  : screenWidth / virtualWidth;
    const float screenExtent = axis == Axis::x ? screenWidth : screenHeight;
    const float canvasExtent = static_cast<float>(axis == Axis::x ? virtualWidth : virtualHeight);
    const float offset = (screenExtent - scale * canvasExtent) / 2;
    return (pointer - offset) / scale;
}

}  // namespace

float GetScaledMouseX() { return scaledMouse(Axis::x); }
float GetScaledMouseY() { return scaledMouse(Axis::y); }
