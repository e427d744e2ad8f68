#pragma once
// A label whose text may hold links (made with AttributedStringHyperlink): it shows the
// pointing-hand cursor over its whole bounds, lets the text be selected, and opens an activated
// link with the desktop's handler.
#include <QLabel>

class HyperlinkTextField : public QLabel {
    Q_OBJECT
public:
    explicit HyperlinkTextField(QWidget* parent = nullptr);

signals:
    // A link was activated and handed to the desktop; opened says whether it took it.
    void linkOpened(const QUrl& url, bool opened);
};
