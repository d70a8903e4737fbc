/*
 * Replaces the platform's serial calls with versions that append their own name to record.calls,
 * copy their arguments or the bytes they were given into record, and answer as setup says. The
 * globals setup and record are the only state, so a test calls reset, adjusts setup, runs the code
 * under test and then inspects record. Each call that takes a handle fails for any handle other
 * than the one portHandle returns, so after a failed CreateFileA every later call on its result
 * fails too.
 */
#include "recordingSerialApi.h"

#include <algorithm>
#include <cstring>

namespace recording {

Setup setup;
Record record;

namespace {
// Only its address is used, as the one handle; its value is never read.
int handleTarget;
}

HANDLE portHandle() { return &handleTarget; }

// Defaults mean every call succeeds, no input is pending, the reported state and timeouts are
// zeroed and the call list is empty.
void reset()
{
    setup = Setup{};
    record = Record{};
}

}  // namespace recording

using namespace recording;

HANDLE CreateFileA(const char* fileName, DWORD desiredAccess, DWORD shareMode, void* securityAttributes,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile)
{
    record.calls.push_back("CreateFileA");
    record.createdName = fileName;
    record.createdAccess = desiredAccess;
    record.createdShare = shareMode;
    record.createdDisposition = creationDisposition;
    record.createdFlags = flagsAndAttributes;
    record.createdWithNulls = securityAttributes == nullptr && templateFile == nullptr;
    // INVALID_HANDLE_VALUE never equals portHandle, so writes and reads on it are refused.
    return setup.createSucceeds ? portHandle() : INVALID_HANDLE_VALUE;
}

BOOL GetCommState(HANDLE file, DCB* dcb)
{
    record.calls.push_back("GetCommState");
    if (file != portHandle() || !setup.getCommStateSucceeds) return 0;
    *dcb = setup.reportedState;
    return 1;
}

BOOL SetCommState(HANDLE file, DCB* dcb)
{
    record.calls.push_back("SetCommState");
    // Recorded before the result is decided, so a refused call still shows what was applied.
    record.appliedState = *dcb;
    return file == portHandle() && setup.setCommStateSucceeds;
}

BOOL GetCommTimeouts(HANDLE file, COMMTIMEOUTS* timeouts)
{
    record.calls.push_back("GetCommTimeouts");
    *timeouts = setup.reportedTimeouts;
    return file == portHandle();
}

BOOL SetCommTimeouts(HANDLE file, COMMTIMEOUTS* timeouts)
{
    record.calls.push_back("SetCommTimeouts");
    record.appliedTimeouts = *timeouts;
    return file == portHandle();
}

BOOL WriteFile(HANDLE file, const void* buffer, DWORD bytesToWrite, DWORD* bytesWritten, void* overlapped)
{
    record.calls.push_back("WriteFile");
    if (file != portHandle() || !setup.writeSucceeds || overlapped != nullptr) return 0;
    record.written.append(static_cast<const char*>(buffer), bytesToWrite);
    *bytesWritten = bytesToWrite;
    return 1;
}

BOOL ReadFile(HANDLE file, void* buffer, DWORD bytesToRead, DWORD* bytesRead, void* overlapped)
{
    record.calls.push_back("ReadFile");
    // Recorded before any check, so a refused read still shows the count asked for.
    record.lastReadCount = bytesToRead;
    if (file != portHandle() || !setup.readSucceeds || overlapped != nullptr) return 0;
    // With pendingInput "abc" and a count of 2 the caller gets "ab" and "c" stays queued; with
    // nothing pending the call succeeds with 0 bytes, which is how a timeout with no input looks.
    const size_t n = std::min<size_t>(bytesToRead, setup.pendingInput.size());
    std::memcpy(buffer, setup.pendingInput.data(), n);
    setup.pendingInput.erase(0, n);
    *bytesRead = static_cast<DWORD>(n);
    return 1;
}

BOOL CloseHandle(HANDLE object)
{
    // A close of any other handle is listed under a different name, so a test can tell the two
    // apart.
    record.calls.push_back(object == portHandle() ? "CloseHandle" : "CloseHandle(bad)");
    return object == portHandle();
}
