#include <gtest/gtest.h>

#include "inputOverrides.h"
#include "widgetSession.h"

using namespace widgets;

namespace {

struct ScreenCase {
    int screenWidth;
    int screenHeight;
    int pointerX;
    int pointerY;
    float canvasX;
    float canvasY;
};

// Closer than the gap between the two fitting rules on a 1366 x 768 screen.
const float tolerance = 0.01f;

const ScreenCase screenCases[] = {
    // Exactly 16:9: fitted by width, no bars.
    {1280, 720, 640, 360, 960, 540},
    {1280, 720, 0, 719, 0, 1078.5f},
    {1280, 720, 1279, 719, 1918.5f, 1078.5f},
    // Wider: fitted by height, bars of 320 left and right.
    {2560, 1080, 320, 540, 0, 540},
    {2560, 1080, 2240, 0, 1920, 0},
    {2560, 1080, 100, 1079, -220, 1079},
    // Narrower: fitted by width, bars of 152 above and below.
    {1280, 1024, 640, 152, 960, 0},
    {1280, 1024, 1, 872, 1.5f, 1080},
    {1280, 1024, 1279, 1000, 1918.5f, 1272},
    // Barely wider than 16:9: already fitted by height, offset 1/3 on x.
    {1366, 768, 1365, 767, (1365 - 1.0f / 3) * 1080 / 768, 767.0f * 1080 / 768},
    {1366, 768, 0, 384, -(1.0f / 3) * 1080 / 768, 540},
};

}  // namespace

TEST(ScaledMouse, MapsThePointerOntoTheFittedCanvas)
{
    for (const ScreenCase& c : screenCases) {
        SCOPED_TRACE(std::to_string(c.screenWidth) + " x " + std::to_string(c.screenHeight) + " screen, pointer at " +
                     std::to_string(c.pointerX) + ", " + std::to_string(c.pointerY));
        ASSERT_TRUE(resizeWindow(c.screenWidth, c.screenHeight));
        ASSERT_TRUE(movePointer(c.pointerX, c.pointerY));
        EXPECT_NEAR(GetScaledMouseX(), c.canvasX, tolerance);
        EXPECT_NEAR(GetScaledMouseY(), c.canvasY, tolerance);
    }
    ASSERT_TRUE(resizeWindow(1280, 720));
}
