#pragma once

// <windows.h> with only the kernel32 part the program needs.  Leaving out GDI
// and USER keeps their Rectangle, CloseWindow, ShowCursor and DrawText from
// clashing with raylib's.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef NOGDI
#define NOGDI
#endif
#ifndef NOUSER
#define NOUSER
#endif
#include <windows.h>
