// rewriteFile over kernel32's files.

#include "platform/fileRewrite.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/windowsApi.h"

namespace {

bool writeAll(HANDLE file, const std::string& bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        DWORD n = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, MAXDWORD));
        if (!WriteFile(file, bytes.data() + written, chunk, &n, nullptr) || n == 0) return false;
        written += n;
    }
    return true;
}

// The path of the file a handle has open, every link followed; "" when it
// cannot be had.
std::string finalPathOf(HANDLE file)
{
    std::string path(MAX_PATH, '\0');
    for (;;) {
        const DWORD length =
            GetFinalPathNameByHandleA(file, &path[0], static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED);
        if (length == 0) return "";
        // A buffer too small is answered with the size needed, its end included.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.assign(length, '\0');
    }
}

const DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Removes whatever a failed run left at newPath; false when it must stay.
// Windows deletes a link itself, not its target.  Wine, though, follows a
// Unix link even when asked not to, and deleting the name would delete the
// file it points to: only what the name itself holds is deleted.
bool removeLeftover(const std::string& newPath)
{
    const HANDLE leftover = CreateFileA(newPath.c_str(), 0, shareAll, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    // Nothing there, or nothing that opens: making the new file will tell.
    if (leftover == INVALID_HANDLE_VALUE) return true;
    const std::string leftoverPath = finalPathOf(leftover);
    CloseHandle(leftover);
    if (_stricmp(leftoverPath.c_str(), newPath.c_str()) != 0) return false;
    DeleteFileA(newPath.c_str());
    return true;
}

// Puts newPath in path's place.  A file that another program has open
// without sharing its deletion cannot be replaced until it is closed, which
// for a scanner or a reader of the listing is a matter of milliseconds: such
// refusals are tried again after growing pauses, for about a second in all.
bool replaceWithin(const std::string& newPath, const std::string& path)
{
    const DWORD patienceMs = 1000;
    DWORD waitedMs = 0;
    for (DWORD pauseMs = 10;; pauseMs *= 2) {
        if (MoveFileExA(newPath.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        const DWORD error = GetLastError();
        if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) || waitedMs >= patienceMs)
            return false;
        pauseMs = std::min(pauseMs, patienceMs - waitedMs);
        Sleep(pauseMs);
        waitedMs += pauseMs;
    }
}

}  // namespace

RewriteResult rewriteFile(const std::string& filename, const std::string& contents)
{
    // Opened for writing without creating or truncating it: a read-only file
    // is not replaced either.  The handle follows links, so its final path is
    // the file to rewrite and a link stays a link.  Closed at once, since a
    // file still open is not replaced.
    const HANDLE existing =
        CreateFileA(filename.c_str(), GENERIC_WRITE, shareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (existing == INVALID_HANDLE_VALUE) return RewriteResult::cannotOpenForWriting;
    const std::string path = finalPathOf(existing);
    CloseHandle(existing);
    if (path.empty()) return RewriteResult::cannotOpenForWriting;

    // Whatever a failed run left at the new file's name goes first; the new
    // file is then made afresh, so that nothing there is written through.
    const std::string newPath = path + ".tmp";
    if (!removeLeftover(newPath)) return RewriteResult::cannotOpenForWriting;
    const HANDLE newFile =
        CreateFileA(newPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (newFile == INVALID_HANDLE_VALUE) return RewriteResult::cannotOpenForWriting;
    const bool written = writeAll(newFile, contents) && FlushFileBuffers(newFile);
    if (!CloseHandle(newFile) || !written) {
        DeleteFileA(newPath.c_str());
        return RewriteResult::writeFailed;
    }
    if (!replaceWithin(newPath, path)) {
        DeleteFileA(newPath.c_str());
        return RewriteResult::replaceFailed;
    }
    return RewriteResult::rewritten;
}
