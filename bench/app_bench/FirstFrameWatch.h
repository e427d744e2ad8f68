#pragma once
// Notes the first paint of the canvas (or of its drawing surface) after it is armed; installed
// as an application-wide event filter.
#include "canvas/CIZuradEriraView.h"

#include <QEvent>
#include <QObject>

namespace appbench {

class FirstFrameWatch : public QObject {
public:
    void arm() { painted_ = false; }
    bool painted() const { return painted_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && isInCanvas(watched))
            painted_ = true;
        return false;
    }

private:
    static bool isInCanvas(QObject* object)
    {
        for (; object; object = object->parent()) {
            if (qobject_cast<CIZuradEriraView*>(object))
                return true;
        }
        return false;
    }

    bool painted_ = false;
};

} // namespace appbench
