#pragma once

#include "raylib.h"

// The panels are laid out in design units and enlarged by one factor.  The
// product is formed in double precision and only then rounded to a float, so
// each stored value is the float nearest the exact product.
constexpr double layoutScale = 1.3334;

constexpr float scaled(double designValue) { return static_cast<float>(designValue * layoutScale); }

constexpr Vector2 scaledPoint(double designX, double designY) { return {scaled(designX), scaled(designY)}; }

constexpr Rectangle scaledRect(double designX, double designY, double designWidth, double designHeight)
{
    return {scaled(designX), scaled(designY), scaled(designWidth), scaled(designHeight)};
}

// The three-digit entry box of an axis panel: room for "888" at the size its
// text is drawn (26) plus a margin, and a fixed height.
inline Vector2 numericBoxSize()
{
    return {static_cast<float>(10 * layoutScale + MeasureText("888", 26)), scaled(25)};
}
