#pragma once
// The Facebook panel's busy indicator: a twelve-spoke spinner on a small dark backdrop, centred
// in the panel, shown while the panel waits for the sign-in page or the service. The spinner is
// not drawn while stopped; its phase moves on one spoke per animation delay while it spins.
#include "kit/IndeterminateProgressControl.h"
#include "kit/QKView.h"
#include "platform/ui/Geometry.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

class FacebookSpinner : public QObject {
    Q_OBJECT
public:
    // Made hidden and stopped, over the part of parent given by centre (y-up in parent).
    FacebookSpinner(QWidget& parent, geo::Point centre);

    void start();
    void stop();
    bool isSpinning() const;

    IndeterminateProgressControl* progressIndicator() const { return progressIndicator_; }
    QWidget* background() const { return background_; }

private:
    QPointer<QKView> background_;
    QPointer<IndeterminateProgressControl> progressIndicator_;
    QTimer timer_;
};
