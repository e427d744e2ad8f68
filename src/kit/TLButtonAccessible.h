#pragma once
// What screen readers and accessibility tools learn of a TLButton. The button keeps Qt's enabled
// flag on when it draws a disabled image of its own, so the generic widget description would call
// a dead button usable; this one reports the button's own enabled flag and its on state, names it
// by its accessible name, else its localised title, else its tooltip, and presses it on request
// (only while it is enabled).
#include <QAccessibleWidget>

class TLButton;

class TLButtonAccessible : public QAccessibleWidget {
public:
    explicit TLButtonAccessible(TLButton* button);

    // Installs the factory that gives every TLButton this description; done once.
    static void install();

    QAccessible::State state() const override;
    QString text(QAccessible::Text type) const override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    TLButton* button() const;
};
