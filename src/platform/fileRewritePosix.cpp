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

// The file a name leads to once every link is followed; the name itself when
// it cannot be resolved, so the steps below fail on it and report.
std::string resolved(const std::string& filename)
{
    const std::unique_ptr<char, decltype(&std::free)> path(realpath(filename.c_str(), nullptr), &std::free);
    return path ? std::string(path.get()) : filename;
}

}  // namespace

RewriteResult rewriteFile(const std::string& filename, const std::string& contents)
{
    const std::string path = resolved(filename);

    // Opened for writing without creating or truncating it: a file that may
    // not be written in place is not replaced either.
    struct stat old;
    {
        const FileDescriptor existing(::open(path.c_str(), O_WRONLY | O_CLOEXEC));
        if (!existing.isOpen() || fstat(existing.get(), &old) != 0) return RewriteResult::cannotOpenForWriting;
    }

    const std::string newPath = path + ".tmp";
    FileDescriptor newFile(::open(newPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR));
    if (!newFile.isOpen()) return RewriteResult::cannotOpenForWriting;
    const bool written = writeAll(newFile.get(), contents) && fchmod(newFile.get(), old.st_mode & 07777) == 0 &&
                         fsync(newFile.get()) == 0;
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
