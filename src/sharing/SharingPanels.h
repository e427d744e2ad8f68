#pragma once
// Registers the service panels of the sharing pane, one line per panel (SharingPanels.cpp).
// Called once at start-up, before the first sharing pane is made.
#include "sharing/SharingPanelRegistry.h"

void registerSharingPanels(SharingPanelRegistry& registry = SharingPanelRegistry::shared());
