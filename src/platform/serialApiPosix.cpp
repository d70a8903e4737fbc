// The serial calls of serialApi.h over POSIX termios and poll.

#include "platform/serialApi.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <string>

namespace {

struct OpenPort {
    int fd;
    // A device or file that is no terminal (a mistyped name, /dev/null, a
    // FIFO) ends its reads at its end of file, as Windows' ReadFile does, and
    // never waits longer than a port whose driver sets no time-out.
    bool terminal;
    // Set while open, so that no other program opens the port meanwhile.
    bool exclusive;
    COMMTIMEOUTS timeouts;  // all zero until set, as a newly opened port reports
};

OpenPort* portOf(HANDLE handle)
{
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        errno = EBADF;
        return nullptr;
    }
    return static_cast<OpenPort*>(handle);
}

// COMn and \\.\COMn name /dev/ttyS(n-1); a name with '/' is a path.
std::string devicePathFor(const std::string& name)
{
    if (name.find('/') != std::string::npos) return name;
    std::string rest = name;
    const std::string devicePrefix = "\\\\.\\";
    if (rest.compare(0, devicePrefix.size(), devicePrefix) == 0) rest.erase(0, devicePrefix.size());
    if (rest.size() < 4 || std::toupper(static_cast<unsigned char>(rest[0])) != 'C' ||
        std::toupper(static_cast<unsigned char>(rest[1])) != 'O' ||
        std::toupper(static_cast<unsigned char>(rest[2])) != 'M')
        return "";
    unsigned long number = 0;
    for (size_t i = 3; i < rest.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(rest[i])) || number > 100000) return "";
        number = number * 10 + static_cast<unsigned long>(rest[i] - '0');
    }
    if (number == 0) return "";
    return "/dev/ttyS" + std::to_string(number - 1);
}

struct BaudCode {
    DWORD rate;
    speed_t code;
};

constexpr BaudCode baudCodes[] = {
    {110, B110},       {300, B300},       {600, B600},       {1200, B1200},     {2400, B2400},
    {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},   {57600, B57600},
    {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600},
};

// A pseudo-terminal has no modem lines and refuses these calls, which is no failure.
bool setModemLine(int fd, int line, bool on)
{
    return ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &line) == 0 || errno == EINVAL || errno == ENOTTY;
}

using Clock = std::chrono::steady_clock;

long long msSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

}  // namespace

HANDLE CreateFileA(const char* fileName, DWORD desiredAccess, DWORD shareMode, void*, DWORD,
                   DWORD, HANDLE)
{
    const std::string path = devicePathFor(fileName ? fileName : "");
    if (path.empty()) {
        errno = ENOENT;
        return INVALID_HANDLE_VALUE;
    }
    int flags = O_NOCTTY | O_CLOEXEC;
    const bool reads = desiredAccess & GENERIC_READ;
    const bool writes = desiredAccess & GENERIC_WRITE;
    flags |= reads && writes ? O_RDWR : writes ? O_WRONLY : O_RDONLY;
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) return INVALID_HANDLE_VALUE;
    bool exclusive = false;
    if (shareMode == 0) {
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            errno = EBUSY;
            return INVALID_HANDLE_VALUE;
        }
        exclusive = ioctl(fd, TIOCEXCL) == 0;
    }
    termios settings;
    const bool terminal = tcgetattr(fd, &settings) == 0;
    if (terminal) {
        cfmakeraw(&settings);
        settings.c_cflag |= CLOCAL | CREAD;
        settings.c_cc[VMIN] = 0;
        settings.c_cc[VTIME] = 0;
        tcsetattr(fd, TCSANOW, &settings);
    }
    return new OpenPort{fd, terminal, exclusive, COMMTIMEOUTS{}};
}

BOOL GetCommState(HANDLE file, DCB* dcb)
{
    OpenPort* port = portOf(file);
    termios settings;
    if (!port || !dcb || tcgetattr(port->fd, &settings) != 0) return 0;
    *dcb = DCB{};
    dcb->DCBlength = sizeof(DCB);
    const speed_t speed = cfgetospeed(&settings);
    for (const BaudCode& baud : baudCodes)
        if (baud.code == speed) dcb->BaudRate = baud.rate;
    switch (settings.c_cflag & CSIZE) {
    case CS5: dcb->ByteSize = 5; break;
    case CS6: dcb->ByteSize = 6; break;
    case CS7: dcb->ByteSize = 7; break;
    default: dcb->ByteSize = 8; break;
    }
    dcb->Parity = !(settings.c_cflag & PARENB) ? NOPARITY : (settings.c_cflag & PARODD) ? ODDPARITY : EVENPARITY;
    dcb->StopBits = (settings.c_cflag & CSTOPB) ? TWOSTOPBITS : ONESTOPBIT;
    dcb->fBinary = 1;
    dcb->fParity = (settings.c_iflag & INPCK) ? 1 : 0;
    dcb->fOutxCtsFlow = (settings.c_cflag & CRTSCTS) ? 1 : 0;
    dcb->fRtsControl = (settings.c_cflag & CRTSCTS) ? RTS_CONTROL_HANDSHAKE : RTS_CONTROL_ENABLE;
    dcb->fDtrControl = DTR_CONTROL_ENABLE;
    dcb->fOutX = (settings.c_iflag & IXON) ? 1 : 0;
    dcb->fInX = (settings.c_iflag & IXOFF) ? 1 : 0;
    dcb->XonChar = static_cast<char>(settings.c_cc[VSTART]);
    dcb->XoffChar = static_cast<char>(settings.c_cc[VSTOP]);
    dcb->EofChar = static_cast<char>(settings.c_cc[VEOF]);
    return 1;
}

BOOL SetCommState(HANDLE file, DCB* dcb)
{
    OpenPort* port = portOf(file);
    termios settings;
    if (!port || !dcb || tcgetattr(port->fd, &settings) != 0) return 0;
    speed_t speed = 0;
    bool known = false;
    for (const BaudCode& baud : baudCodes)
        if (baud.rate == dcb->BaudRate) {
            speed = baud.code;
            known = true;
        }
    const tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
    const bool validSize = dcb->ByteSize >= 5 && dcb->ByteSize <= 8;
    const bool validParity = dcb->Parity <= EVENPARITY;
    const bool validStopBits = dcb->StopBits == ONESTOPBIT || dcb->StopBits == TWOSTOPBITS;
    if (!known || !validSize || !validParity || !validStopBits) {
        errno = EINVAL;
        return 0;
    }
    cfmakeraw(&settings);
    cfsetispeed(&settings, speed);
    cfsetospeed(&settings, speed);
    settings.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    settings.c_cflag |= CLOCAL | CREAD | sizes[dcb->ByteSize - 5];
    if (dcb->Parity != NOPARITY) settings.c_cflag |= PARENB;
    if (dcb->Parity == ODDPARITY) settings.c_cflag |= PARODD;
    if (dcb->StopBits == TWOSTOPBITS) settings.c_cflag |= CSTOPB;
    if (dcb->fOutxCtsFlow || dcb->fRtsControl == RTS_CONTROL_HANDSHAKE) settings.c_cflag |= CRTSCTS;
    if (dcb->fParity) settings.c_iflag |= INPCK;
    if (dcb->fOutX) settings.c_iflag |= IXON;
    if (dcb->fInX) settings.c_iflag |= IXOFF;
    settings.c_cc[VSTART] = static_cast<cc_t>(dcb->XonChar);
    settings.c_cc[VSTOP] = static_cast<cc_t>(dcb->XoffChar);
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    if (tcsetattr(port->fd, TCSANOW, &settings) != 0) return 0;
    if (!setModemLine(port->fd, TIOCM_DTR, dcb->fDtrControl != DTR_CONTROL_DISABLE)) return 0;
    if (dcb->fRtsControl != RTS_CONTROL_HANDSHAKE &&
        !setModemLine(port->fd, TIOCM_RTS, dcb->fRtsControl != RTS_CONTROL_DISABLE))
        return 0;
    return 1;
}

BOOL GetCommTimeouts(HANDLE file, COMMTIMEOUTS* timeouts)
{
    OpenPort* port = portOf(file);
    if (!port || !timeouts) return 0;
    *timeouts = port->timeouts;
    return 1;
}

BOOL SetCommTimeouts(HANDLE file, COMMTIMEOUTS* timeouts)
{
    OpenPort* port = portOf(file);
    if (!port || !timeouts) return 0;
    port->timeouts = *timeouts;
    return 1;
}

BOOL WriteFile(HANDLE file, const void* buffer, DWORD bytesToWrite, DWORD* bytesWritten, void*)
{
    if (bytesWritten) *bytesWritten = 0;
    OpenPort* port = portOf(file);
    if (!port) return 0;
    const char* bytes = static_cast<const char*>(buffer);
    DWORD written = 0;
    while (written < bytesToWrite) {
        const ssize_t n = ::write(port->fd, bytes + written, bytesToWrite - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN) {
                pollfd pfd{port->fd, POLLOUT, 0};
                poll(&pfd, 1, -1);
                continue;
            }
            return 0;
        }
        written += static_cast<DWORD>(n);
        if (bytesWritten) *bytesWritten = written;
    }
    return 1;
}

// Returns at bytesToRead bytes; once a byte has come, when the interval passes
// without another; at the total timeout (multiplier x count + constant) when
// those are not both 0.  With all three zero it waits for the full count, but
// on a terminal only: anything else has no settings through which time-outs
// could be given (a FIFO, say, that this port itself keeps open for
// writing), so its reads end within the bounded wait at the latest.  No read
// outlasts a time-out in force, however readable the descriptor claims to be.
BOOL ReadFile(HANDLE file, void* buffer, DWORD bytesToRead, DWORD* bytesRead, void*)
{
    if (bytesRead) *bytesRead = 0;
    OpenPort* port = portOf(file);
    if (!port) return 0;
    const COMMTIMEOUTS& t = port->timeouts;
    const bool returnAtOnce = t.ReadIntervalTimeout == MAXDWORD && t.ReadTotalTimeoutMultiplier == 0 &&
                              t.ReadTotalTimeoutConstant == 0;
    const bool setTotal = t.ReadTotalTimeoutMultiplier != 0 || t.ReadTotalTimeoutConstant != 0;
    long long total = static_cast<long long>(t.ReadTotalTimeoutMultiplier) * bytesToRead + t.ReadTotalTimeoutConstant;
    if (!port->terminal) total = setTotal ? std::min<long long>(total, boundedReadWaitMs) : boundedReadWaitMs;
    const bool hasTotal = setTotal || !port->terminal;
    const bool hasInterval = t.ReadIntervalTimeout != 0 && t.ReadIntervalTimeout != MAXDWORD;

    char* bytes = static_cast<char*>(buffer);
    DWORD got = 0;
    const auto start = Clock::now();
    auto lastByte = start;
    for (bool polled = false; got < bytesToRead; polled = true) {
        long long wait = -1;  // no limit
        if (returnAtOnce) wait = 0;
        if (hasTotal) wait = std::max(0LL, total - msSince(start));
        if (hasInterval && got > 0) {
            const long long intervalLeft = std::max(0LL, t.ReadIntervalTimeout - msSince(lastByte));
            wait = wait < 0 ? intervalLeft : std::min(wait, intervalLeft);
        }
        if (wait == 0 && polled) break;  // a time-out has run out
        pollfd pfd{port->fd, POLLIN, 0};
        const int ready = poll(&pfd, 1, static_cast<int>(std::min(wait, 0x7fffffffLL)));
        if (ready < 0) {
            if (errno == EINTR) continue;
            return 0;
        }
        if (ready == 0) break;  // a timeout: what has come is the result
        const ssize_t n = ::read(port->fd, bytes + got, bytesToRead - got);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return 0;
        }
        if (n == 0) {
            // Readable yet nothing to read: the other end hung up, or a file
            // that is no terminal has ended.
            if (pfd.revents & (POLLHUP | POLLERR)) return 0;
            if (!port->terminal) break;
            continue;
        }
        got += static_cast<DWORD>(n);
        lastByte = Clock::now();
        if (bytesRead) *bytesRead = got;
    }
    return 1;
}

BOOL CloseHandle(HANDLE object)
{
    OpenPort* port = portOf(object);
    if (!port) return 0;
    // The flag belongs to the terminal, not to this descriptor: on a
    // pseudo-terminal whose other end stays open it would outlive the close
    // and keep every later open out but root's.
    if (port->exclusive) ioctl(port->fd, TIOCNXCL);
    const int result = ::close(port->fd);
    delete port;
    return result == 0;
}
