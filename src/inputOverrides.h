#pragma once

// The virtual canvas that the scaled mouse coordinates refer to.
static const int virtualWidth = 1920;
static const int virtualHeight = 1080;

// The pointer in the coordinates of the virtual canvas, scaled uniformly to
// fit the screen and centred on it.
float GetScaledMouseX();
float GetScaledMouseY();
