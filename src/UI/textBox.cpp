#include "UI/textBox.h"

#include <charconv>

namespace {

const Color faceColor{200, 200, 200, 255};
// The face sits this far inside the box, leaving a black border.
const double faceInset = 3.3335;
// The text keeps this distance below the top edge, whatever its size.
const double textTopInset = 5.00025;

bool pointerOver(Rectangle area) { return CheckCollisionPointRec(GetMousePosition(), area); }

}  // namespace

TextBox::TextBox(float startX, float startY, float width, float height, int length, bool numberOnly)
    : box{startX, startY, width, height}, text(), length(length), numberOnly(numberOnly)
{
}

void TextBox::draw()
{
    DrawRectangleRec(box, BLACK);
    // The text fills the face's height.
    const int faceHeight = static_cast<int>(box.height - 2 * faceInset);
    DrawRectangle(static_cast<int>(box.x + faceInset), static_cast<int>(box.y + faceInset),
                  static_cast<int>(box.width - 2 * faceInset), faceHeight, faceColor);
    const float halfTextWidth = static_cast<float>(MeasureText(text.c_str(), faceHeight) / 2);
    DrawText(text.c_str(), static_cast<int>(box.x + box.width / 2 - halfTextWidth),
             static_cast<int>(box.y + textTopInset), faceHeight, BLACK);
}

void TextBox::addChar(char newChar)
{
    if (!pointerOver(box)) return;
    if (static_cast<long long>(text.size()) >= length) return;
    // Codes 128 to 255 are negative as signed 8-bit values and, like 0, never pass.
    const bool accepted = numberOnly ? (newChar >= '0' && newChar <= '9') : static_cast<signed char>(newChar) > 0;
    if (accepted) text += newChar;
}

void TextBox::deleteChar()
{
    if (pointerOver(box) && !text.empty()) text.pop_back();
}

void TextBox::setText(const std::string& newText) { text = newText; }

std::string TextBox::getString() { return text; }

int TextBox::getInt()
{
    // The leading number, or 0 when there is none or it overflows: a stray text never stops the program.
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}
