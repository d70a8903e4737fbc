#pragma once

#include <string>

#include "platform/serialApi.h"

// The link to the arm's controller: one COM port, opened by name, set to 9600
// baud 8N1 with a 50 ms read interval timeout.  Failures are reported on the
// error stream and never stop the program.
class SerialPort {
public:
    explicit SerialPort(const std::string& portName);
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    bool open();
    void close();
    void write(const std::string& data);
    std::string read(int size);
    // The same read, telling a failed read apart from one that timed out.
    bool read(int size, std::string& received);

private:
    void configurePort();

    std::string portName;
    HANDLE hSerial;
    DCB* dcbSerialParams;
    COMMTIMEOUTS* timeouts;
};
