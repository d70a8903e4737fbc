#pragma once

// One run of the program as an operator meets it: its own X server, the
// arm's controller on the program's port, the window focused.

#include <string>

#include "harness.h"

// Window pixels the operator points at: the middle of each box and button,
// and a spot of empty background.
struct Spot {
    int x, y;
};

namespace spots {
constexpr Spot baseBox{951, 490};
constexpr Spot elbowBox{978, 346};
constexpr Spot shoulderBox{978, 406};
constexpr Spot gripperBox{978, 273};
constexpr Spot pole{166, 50};
constexpr Spot zero{447, 50};
constexpr Spot send{736, 50};
constexpr Spot nowhere{600, 300};
}  // namespace spots

class OperatorSession {
public:
    OperatorSession();
    // Ends the program with Escape, as an operator does.
    ~OperatorSession();
    OperatorSession(const OperatorSession&) = delete;
    OperatorSession& operator=(const OperatorSession&) = delete;

    // The window came up and has the keyboard focus.
    bool ready() const { return windowFocused; }

    // Keys typed with the pointer resting on where; each '\b' is a press of
    // Backspace, everything else is typed as text.
    void keysAt(Spot where, const std::string& keys) const;
    void clickOn(Spot where) const;

    // Everything the controller received until the line stayed quiet.
    std::string received();
    // Waits until the program has printed a line equal to line.
    bool printed(const std::string& line, int timeoutMs) const;
    // The program's own lines on standard output.
    std::vector<std::string> printedLines() const { return app.programLines(); }
    std::string errors() const { return app.standardError(); }
    harness::Screenshot screenshot() const;

    harness::FakeController arm;

private:
    harness::TempDir dir;
    harness::VirtualDisplay display;
    harness::ProgramRun app;
    harness::Operator op;
    bool windowFocused;
};
