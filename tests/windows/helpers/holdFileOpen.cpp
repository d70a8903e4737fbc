// holdFileOpen PATH MILLISECONDS [SHARING]: holds a file open for reading for
// a while.  SHARING "rw" (the default) shares reading and writing but not
// deletion, as the C runtime's streams open files and as virus scanners,
// indexers and backup tools do; "r" shares only reading, as many readers
// open a file.  Prints "held" once the file is open and "released" once it is
// closed again.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/windowsApi.h"

int main(int argc, char** argv)
{
    const char* sharing = argc == 4 ? argv[3] : "rw";
    const bool known = std::strcmp(sharing, "rw") == 0 || std::strcmp(sharing, "r") == 0;
    if ((argc != 3 && argc != 4) || !known) {
        std::fprintf(stderr, "usage: holdFileOpen PATH MILLISECONDS [rw|r]\n");
        return 2;
    }
    const DWORD shareMode = std::strcmp(sharing, "r") == 0 ? FILE_SHARE_READ : FILE_SHARE_READ | FILE_SHARE_WRITE;
    const HANDLE file =
        CreateFileA(argv[1], GENERIC_READ, shareMode, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "cannot open %s (error %lu)\n", argv[1], GetLastError());
        return 1;
    }
    std::printf("held\n");
    std::fflush(stdout);
    Sleep(static_cast<DWORD>(std::strtoul(argv[2], nullptr, 10)));
    CloseHandle(file);
    std::printf("released\n");
    std::fflush(stdout);
    return 0;
}
