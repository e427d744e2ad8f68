#pragma once
// What validation found for one host: the places whose root exists (the host's installations),
// whether the host is there at all, and whether every installation holds a working plug-in.
#include <cstddef>
#include <vector>

struct PluginHostStatus {
    std::vector<std::size_t> presentPlaces; // indices into the host's places
    bool hostInstalled = false;
    bool pluginInstalled = false;
};
