#pragma once

// A stand-in for the platform's serial calls that records every call and
// answers as a test sets it up.

#include <string>
#include <vector>

#include "platform/serialApi.h"

namespace recording {

struct Setup {
    bool createSucceeds = true;
    bool getCommStateSucceeds = true;
    bool setCommStateSucceeds = true;
    DCB reportedState{};
    COMMTIMEOUTS reportedTimeouts{};
    bool writeSucceeds = true;
    bool readSucceeds = true;
    std::string pendingInput;  // what ReadFile hands out, up to its count
};

struct Record {
    std::vector<std::string> calls;
    std::string createdName;
    DWORD createdAccess = 0, createdShare = 1, createdDisposition = 0, createdFlags = 1;
    bool createdWithNulls = false;
    DCB appliedState{};
    COMMTIMEOUTS appliedTimeouts{};
    std::string written;
    DWORD lastReadCount = 0;
};

extern Setup setup;
extern Record record;
// The one handle the stand-in hands out.
HANDLE portHandle();
void reset();

}  // namespace recording
