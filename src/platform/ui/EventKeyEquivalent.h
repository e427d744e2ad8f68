#pragma once
// The character of a key press independent of the modifier keys, so that shortcuts work alike
// under any keyboard layout: the key's character on the current layout without Shift, Control
// or Alt. Letters come out lower case ("z" on the key that types z, whatever Shift says),
// digits and the space bar as themselves; for other keys the unmodified text when it is one
// printable ASCII character. Empty (nil) when the key gives no such character.
#include <QString>

class QKeyEvent;

namespace EventKeyEquivalent {

QString keyEquivalent(const QKeyEvent& event);

} // namespace EventKeyEquivalent
