/*
 * Checks Button's drawing and pressing with a real raylib window under the widget session. Drawing
 * is compared pixel by pixel with the same rectangles and text drawn directly, at a whole corner
 * and at a fractional one whose coordinates are each truncated. Pressing is driven through the
 * session's pointer and button helpers, with process() run in every frame. Hit testing follows the
 * stored float rectangle, so it can differ from the drawn pixels by a column.
 */
#include <gtest/gtest.h>

#include "UI/button.h"
#include "widgetSession.h"

using namespace widgets;

namespace {

// A caption that the default font measures 50 pixels wide at the caption
// size, so the button is 63.334 wide.
const char* const caption = "Grip";
const int captionSize = 26;

// The pixel rectangles and the caption position that a button at pos is expected to draw once
// every coordinate is cut to whole pixels.
struct DrawnButton {
    const char* name;
    Vector2 pos;
    Color face;
    Rectangle outlinePixels;
    Rectangle facePixels;
    Vector2 captionPixel;
};

const DrawnButton drawnButtons[] = {
    {"whole corner", {100, 20}, GRAY, {100, 20, 63, 40}, {103, 23, 56, 33}, {106, 26}},
    // Every value is cut on its own: 136.67 -> 136, 63.33 -> 63, 66.67 -> 66.
    {"fractional corner", {133.34f, 59.998f}, GREEN, {133, 59, 63, 40}, {136, 63, 56, 33}, {140, 66}},
};

void expectFilled(const Picture& picture, Rectangle r, Color color)
{
    // Only the four corner pixels are checked, since the full comparison follows: {100, 20, 63,
    // 40} gives (100, 20), (162, 20), (100, 59) and (162, 59).
    const int left = static_cast<int>(r.x), top = static_cast<int>(r.y);
    const int right = left + static_cast<int>(r.width) - 1, bottom = top + static_cast<int>(r.height) - 1;
    for (const auto& corner : {std::make_pair(left, top), std::make_pair(right, top), std::make_pair(left, bottom),
                               std::make_pair(right, bottom)}) {
        EXPECT_TRUE(sameColor(picture.at(corner.first, corner.second), color))
            << "(" << corner.first << ", " << corner.second << ") is " << describe(picture.at(corner.first, corner.second));
    }
}

// Each frame the button samples the mouse, as its panel has it do.
std::function<void()> processing(Button& button)
{
    // The button is captured by reference, so it must outlive the returned function, as it does in
    // each test here.
    return [&button] { button.process(); };
}

}  // namespace

TEST(ButtonDrawing, OutlineFaceAndCaptionLandOnTheCutPixels)
{
    // Every expected rectangle was derived from this 50-pixel width.
    ASSERT_EQ(MeasureText(caption, captionSize), 50);
    for (const DrawnButton& c : drawnButtons) {
        SCOPED_TRACE(c.name);
        Button button(c.pos, caption, c.face);
        const Picture drawn = Picture::of([&] { button.draw(); });

        expectFilled(drawn, c.outlinePixels, BLACK);
        expectFilled(drawn, c.facePixels, c.face);
        // Just past the outline on the right and at the bottom: untouched.
        const int right = static_cast<int>(c.outlinePixels.x + c.outlinePixels.width);
        const int bottom = static_cast<int>(c.outlinePixels.y + c.outlinePixels.height);
        EXPECT_TRUE(sameColor(drawn.at(right, bottom - 1), background));
        EXPECT_TRUE(sameColor(drawn.at(right - 1, bottom), background));

        const Picture expected = Picture::of([&] {
            DrawRectangleRec(c.outlinePixels, BLACK);
            DrawRectangleRec(c.facePixels, c.face);
            DrawText(caption, static_cast<int>(c.captionPixel.x), static_cast<int>(c.captionPixel.y), captionSize, BLACK);
        });
        // An empty answer means no pixel differs, caption included.
        EXPECT_EQ(drawn.firstDifference(expected), "");
    }
}

TEST(ButtonPress, OnlyTheFrameInWhichTheLeftButtonGoesDownCounts)
{
    Button button({100, 20}, caption, GRAY);
    EXPECT_FALSE(button.isPressed());
    ASSERT_TRUE(movePointer(130, 40, processing(button)));
    EXPECT_FALSE(button.isPressed());

    MouseButtonHold left(1);
    ASSERT_TRUE(left.press(processing(button)));
    EXPECT_TRUE(button.isPressed());
    EXPECT_TRUE(button.isPressed()) << "asking again in the same frame";

    // The button is still down in this frame, so false here means isPressed reports only the frame
    // of the transition.
    runFrame(processing(button));
    ASSERT_TRUE(IsMouseButtonDown(MOUSE_BUTTON_LEFT));
    EXPECT_FALSE(button.isPressed()) << "still held in the next frame";

    ASSERT_TRUE(left.release(processing(button)));
    EXPECT_FALSE(button.isPressed());
}

TEST(ButtonPress, SlidingOntoItWithTheButtonHeldNeverPresses)
{
    Button button({100, 20}, caption, GRAY);
    ASSERT_TRUE(movePointer(300, 300, processing(button)));
    MouseButtonHold left(1);
    ASSERT_TRUE(left.press(processing(button)));

    bool everPressed = false;
    const auto watch = [&] {
        button.process();
        everPressed = everPressed || button.isPressed();
    };
    // The pointer arrives with the button already down; five more frames show that no press turns
    // up later.
    ASSERT_TRUE(movePointer(130, 40, watch));
    for (int frame = 0; frame < 5; ++frame) runFrame(watch);
    EXPECT_FALSE(everPressed);
}

TEST(ButtonPress, RightAndMiddleButtonsNeverPress)
{
    Button button({100, 20}, caption, GRAY);
    ASSERT_TRUE(movePointer(130, 40, processing(button)));
    // X numbers its buttons 1 left, 2 middle, 3 right.
    for (int xButton : {3, 2}) {
        SCOPED_TRACE("X button " + std::to_string(xButton));
        MouseButtonHold hold(xButton);
        ASSERT_TRUE(hold.press(processing(button)));
        EXPECT_FALSE(button.isPressed());
        ASSERT_TRUE(hold.release(processing(button)));
        EXPECT_FALSE(button.isPressed());
    }
}

namespace {

// Where the pointer rests, and whether a left press there must count.
struct HitCase {
    const char* name;
    Vector2 pos;
    int pointerX;
    int pointerY;
    bool hits;
};

// 136.666 + 63.334 and 59.998 + 40.002 are exactly 200 and 100 as floats, so
// the right and bottom edges fall on whole pixels.
const HitCase hitCases[] = {
    {"top-left corner", {300, 400}, 300, 400, true},
    {"left of the left edge", {300, 400}, 299, 420, false},
    {"above the top edge", {300, 400}, 320, 399, false},
    {"last column", {136.666f, 59.998f}, 199, 80, true},
    {"on the right edge", {136.666f, 59.998f}, 200, 80, false},
    {"last row", {136.666f, 59.998f}, 160, 99, true},
    {"on the bottom edge", {136.666f, 59.998f}, 160, 100, false},
    // Drawn from column 133, but the stored corner 133.34 lies right of it.
    {"first drawn column", {133.34f, 59.998f}, 133, 80, false},
    {"first column past the stored corner", {133.34f, 59.998f}, 134, 80, true},
    // The stored right edge is 196.674 though the outline ends at 195.
    {"past the drawn outline", {133.34f, 59.998f}, 196, 80, true},
};

}  // namespace

// Taken together, the cases require half-open edges: x hits when pos.x <= x < pos.x + width, and
// likewise for y.
TEST(ButtonPress, HitTestTakesTheStoredGeometry)
{
    for (const HitCase& c : hitCases) {
        SCOPED_TRACE(c.name);
        Button button(c.pos, caption, GRAY);
        ASSERT_TRUE(movePointer(c.pointerX, c.pointerY, processing(button)));
        MouseButtonHold left(1);
        ASSERT_TRUE(left.press(processing(button)));
        EXPECT_EQ(button.isPressed(), c.hits);
        // Releasing before the next case lets that case start with no button held.
        ASSERT_TRUE(left.release(processing(button)));
    }
}
