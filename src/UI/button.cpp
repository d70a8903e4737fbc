#include "UI/button.h"

// Placeholder until the widget lands.
Button::Button(Vector2 pos, const std::string& text, Color color)
    : pos(pos), size{0, 0}, text(text), color(color), state(false) {}
void Button::process() {}
void Button::draw() {}
bool Button::isPressed() { return state; }
