#include "panels/basePanel.h"

// Placeholder until the panel lands.
BasePanel::BasePanel() : baseInput(0, 0, 0, 0, 3, true) {}
void BasePanel::process(char) {}
void BasePanel::draw() {}
int BasePanel::getBase() { return baseInput.getInt(); }
