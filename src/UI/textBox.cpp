#include "UI/textBox.h"

// Placeholder until the widget lands.
TextBox::TextBox(float startX, float startY, float width, float height, int length, bool numberOnly)
    : box{startX, startY, width, height}, length(length), numberOnly(numberOnly) {}
void TextBox::draw() {}
void TextBox::addChar(char) {}
void TextBox::deleteChar() {}
void TextBox::setText(const std::string& newText) { text = newText; }
std::string TextBox::getString() { return text; }
int TextBox::getInt() { return 0; }
