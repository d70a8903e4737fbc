#include "panels/buttonsPanel.h"

// Placeholder until the panel lands.
ButtonsPanel::ButtonsPanel() : pole({0, 0}, "Pole", GRAY), zero({0, 0}, "Zero", GRAY), send({0, 0}, "Send", GREEN) {}
void ButtonsPanel::process() {}
void ButtonsPanel::draw() {}
int ButtonsPanel::getButton() { return 0; }
