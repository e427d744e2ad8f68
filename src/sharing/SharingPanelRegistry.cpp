/*
 * Maps each sharing type to the factory that makes its panel and to an optional step run once the
 * panel's view is added.
 */
#include "sharing/SharingPanelRegistry.h"

#include "sharing/SharingServiceProtocol.h"
#include "sharing/SharingTypeInfo.h"

SharingPanelRegistry& SharingPanelRegistry::shared()
{
    // Function-local static: made on the first call and kept until the program exits.
    static SharingPanelRegistry registry;
    return registry;
}

void SharingPanelRegistry::registerPanel(int sharingType, Factory factory, ViewAddedStep viewAdded)
{
    // Unknown types and empty factories are dropped silently, so hasPanel stays false for them.
    if (SharingTypeInfo::forType(sharingType) == nullptr || !factory)
        return;
    panels_[sharingType] = Entry{std::move(factory), std::move(viewAdded)};
}

bool SharingPanelRegistry::hasPanel(int sharingType) const
{
    return panels_.contains(sharingType);
}

std::unique_ptr<SharingServiceProtocol>
SharingPanelRegistry::makePanel(int sharingType, SharingWindowController& pane) const
{
    const auto entry = panels_.find(sharingType);
    // find rather than operator[], so looking up an unregistered type adds no empty entry.
    return entry != panels_.end() ? entry->second.factory(pane) : nullptr;
}

void SharingPanelRegistry::panelViewAdded(int sharingType, SharingServiceProtocol& panel) const
{
    const auto entry = panels_.find(sharingType);
    if (entry != panels_.end() && entry->second.viewAdded)
        entry->second.viewAdded(panel);
}
