// holdFileOpen PATH MILLISECONDS: holds a file open for reading for a while,
// sharing reading and writing but not deletion, as the C runtime's streams
// open files and as virus scanners, indexers and backup tools do.  Prints
// "held" once the file is open and "released" once it is closed again.

#include <cstdio>
#include <cstdlib>

#include "platform/windowsApi.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: holdFileOpen PATH MILLISECONDS\n");
        return 2;
    }
    const HANDLE file = CreateFileA(argv[1], GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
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
