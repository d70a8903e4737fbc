// rewriteFile over POSIX files.

#include "platform/fileRewrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// An open file descriptor, closed at the end of its scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd(fd) {}
    ~FileDescriptor()
    {
        if (fd >= 0) ::close(fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    bool isOpen() const { return fd >= 0; }
    int get() const { return fd; }
    // Closes now; false when closing reports that earlier writes failed.
    bool close()
    {
        const int result = ::close(fd);
        fd = -1;
        return result == 0;
    }

private:
    int fd;
};

bool writeAll(int fd, const std::string& bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// Gives the file its old permissions.  Only where they differ: on a mount that
// gives every file one fixed mode (vfat, CIFS) only the mount's owner may
// change it, and there is nothing to change.
bool keepPermissions(int fd, mode_t oldMode)
{
    struct stat made;
    if (fstat(fd, &made) != 0) return false;
    return (made.st_mode & 07777) == (oldMode & 07777) || fchmod(fd, oldMode & 07777) == 0;
}

}  // namespace

RewriteResult rewriteFile(const std::string& filename, const std::string& contents)
{
    // Every link followed, so that the new file takes the target's place and
    // the link stays.  A name that cannot be resolved is not written by the
    // name itself, which would replace a link with a plain file.
    const std::unique_ptr<char, decltype(&std::free)> resolved(realpath(filename.c_str(), nullptr), &std::free);
    if (!resolved) return RewriteResult::cannotOpenForWriting;
    const std::string path = resolved.get();

    // Opened for writing without creating or truncating it: a file that may
    // not be written in place is not replaced either.  Nor is anything but a
    // regular file: a new file in a device's place would take the device away.
    struct stat old;
    {
        const FileDescriptor existing(::open(path.c_str(), O_WRONLY | O_CLOEXEC));
        if (!existing.isOpen() || fstat(existing.get(), &old) != 0 || !S_ISREG(old.st_mode))
            return RewriteResult::cannotOpenForWriting;
    }

    // The new file gets a name that nothing has, chosen as it is made, so that
    // no other file is written through or deleted, and two rewrites of one
    // file at the same time never take each other's new file.
    std::string newPath = path + ".XXXXXX";
    FileDescriptor newFile(mkostemp(&newPath[0], O_CLOEXEC));
    if (!newFile.isOpen()) return RewriteResult::cannotOpenForWriting;
    const bool written =
        writeAll(newFile.get(), contents) && keepPermissions(newFile.get(), old.st_mode) && fsync(newFile.get()) == 0;
    if (!newFile.close() || !written) {
        std::remove(newPath.c_str());
        return RewriteResult::writeFailed;
    }
    if (std::rename(newPath.c_str(), path.c_str()) != 0) {
        std::remove(newPath.c_str());
        return RewriteResult::replaceFailed;
    }
    return RewriteResult::rewritten;
}
