#include "inputOverrides.h"

// Placeholders until the functions land.
float GetScaledMouseX() { return 0; }
float GetScaledMouseY() { return 0; }
