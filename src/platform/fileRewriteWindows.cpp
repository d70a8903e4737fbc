// rewriteFile over kernel32's files.

#include "platform/fileRewrite.h"

#include <algorithm>
#include <cstddef>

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

}  // namespace

RewriteResult rewriteFile(const std::string& filename, const std::string& contents)
{
    // Opened for writing without creating or truncating it: a read-only file
    // is not replaced either.  Closed at once, since a file still open is not
    // replaced.
    const DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    const HANDLE existing =
        CreateFileA(filename.c_str(), GENERIC_WRITE, shareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (existing == INVALID_HANDLE_VALUE) return RewriteResult::cannotOpenForWriting;
    CloseHandle(existing);

    const std::string newFilename = filename + ".tmp";
    const HANDLE newFile =
        CreateFileA(newFilename.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (newFile == INVALID_HANDLE_VALUE) return RewriteResult::cannotOpenForWriting;
    const bool written = writeAll(newFile, contents) && FlushFileBuffers(newFile);
    if (!CloseHandle(newFile) || !written) {
        DeleteFileA(newFilename.c_str());
        return RewriteResult::writeFailed;
    }
    if (!MoveFileExA(newFilename.c_str(), filename.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileA(newFilename.c_str());
        return RewriteResult::replaceFailed;
    }
    return RewriteResult::rewritten;
}
