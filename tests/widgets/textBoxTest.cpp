/*
 * Tests TextBox drawing, editing, character filtering, the typing length limit and integer
 * reading. Drawing cases compare the drawn box pixel by pixel with a picture built from the
 * expected outline, face and text placement. Editing cases first move the real pointer through the
 * widget session, because addChar and deleteChar change the text only while the pointer is over
 * the box. Each case builds a fresh box, so the pointer position is the only state carried between
 * cases.
 */
#include <gtest/gtest.h>

#include "UI/textBox.h"
#include "widgetSession.h"

using namespace widgets;

namespace {

// Colour expected inside the black outline.
const Color faceGrey{200, 200, 200, 255};

// Pairs a box given in fractional coordinates with the whole-pixel rectangles its outline and face
// should fill and the pixel where its text should start.
struct DrawnBox {
    const char* name;
    Rectangle box;
    const char* text;
    int fontSize;
    int measured;  // the text's width at that size in the default font
    Rectangle outlinePixels;
    Rectangle facePixels;
    Vector2 textPixel;
};

// In both cases the face starts 3 pixels right of and below the outline's corner: 103 = 100 + 3,
// 476 = 473 + 3, 203 = 200 + 3, 103 = 100 + 3.
const DrawnBox drawnBoxes[] = {
    // Numeric box: 60 wide at x = 100, its text 27 wide drawn from 100 + 30 - 13;
    // top edge 473.357, text from row 478.
    {"numeric box", {100, 473.357f, 60, 33.335f}, "112", 26, 27, {100, 473, 60, 34}, {103, 476, 53, 26}, {117, 478}},
    // Name box: 40.002 high draws at size 33; 200.25 + 60 - 31 gives column 229.
    {"name box", {200.25f, 100.25f, 120, 40.002f}, "a/b", 33, 62, {200, 100, 120, 40}, {203, 103, 113, 33}, {229, 105}},
};

// True when the pixel at (x, y) has exactly the given colour.
bool isAt(const Picture& picture, int x, int y, Color color) { return sameColor(picture.at(x, y), color); }

// A box whose edges fall on whole pixels, for the pointer tests.
TextBox nameBox() { return TextBox(100, 200, 60, 40, 9, false); }
// Digits-only box whose typing stops at 3 characters, as the length test shows.
TextBox numericBox() { return TextBox(100, 200, 60, 40, 3, true); }
// Inside both helper boxes, which span x 100 to 160 and y 200 to 240.
const int insideX = 130, insideY = 220;

}  // namespace

TEST(TextBoxDrawing, BorderFaceAndCentredText)
{
    for (const DrawnBox& c : drawnBoxes) {
        SCOPED_TRACE(c.name);
        // Guards the case data, because textPixel.x is computed from this width. For example, 100
        // + 30 - 27/2 rounded down gives 117.
        ASSERT_EQ(MeasureText(c.text, c.fontSize), c.measured);
        TextBox box(c.box.x, c.box.y, c.box.width, c.box.height, 9, false);
        box.setText(c.text);
        const Picture drawn = Picture::of([&] { box.draw(); });

        // Right and bottom are exclusive bounds.
        const int left = static_cast<int>(c.outlinePixels.x), top = static_cast<int>(c.outlinePixels.y);
        const int right = left + static_cast<int>(c.outlinePixels.width);
        const int bottom = top + static_cast<int>(c.outlinePixels.height);
        // The outline's first and last pixels are black, and the pixel just past each edge is
        // still background, so the outline covers exactly width by height pixels.
        EXPECT_TRUE(isAt(drawn, left, top, BLACK));
        EXPECT_TRUE(isAt(drawn, right - 1, bottom - 1, BLACK));
        EXPECT_TRUE(isAt(drawn, right, bottom - 1, background));
        EXPECT_TRUE(isAt(drawn, right - 1, bottom, background));
        const int faceLeft = static_cast<int>(c.facePixels.x), faceTop = static_cast<int>(c.facePixels.y);
        // The face begins with black directly left of it and directly above it.
        EXPECT_TRUE(isAt(drawn, faceLeft, faceTop, faceGrey));
        EXPECT_TRUE(isAt(drawn, faceLeft - 1, faceTop, BLACK));
        EXPECT_TRUE(isAt(drawn, faceLeft, faceTop - 1, BLACK));

        // Reference drawing made from the case's whole-pixel rectangles and text position.
        // firstDifference returns "" only when every pixel agrees.
        const Picture expected = Picture::of([&] {
            DrawRectangleRec(c.outlinePixels, BLACK);
            DrawRectangleRec(c.facePixels, faceGrey);
            DrawText(c.text, static_cast<int>(c.textPixel.x), static_cast<int>(c.textPixel.y), c.fontSize, BLACK);
        });
        EXPECT_EQ(drawn.firstDifference(expected), "");
    }
}

namespace {

// over says whether typing should reach the box at this pointer position.
struct PointerCase {
    const char* where;
    int x;
    int y;
    bool over;
};

// The box spans x 100 to 160 and y 200 to 240.
const PointerCase pointerCases[] = {
    {"top-left corner", 100, 200, true},
    {"last column and row", 159, 239, true},
    {"left of it", 99, 220, false},
    {"above it", 130, 199, false},
    {"on the right edge", 160, 220, false},
    {"on the bottom edge", 130, 240, false},
};

}  // namespace

// The right and bottom edges (160, 240) count as outside, so those cases must leave the text
// alone.
TEST(TextBoxPointer, TypingAndBackspaceReachOnlyTheBoxUnderThePointer)
{
    for (const PointerCase& c : pointerCases) {
        SCOPED_TRACE(c.where);
        TextBox box = nameBox();
        box.setText("xy");
        // Asserted because, if the pointer never arrives, the edit results say nothing.
        ASSERT_TRUE(movePointer(c.x, c.y));
        box.addChar('a');
        EXPECT_EQ(box.getString(), c.over ? "xya" : "xy");
        // From "xya", two deletes leave "x", so each delete removes one character from the end.
        box.deleteChar();
        box.deleteChar();
        EXPECT_EQ(box.getString(), c.over ? "x" : "xy");
    }
}

namespace {

struct TypedChar {
    bool numberOnly;
    char typed;
    bool taken;
};

// The numeric box takes '0' to '9' and refuses their neighbours '/' and ':'. The name box takes
// every sampled code from 1 to 127 and refuses 0, 128 and 255.
const TypedChar typedChars[] = {
    {true, '0', true},   {true, '9', true},   {true, '/', false},  {true, ':', false},
    {true, 'a', false},  {true, ' ', false},  {true, '+', false},  {true, '-', false},
    {true, '.', false},  {true, '\0', false}, {false, ' ', true},  {false, '\\', true},
    {false, '/', true},  {false, '!', true},  {false, '7', true},  {false, '\x01', true},
    {false, '\x7f', true}, {false, '\0', false}, {false, '\x80', false}, {false, '\xff', false},
};

}  // namespace

TEST(TextBoxPointer, WhichCharactersEachKindTakes)
{
    ASSERT_TRUE(movePointer(insideX, insideY));
    for (const TypedChar& c : typedChars) {
        SCOPED_TRACE(std::string(c.numberOnly ? "numeric box, code " : "name box, code ") +
                     std::to_string(static_cast<unsigned char>(c.typed)));
        TextBox box = c.numberOnly ? numericBox() : nameBox();
        box.addChar(c.typed);
        EXPECT_EQ(box.getString(), c.taken ? std::string(1, c.typed) : "");
    }
}

TEST(TextBoxPointer, TypingStopsAtTheLengthButSetTextDoesNot)
{
    ASSERT_TRUE(movePointer(insideX, insideY));
    TextBox box = numericBox();
    // The fourth digit is refused at the limit of 3.
    for (char typed : {'1', '2', '3', '4'}) box.addChar(typed);
    EXPECT_EQ(box.getString(), "123");
    box.deleteChar();
    box.addChar('9');
    EXPECT_EQ(box.getString(), "129");

    // setText is not limited. Afterwards, typing stays refused until deletes bring the text below
    // 3 characters: "12345" becomes "123" after two deletes, which is still full, and "12" after a
    // third, which then takes '6'.
    box.setText("12345");
    box.addChar('6');
    EXPECT_EQ(box.getString(), "12345");
    box.deleteChar();
    box.deleteChar();
    box.addChar('6');
    EXPECT_EQ(box.getString(), "123") << "still at the limit";
    box.deleteChar();
    box.addChar('6');
    EXPECT_EQ(box.getString(), "126");

    box.setText("");
    // Deleting from an empty text leaves it empty.
    box.deleteChar();
    EXPECT_EQ(box.getString(), "");
}

TEST(TextBoxPointer, SetTextWorksAnywhereAndUnchecked)
{
    // Outside the box, and the text given to setText is neither digits nor 3 characters or fewer.
    ASSERT_TRUE(movePointer(700, 500));
    TextBox box = numericBox();
    box.setText("ab.-7");
    EXPECT_EQ(box.getString(), "ab.-7");
}

namespace {

struct ReadCase {
    const char* text;
    int value;
};

// Leading digits are read up to the first non-digit. A leading space reads as 0, and values above
// the int maximum read as 0.
const ReadCase readCases[] = {
    {"", 0}, {"007", 7}, {"999", 999}, {"160", 160},
    // Texts no numeric box holds still read without fault.
    {"12ab", 12}, {"abc", 0}, {" 5", 0}, {"2147483647", 2147483647}, {"2147483648", 0}, {"99999999999", 0},
};

}  // namespace

TEST(TextBoxValue, ReadsAsAnInteger)
{
    for (const ReadCase& c : readCases) {
        TextBox box = numericBox();
        // setText is used because typing could not get past 3 characters.
        box.setText(c.text);
        EXPECT_EQ(box.getInt(), c.value) << "text \"" << c.text << "\"";
    }
}
