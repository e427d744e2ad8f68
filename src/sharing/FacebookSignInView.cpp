// FacebookSignInView: the installed factory, kept for the life of the program.
#include "sharing/FacebookSignInView.h"

namespace {

FacebookSignInView::Factory& installedFactory()
{
    // Stays empty until setFactory runs, and then lasts for the rest of the program.
    static FacebookSignInView::Factory factory;
    return factory;
}

} // namespace

FacebookSignInView::FacebookSignInView(QWidget* parent) : QWidget(parent)
{
}

void FacebookSignInView::setFactory(Factory factory)
{
    // A second call replaces the factory installed earlier.
    installedFactory() = std::move(factory);
}

std::unique_ptr<FacebookSignInView> FacebookSignInView::create(const QUrl& callbackURL,
                                                               QWidget* parent)
{
    const Factory& factory = installedFactory();
    // With no factory installed this returns nullptr, which callers must handle.
    return factory ? factory(callbackURL, parent) : nullptr;
}
