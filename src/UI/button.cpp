#include "UI/button.h"

namespace {

const int captionFontSize = 26;
// The caption leaves this much free on either side of it.
const float captionMargin = 13.334f;
const float buttonHeight = 40.002f;
// The face sits this far inside the outline, leaving a black border.
const double faceInset = 3.3335;
const double captionInset = 6.667;

}  // namespace

Button::Button(Vector2 pos, const std::string& text, Color color)
    : pos(pos),
      size{captionMargin + static_cast<float>(MeasureText(text.c_str(), captionFontSize)), buttonHeight},
      text(text),
      color(color),
      state(false)
{
}

void Button::process()
{
    // The hit test takes the geometry as stored, not as drawn in whole pixels.
    const Rectangle bounds{pos.x, pos.y, size.x, size.y};
    state = CheckCollisionPointRec(GetMousePosition(), bounds) && IsMouseButtonPressed(MOUSE_BUTTON_LEFT);
}

void Button::draw()
{
    DrawRectangle(static_cast<int>(pos.x), static_cast<int>(pos.y), static_cast<int>(size.x),
                  static_cast<int>(size.y), BLACK);
    DrawRectangle(static_cast<int>(pos.x + faceInset), static_cast<int>(pos.y + faceInset),
                  static_cast<int>(size.x - 2 * faceInset), static_cast<int>(size.y - 2 * faceInset), color);
    DrawText(text.c_str(), static_cast<int>(pos.x + captionInset), static_cast<int>(pos.y + captionInset),
             captionFontSize, BLACK);
}

bool Button::isPressed() { return state; }
