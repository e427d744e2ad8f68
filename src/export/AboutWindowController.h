#pragma once
// The about window: the application's icon and name, its version with the build number, and the
// project's web address as a link. OK and the close button both end it, and the delegate is told
// so modally (the window runs in the application's modal loop).
#include "kit/WindowController.h"

class HyperlinkTextField;
class QLabel;
class TLButton;

class AboutWindowController : public WindowController {
    Q_OBJECT
public:
    // The project's web address, shown as a link.
    static inline const QString kProjectAddress = QStringLiteral("https://www.quorvel.org");

    AboutWindowController();
    ~AboutWindowController() override;

    // "Version <short version> (<build>)", localised; without the build part when there is no
    // build number, and empty without a version.
    static QString versionText(const QString& shortVersion, const QString& bundleVersion);

    void okButtonClick();

    QLabel* versionLabel() const { return versionLabel_; }
    QLabel* preReleaseLabel() const { return preReleaseLabel_; }
    HyperlinkTextField* linkLabel() const { return linkLabel_; }
    TLButton* okButton() const { return okButton_; }

protected:
    std::unique_ptr<QWidget> makeWindow() override;
    void windowDidLoad() override;
    void windowWillClose() override;

private:
    // The window owns them.
    QLabel* versionLabel_ = nullptr;
    QLabel* preReleaseLabel_ = nullptr;
    HyperlinkTextField* linkLabel_ = nullptr;
    TLButton* okButton_ = nullptr;
};
