/*
 * Wraps one Windows COM port handle. open creates the handle and reads its current DCB, then
 * configurePort sets the line to 9600 baud 8N1 and adjusts the read timeouts. write and both reads
 * pass bytes straight to WriteFile and ReadFile. The DCB and COMMTIMEOUTS are allocated in open
 * and configurePort, and they are freed only in the destructor, which also closes a handle that is
 * still open.
 */
#include "serialPort.h"

#include <iostream>
#include <vector>

namespace {

// Once a read has its first byte, a gap longer than this between bytes ends it early, so a reply
// shorter than the requested size comes back after about 50 ms.
constexpr DWORD readIntervalTimeoutMs = 50;

}  // namespace

SerialPort::SerialPort(const std::string& portName)
    : portName(portName), hSerial(INVALID_HANDLE_VALUE), dcbSerialParams(nullptr), timeouts(nullptr)
{
}

SerialPort::~SerialPort()
{
    if (hSerial != INVALID_HANDLE_VALUE) close();
    delete dcbSerialParams;
    delete timeouts;
}

bool SerialPort::open()
{
    hSerial = CreateFileA(portName.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                          nullptr);
    if (hSerial == INVALID_HANDLE_VALUE) {
        std::cerr << "Error: Unable to open the port " << portName << std::endl;
        return false;
    }
    // If GetCommState fails, the handle stays open and the DCB stays allocated; the destructor
    // releases both.
    dcbSerialParams = new DCB;
    if (!GetCommState(hSerial, dcbSerialParams)) {
        std::cerr << "Error: Unable to get port settings" << std::endl;
        return false;
    }
    configurePort();
    return true;
}

void SerialPort::configurePort()
{
    if (hSerial == INVALID_HANDLE_VALUE) return;
    dcbSerialParams->BaudRate = 9600;
    dcbSerialParams->Parity = NOPARITY;
    dcbSerialParams->StopBits = ONESTOPBIT;
    dcbSerialParams->ByteSize = 8;
    if (!SetCommState(hSerial, dcbSerialParams))
        std::cerr << "Error: Failed to set port state" << std::endl;

    timeouts = new COMMTIMEOUTS;
    // Starts from the driver's current timeouts, so the write settings are kept. Only the interval
    // changes, plus the total constant when both total values are zero.
    GetCommTimeouts(hSerial, timeouts);
    timeouts->ReadIntervalTimeout = readIntervalTimeoutMs;
    // A driver that reports no total read timeout would let a read wait for
    // its first byte forever, freezing the window on a silent controller.
    if (timeouts->ReadTotalTimeoutMultiplier == 0 && timeouts->ReadTotalTimeoutConstant == 0)
        timeouts->ReadTotalTimeoutConstant = boundedReadWaitMs;
    SetCommTimeouts(hSerial, timeouts);
}

void SerialPort::close()
{
    if (hSerial == INVALID_HANDLE_VALUE) return;
    CloseHandle(hSerial);
    hSerial = INVALID_HANDLE_VALUE;
}

void SerialPort::write(const std::string& data)
{
    DWORD bytesWritten = 0;
    if (!WriteFile(hSerial, data.data(), static_cast<DWORD>(data.size()), &bytesWritten, nullptr))
        std::cerr << "Error: Failed to write to serial port" << std::endl;
}

// Drops the success flag, so a failed read and a silent line both give an empty string.
std::string SerialPort::read(int size)
{
    std::string received;
    read(size, received);
    return received;
}

bool SerialPort::read(int size, std::string& received)
{
    received.clear();
    BOOL succeeded;
    {
        // A size of zero or less gives an empty buffer, so ReadFile is asked for no bytes. For
        // example, read(12) on a port holding 16 bytes takes the first 12 and leaves 4 for the
        // next call.
        std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 0);
        DWORD bytesRead = 0;
        succeeded = ReadFile(hSerial, buffer.data(), static_cast<DWORD>(buffer.size()), &bytesRead, nullptr);
        // Only bytesRead bytes are kept, so a read ended by a timeout gives a shorter or empty
        // string. On failure received stays cleared.
        if (succeeded) received.assign(buffer.data(), bytesRead);
    }
    if (!succeeded) std::cerr << "Error: Failed to read from serial port" << std::endl;
    return succeeded;
}
