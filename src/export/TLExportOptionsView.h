#pragma once
// The save panel's options: the type to write (every type the image writer supports), and for
// the type its own choices, the JPEG quality or the TIFF compression and depth, on three pages
// of a stack (no options, quality, TIFF). It keeps the image properties dictionary the save
// hands to the image destination: a copy of the photo's metadata with the chosen quality,
// compression and depth, so the saved file carries the source's metadata plus the options.
//
// The metadata handed in is never changed. The dictionary always holds a quality and a TIFF
// compression, whatever the type, and its depth is set anew on every read. JPEG 2000 is written
// without loss at 16 bits, so it shows no options.
//
// One view per save: make it with exportOptionsViewWithMetadata and give it to a SavePanel with
// addViewToSavePanel; the panel's file type then follows the chosen type.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

#include <memory>
#include <optional>

class QComboBox;
class QStackedWidget;
class SavePanel;
class TLSlider;

class TLExportOptionsView : public QWidget {
    Q_OBJECT
public:
    // Pages of the stack.
    enum Page { kNoOptionsPage = 0, kQualityPage = 1, kTiffPage = 2 };
    // Items of the depth pop-up.
    enum DepthItem { kEightBitsItem = 0, kSixteenBitsItem = 1 };
    // The item of the compression pop-up selected at set-up (LZW).
    static constexpr int kInitialCompressionItem = 1;
    // The quality a new dictionary starts with.
    static constexpr double kInitialQuality = 0.85;

    // A view set up for the photo's metadata, its type and depth (bits per component).
    static std::unique_ptr<TLExportOptionsView>
    exportOptionsViewWithMetadata(const QVariantMap& metadata, const QString& saveType, int depth);

    // Builds the controls; initializeWithMetadata sets them up.
    explicit TLExportOptionsView(QWidget* parent = nullptr);
    ~TLExportOptionsView() override;

    void initializeWithMetadata(const QVariantMap& metadata, const QString& type, int depth);
    // Makes the view the panel's accessory and the panel's file type the chosen one.
    void addViewToSavePanel(SavePanel* panel);

    const QVariantMap& metadata() const { return metadata_; }
    // The chosen type identifier.
    const QString& type() const { return type_; }
    // The dictionary to write with, its depth that of the current choice.
    QVariantMap imageProperties();
    // Bits per component to write: 16 for TIFF with the 16-bit item and always for JPEG 2000.
    int depth() const;

    // Actions of the controls.
    void typeDidChange();
    void compressionDidChange();
    void qualityDidChange();

    // The types the image writer supports, in the order offered, and their readable names.
    static QStringList saveTypes();
    static QStringList readableSaveTypes();

    // The controls (the format pop-up, the quality slider, the TIFF pop-ups and the page stack).
    QComboBox* popUpButton() const { return popUpButton_; }
    TLSlider* qualitySlider() const { return qualitySlider_; }
    QComboBox* compressionPopUpButton() const { return compressionPopUpButton_; }
    QComboBox* depthPopUpButton() const { return depthPopUpButton_; }
    QStackedWidget* tabView() const { return tabView_; }

private:
    void loadView();
    QWidget* makeQualityPage();
    QWidget* makeTiffPage();
    // The dictionary, made on first use.
    QVariantMap& properties();
    static Page pageForType(const QString& type);

    QVariantMap metadata_;
    QString type_;
    std::optional<QVariantMap> imageProperties_;
    QPointer<SavePanel> savePanel_;
    // The controls, children of the view.
    QComboBox* popUpButton_ = nullptr;
    TLSlider* qualitySlider_ = nullptr;
    QComboBox* compressionPopUpButton_ = nullptr;
    QComboBox* depthPopUpButton_ = nullptr;
    QStackedWidget* tabView_ = nullptr;
};
