// rewriteFile over kernel32's files.

#include "platform/fileRewrite.h"

#include <algorithm>
#include <cstddef>

#include "platform/windowsApi.h"

namespace {

// The name as the A functions would read it, in the ANSI code page.  From
// here on only the W functions are used: they take any script and, in the
// form "\\?\..." that a final path has, any length.
std::wstring wideName(const std::string& name)
{
    const int length = MultiByteToWideChar(CP_ACP, 0, name.data(), static_cast<int>(name.size()), nullptr, 0);
    if (length <= 0) return L"";
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, name.data(), static_cast<int>(name.size()), &wide[0], length);
    return wide;
}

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
// cannot be had, as on a volume that the mount manager does not know.
std::wstring finalPathOf(HANDLE file)
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetFinalPathNameByHandleW(file, &path[0], static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED);
        if (length > 0 && length < path.size()) {
            path.resize(length);
            return path;
        }
        // A buffer too small is answered with the size needed, its end
        // included.  Any other answer, such as the same size again, ends the
        // search.
        if (length <= path.size()) return L"";
        path.assign(length, L'\0');
    }
}

const DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Makes the new file beside path under a name that nothing has: the name
// gets a part of its own, and another one while the name is taken.
HANDLE createNewFileBeside(const std::wstring& path, std::wstring& newPath)
{
    const DWORD maxTries = 100;
    DWORD seed = GetCurrentProcessId() * 2654435761u ^ GetTickCount();
    for (DWORD attempt = 0; attempt < maxTries; ++attempt) {
        seed = seed * 1664525u + 1013904223u;
        newPath = path + L'.';
        for (int shift = 28; shift >= 0; shift -= 4) newPath += L"0123456789abcdef"[(seed >> shift) & 0xf];
        const HANDLE file =
            CreateFileW(newPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) return file;
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
    }
    return INVALID_HANDLE_VALUE;
}

// Runs attempt until it succeeds, fails for a reason other than another
// program's hold on the file, or about a second has passed.  A virus scanner,
// an indexer or a reader of the listing holds a file for milliseconds, so a
// hold is waited out after growing pauses.  A hold shows as a sharing
// violation, and where a file is to be replaced or deleted, also as access
// denied.
template <typename Attempt>
bool withPatience(Attempt attempt, bool accessDeniedIsAHold)
{
    const DWORD patienceMs = 1000;
    DWORD waitedMs = 0;
    for (DWORD pauseMs = 10;; pauseMs *= 2) {
        if (attempt()) return true;
        const DWORD error = GetLastError();
        const bool held = error == ERROR_SHARING_VIOLATION || (accessDeniedIsAHold && error == ERROR_ACCESS_DENIED);
        if (!held || waitedMs >= patienceMs) return false;
        pauseMs = std::min(pauseMs, patienceMs - waitedMs);
        Sleep(pauseMs);
        waitedMs += pauseMs;
    }
}

// Opens the file for writing without creating or truncating it, and for
// reading its size; a read-only file is refused at once.
HANDLE openExisting(const std::wstring& name)
{
    HANDLE file = INVALID_HANDLE_VALUE;
    withPatience(
        [&] {
            file = CreateFileW(name.c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES, shareAll, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
            return file != INVALID_HANDLE_VALUE;
        },
        false);
    return file;
}

void deleteNewFile(const std::wstring& newPath)
{
    withPatience([&] { return DeleteFileW(newPath.c_str()) != 0; }, true);
}

// Writes contents over the start of the open file and cuts it there.  Remove
// only ever shortens a file, so this needs no new space; longer contents (LF
// line ends that become CR LF) are refused before anything is written.
RewriteResult rewriteInPlace(HANDLE file, const std::string& contents)
{
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file, &size) || static_cast<unsigned long long>(size.QuadPart) < contents.size())
        return RewriteResult::cannotOpenForWriting;
    LARGE_INTEGER start;
    start.QuadPart = 0;
    const bool written = SetFilePointerEx(file, start, nullptr, FILE_BEGIN) && writeAll(file, contents) &&
                         SetEndOfFile(file) && FlushFileBuffers(file);
    return written ? RewriteResult::rewritten : RewriteResult::writeFailedInPlace;
}

}  // namespace

RewriteResult rewriteFile(const std::string& filename, const std::string& contents)
{
    const std::wstring name = wideName(filename);
    if (name.empty()) return RewriteResult::cannotOpenForWriting;

    // The handle follows links, so its final path is the file to rewrite and
    // a link stays a link.  Where that path cannot be had, the file is
    // rewritten through the handle itself, which keeps a link too.  Otherwise
    // it is closed at once, since a file still open is not replaced.
    const HANDLE existing = openExisting(name);
    if (existing == INVALID_HANDLE_VALUE) return RewriteResult::cannotOpenForWriting;
    const std::wstring path = finalPathOf(existing);
    if (path.empty()) {
        const RewriteResult result = rewriteInPlace(existing, contents);
        CloseHandle(existing);
        return result;
    }
    CloseHandle(existing);

    std::wstring newPath;
    const HANDLE newFile = createNewFileBeside(path, newPath);
    if (newFile == INVALID_HANDLE_VALUE) return RewriteResult::cannotOpenForWriting;
    const bool written = writeAll(newFile, contents) && FlushFileBuffers(newFile);
    if (!CloseHandle(newFile) || !written) {
        deleteNewFile(newPath);
        return RewriteResult::writeFailed;
    }
    const bool replaced = withPatience(
        [&] {
            return MoveFileExW(newPath.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
        },
        true);
    if (!replaced) {
        deleteNewFile(newPath);
        return RewriteResult::replaceFailed;
    }
    return RewriteResult::rewritten;
}
