#include "panels/shoulderElbowPanel.h"

// Placeholder until the panel lands.
ShoulderElbowPanel::ShoulderElbowPanel() : elbowInput(0, 0, 0, 0, 3, true), shoulderInput(0, 0, 0, 0, 3, true) {}
void ShoulderElbowPanel::process(char) {}
void ShoulderElbowPanel::draw() {}
int ShoulderElbowPanel::getElbow() { return elbowInput.getInt(); }
int ShoulderElbowPanel::getShoulder() { return shoulderInput.getInt(); }
