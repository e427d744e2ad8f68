#pragma once
// The panel in which the user picks the file a photo is saved to: the toolkit's own (not the
// desktop's) file dialog in save mode, modal for its window, with an accessory view under its
// fields (the export options). It saves one type at a time: its filter shows that type, and the
// file name's extension follows it, when the type changes and again when the user confirms, so
// the overwrite question is asked about the file that will really be written.
#include <QFileDialog>
#include <QPointer>
#include <QString>

class QLineEdit;

class SavePanel : public QFileDialog {
    Q_OBJECT
public:
    explicit SavePanel(QWidget* parent = nullptr);
    ~SavePanel() override;

    // Places view under the panel's fields; the panel takes it.
    void setAccessoryView(QWidget* view);
    QWidget* accessoryView() const { return accessoryView_; }

    // The type identifier the file is saved as.
    void setAllowedFileType(const QString& type);
    const QString& allowedFileType() const { return allowedFileType_; }

    // Where the panel starts and the name it proposes (given without an extension; the type's
    // is added). An empty folder leaves the panel's own.
    void setDirectoryAndName(const QString& folder, const QString& baseName);

    // The chosen file; empty before the user confirmed.
    QString chosenPath() const;
    // The name field, where the toolkit's dialog has one.
    QLineEdit* fileNameField() const;

    // fileName with the extension of type: kept when it already is one of the type's, replacing
    // the extension of another image type, added otherwise ("photo.jpg" as TIFF: "photo.tiff").
    static QString fileNameForType(const QString& fileName, const QString& type);

protected:
    void accept() override;

private:
    void retypeFileName();

    QString allowedFileType_;
    QPointer<QWidget> accessoryView_;
};
