#include "panels/programPanel.h"

// Placeholder until the panel lands.
ProgramPanel::ProgramPanel() : isPlayPressed(false), nameInput(0, 0, 0, 0, 9, false) {}
void ProgramPanel::process(char, int, int, int, int) {}
void ProgramPanel::draw() {}
