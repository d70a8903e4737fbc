#include <algorithm>
#include <chrono>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "builtInPort.h"
#include "panels/basePanel.h"
#include "panels/buttonsPanel.h"
#include "panels/gripperPanel.h"
#include "panels/programPanel.h"
#include "panels/shoulderElbowPanel.h"
#include "raylib.h"
#include "serialPort.h"
#include "utils.h"

namespace {

const char* const poleCommand = "360097090160";
const char* const zeroCommand = "360000000160";

// How long playback waits for the controller's "done" after sending a line.
// The longest move of a small arm at its slowest speed takes a few seconds;
// half a minute leaves ample room before the operator gets the window back.
constexpr std::chrono::seconds doneTimeout(30);

// Pole and Zero: a fixed pose, then whatever the controller answers.
void sendFixedPose(SerialPort& serial, const std::string& command)
{
    serial.write(command);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::string data = serial.read(12);
    std::cout << "Received data: " << data << std::endl;
}

// Each value zero-padded to at least three digits, the base offset by 360.
std::string armCommand(int base, int shoulder, int elbow, int gripper)
{
    std::ostringstream command;
    command << std::setfill('0') << std::setw(3) << base + 360 << std::setw(3) << shoulder << std::setw(3)
            << elbow << std::setw(3) << gripper;
    return command.str();
}

// Collects replies until they contain "done".  False when the port fails or
// the time runs out first.
bool awaitDone(SerialPort& serial, std::chrono::steady_clock::time_point sentAt)
{
    std::string receivedData;
    while (receivedData.find("done") == std::string::npos) {
        if (std::chrono::steady_clock::now() - sentAt >= doneTimeout) return false;
        std::string data;
        if (!serial.read(128, data)) return false;
        receivedData += data;
    }
    std::cout << "'done' received from serial device!" << std::endl;
    return true;
}

// Sends the program file's lines from the first to the last, each after the
// controller's "done" for the one before.  The file is counted and read anew
// for every line.
void playProgram(SerialPort& serial, const std::string& path)
{
    for (int i = 1; i <= countLinesInFile(path); ++i) {
        std::string lineRead = readLine(path, countLinesInFile(path) - i);
        lineRead.erase(std::remove(lineRead.begin(), lineRead.end(), ' '), lineRead.end());
        if (lineRead.empty()) continue;

        serial.write(lineRead);
        const auto sentAt = std::chrono::steady_clock::now();
        std::cout << "lineRead = " << lineRead << "\n";
        std::cout << "\n";
        std::cout << serial.read(128) << "\n";
        if (!awaitDone(serial, sentAt)) {
            // The arm's state is unknown now: send nothing more.
            std::cout.flush();
            std::cerr << "Error: No 'done' for program line " << i << " (" << lineRead
                      << "); playback stopped." << std::endl;
            return;
        }
    }
}

}  // namespace

// Draws the pointer's coordinates beside it; an aid for laying out panels.
void positioner()
{
    const char* text = TextFormat("(%i, %i)", GetMouseX(), GetMouseY());
    DrawText(text, GetMouseX() - MeasureText(text, 20) - 5, GetMouseY() - 25, 20, Color{200, 122, 255, 255});
}

int main()
{
    InitWindow(1280, 720, "Halvex");
    if (!IsWindowReady()) {
        std::cout << "Window failed to initialize.\n";
        return -1;
    }
    SetTargetFPS(60);
    ToggleFullscreen();

    BasePanel basePanel;
    ShoulderElbowPanel shoulderElbowPanel;
    GripperPanel gripperPanel;
    ButtonsPanel buttonsPanel;
    ProgramPanel programPanel;
    SerialPort serial(builtInPortName);
    serial.open();

    while (!WindowShouldClose()) {
        const int key = GetCharPressed();
        const char typed = static_cast<char>(static_cast<signed char>(static_cast<unsigned char>(key)));

        shoulderElbowPanel.process(typed);
        basePanel.process(typed);
        gripperPanel.process(typed);
        buttonsPanel.process();
        programPanel.process(typed, basePanel.getBase(), shoulderElbowPanel.getShoulder(),
                             shoulderElbowPanel.getElbow(), gripperPanel.getGripper());

        if (buttonsPanel.getButton() == 1) sendFixedPose(serial, poleCommand);
        if (buttonsPanel.getButton() == 2) sendFixedPose(serial, zeroCommand);
        if (buttonsPanel.getButton() == 3)
            serial.write(armCommand(basePanel.getBase(), shoulderElbowPanel.getShoulder(),
                                    shoulderElbowPanel.getElbow(), gripperPanel.getGripper()));

        if (programPanel.isPlayPressed) {
            programPanel.isPlayPressed = false;
            playProgram(serial, programPanel.currentFilePath);
        }

        BeginDrawing();
        ClearBackground(Color{80, 80, 80, 255});
        basePanel.draw();
        shoulderElbowPanel.draw();
        gripperPanel.draw();
        buttonsPanel.draw();
        programPanel.draw();
        EndDrawing();
    }

    CloseWindow();
    serial.close();
    return 0;
}
