#include "panels/gripperPanel.h"

// Placeholder until the panel lands.
GripperPanel::GripperPanel() : gripperInput(0, 0, 0, 0, 3, true) {}
void GripperPanel::process(char) {}
void GripperPanel::draw() {}
int GripperPanel::getGripper() { return gripperInput.getInt(); }
