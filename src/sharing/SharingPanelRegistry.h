#pragma once
// Which service panel the sharing pane makes for each sharing type (1-5), and an optional step
// run once the panel's view is in the pane (Facebook starts its sign-in there). A type without a
// factory has its pane button, and the main window's share button, disabled.
//
// Panels are registered once at start-up by registerSharingPanels() (SharingPanels.h), one line
// each; nothing registers itself, since a static library drops objects that nothing references.
// Tests fill a registry of their own and hand it to the pane.
#include <functional>
#include <map>
#include <memory>

class SharingServiceProtocol;
class SharingWindowController;

class SharingPanelRegistry {
public:
    // Makes the panel with the pane as its delegate and data source.
    using Factory =
        std::function<std::unique_ptr<SharingServiceProtocol>(SharingWindowController& pane)>;
    using ViewAddedStep = std::function<void(SharingServiceProtocol& panel)>;

    // The registry of the running program.
    static SharingPanelRegistry& shared();

    // Registers (or replaces) the panel of a type; types outside 1-5 are ignored.
    void registerPanel(int sharingType, Factory factory, ViewAddedStep viewAdded = {});
    bool hasPanel(int sharingType) const;
    // A new panel of the type; nullptr when none is registered.
    std::unique_ptr<SharingServiceProtocol> makePanel(int sharingType,
                                                      SharingWindowController& pane) const;
    // Runs the type's step for a panel whose view was just added, if it has one.
    void panelViewAdded(int sharingType, SharingServiceProtocol& panel) const;
    void clear() { panels_.clear(); }

private:
    struct Entry {
        Factory factory;
        ViewAddedStep viewAdded;
    };
    std::map<int, Entry> panels_;
};
