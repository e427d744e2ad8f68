#pragma once
// One quick-help bubble: the entry's localised text on the bubble background and a "More Info"
// link that opens the help book at the entry's anchor. The view is made on first use; its owner
// places it.
#include "export/HelpEntry.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <functional>

class HelpMoreInfoButton;
class QKHelpImageWithBackground;
class QLabel;

class HelpImageViewController : public QObject {
    Q_OBJECT
public:
    // The link's title (not localised; the blanks keep it clear of the bubble's edge).
    static inline const QString kMoreInfoTitle = QStringLiteral("    More Info");
    // Opens the help book at an anchor; the book's window unless replaced (tests).
    using AnchorOpener = std::function<void(const QString& anchor)>;

    explicit HelpImageViewController(const QVariantMap& helpDictionary, QObject* parent = nullptr);
    ~HelpImageViewController() override;

    const QVariantMap& helpDictionary() const { return helpDictionary_; }
    const HelpEntry& entry() const { return entry_; }

    QKHelpImageWithBackground* view();
    QLabel* textField() const { return textField_; }
    HelpMoreInfoButton* moreInfoButton() const { return moreInfoButton_; }

    void moreInfoButtonClicked();
    void setAnchorOpener(AnchorOpener opener) { anchorOpener_ = std::move(opener); }

private:
    void loadView();

    QVariantMap helpDictionary_;
    HelpEntry entry_;
    QPointer<QKHelpImageWithBackground> view_;
    QLabel* textField_ = nullptr;
    HelpMoreInfoButton* moreInfoButton_ = nullptr;
    AnchorOpener anchorOpener_;
};
