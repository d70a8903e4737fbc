/*
 * Checks that drawLineSLAW paints a red band from a fixed start point for the absolute length in
 * the direction the angle gives, and paints nothing when the length or width is zero or the width
 * is negative. Each case is drawn into an off-screen Picture, and pixels are sampled inside,
 * behind, past and beside the expected segment.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "utils.h"
#include "widgetSession.h"

using namespace widgets;

namespace {

const Vector2 start{640, 360};
const float lineWidth = 6;

struct LineCase {
    float angle;
    float length;
    Vector2 direction;  // unit vector from start towards the end
};

const float diagonal = std::sqrt(0.5f);

// 0 points down the screen and the angle turns clockwise on screen.
const LineCase lineCases[] = {
    {0, 40, {0, 1}},     {90, 40, {-1, 0}},   {180, 40, {0, -1}},  {270, 40, {1, 0}},
    {-90, 40, {1, 0}},   {360, 40, {0, 1}},   {-360, 40, {0, 1}},  {45, 40, {-diagonal, diagonal}},
    // A negative length points the other way.
    {0, -40, {0, -1}},   {90, -40, {1, 0}},
};

// Point at the given distance from start. For example, direction {0, 1} and distance 20 give (640,
// 380).
Vector2 along(Vector2 direction, float distance)
{
    return {start.x + direction.x * distance, start.y + direction.y * distance};
}

bool paintedAt(const Picture& picture, Vector2 point)
{
    // Floor picks the pixel that contains the point. Points off the picture read as transparent
    // black, which never matches RED.
    return sameColor(picture.at(static_cast<int>(std::floor(point.x)), static_cast<int>(std::floor(point.y))), RED);
}

}  // namespace

TEST(AngledLine, RunsFromStartByLengthInTheAngledDirection)
{
    for (const LineCase& c : lineCases) {
        SCOPED_TRACE("angle " + std::to_string(c.angle) + ", length " + std::to_string(c.length));
        const Picture drawn = Picture::of([&] { drawLineSLAW(start, c.length, c.angle, lineWidth, RED); });
        const float reach = std::fabs(c.length);
        // The samples sit 1 pixel inside each end, plus one in the middle.
        for (float distance : {1.0f, reach / 2, reach - 1}) {
            EXPECT_TRUE(paintedAt(drawn, along(c.direction, distance))) << "at distance " << distance;
        }
        // Four pixels before the start and four past the end must stay unpainted.
        EXPECT_FALSE(paintedAt(drawn, along(c.direction, -4))) << "behind the start";
        EXPECT_FALSE(paintedAt(drawn, along(c.direction, reach + 4))) << "past the end";
        const Vector2 middle = along(c.direction, reach / 2);
        // The direction turned by 90 degrees and scaled to half the width plus 3. For {0, 1} this
        // gives (-6, 0), so the probes land 3 pixels outside each edge.
        const Vector2 side{-c.direction.y * (lineWidth / 2 + 3), c.direction.x * (lineWidth / 2 + 3)};
        EXPECT_FALSE(paintedAt(drawn, {middle.x + side.x, middle.y + side.y})) << "beside it";
        EXPECT_FALSE(paintedAt(drawn, {middle.x - side.x, middle.y - side.y})) << "beside it";
    }
}

TEST(AngledLine, NothingWithoutLengthOrWidth)
{
    const Picture drawn = Picture::of([] {
        drawLineSLAW(start, 0, 45, lineWidth, RED);
        drawLineSLAW(start, 40, 45, 0, RED);
        drawLineSLAW(start, 40, 45, -3, RED);
    });
    // Every pixel must still be the background after all three calls.
    EXPECT_EQ(drawn.countNot(background), 0);
}
