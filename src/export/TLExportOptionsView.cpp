// The save panel's options view: its controls, their set-up and the properties dictionary.
#include "export/TLExportOptionsView.h"

#include "export/SavePanel.h"
#include "kit/TLSlider.h"
#include "platform/foundation/Localisation.h"
#include "platform/image/ImageProperties.h"
#include "platform/image/UniformType.h"

#include <QComboBox>
#include <QFormLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

namespace ip = ImageProperties;

// The TIFF compressions offered, in pop-up order, with the codes the image writer knows.
struct CompressionItem {
    const char* titleKey;
    // The code is stored as the pop-up item's data and read back by compressionDidChange.
    int code;
};
// Array order sets the pop-up item indices; kInitialCompressionItem (1) selects LZW only while LZW
// is second.
constexpr CompressionItem kCompressionItems[] = {
    {"No compression", ip::compressionNone},
    {"LZW", ip::compressionLZW},
    {"PackBits", ip::compressionPackBits},
    {"Deflate", ip::compressionDeflate},
};

// The view's size, in points; the quality slider's size and its value field's width.
constexpr QSize kViewSize(420, 96);
constexpr QSize kSliderSize(240, 20);
constexpr double kSliderValueFieldWidth = 34.0;

// The accessible name is the translated key; the object name lets the control be found by name.
QComboBox* popUp(const QString& name, const QString& accessibleKey)
{
    auto* combo = new QComboBox;
    combo->setObjectName(name);
    combo->setAccessibleName(tr_key(accessibleKey));
    return combo;
}

} // namespace

// The constructor builds the controls first, because initializeWithMetadata sets them and would
// otherwise work on null pointers.
std::unique_ptr<TLExportOptionsView>
TLExportOptionsView::exportOptionsViewWithMetadata(const QVariantMap& metadata,
                                                   const QString& saveType, int depth)
{
    auto view = std::make_unique<TLExportOptionsView>();
    view->initializeWithMetadata(metadata, saveType, depth);
    return view;
}

TLExportOptionsView::TLExportOptionsView(QWidget* parent) : QWidget(parent)
{
    loadView();
}

TLExportOptionsView::~TLExportOptionsView() = default;

// ---- The controls

void TLExportOptionsView::loadView()
{
    setObjectName(QStringLiteral("exportOptionsView"));
    resize(kViewSize);
    popUpButton_ = popUp(QStringLiteral("formatPopUp"), QStringLiteral("Format:"));
    // activated fires only on a user's choice, not on setCurrentIndex, so set-up calls
    // typeDidChange itself.
    connect(popUpButton_, &QComboBox::activated, this, [this] { typeDidChange(); });
    tabView_ = new QStackedWidget;
    tabView_->setObjectName(QStringLiteral("optionsPages"));
    // Pages are added in the Page enum's order: 0 is the empty page, 1 is quality, 2 is TIFF.
    tabView_->addWidget(new QWidget);
    tabView_->addWidget(makeQualityPage());
    tabView_->addWidget(makeTiffPage());

    auto* format = new QFormLayout;
    format->addRow(tr_key("Format:"), popUpButton_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(format);
    layout->addWidget(tabView_);
}

QWidget* TLExportOptionsView::makeQualityPage()
{
    auto* page = new QWidget;
    qualitySlider_ = new TLSlider;
    qualitySlider_->setObjectName(QStringLiteral("qualitySlider"));
    qualitySlider_->setAccessibleName(tr_key("Quality:"));
    qualitySlider_->setFixedSize(kSliderSize);
    qualitySlider_->setValueTextFieldWidthNumber(kSliderValueFieldWidth);
    qualitySlider_->awakeFromNib();
    connect(qualitySlider_, &TLSlider::action, this, [this] { qualityDidChange(); });
    auto* layout = new QFormLayout(page);
    layout->addRow(tr_key("Quality:"), qualitySlider_);
    return page;
}

QWidget* TLExportOptionsView::makeTiffPage()
{
    auto* page = new QWidget;
    compressionPopUpButton_ =
        popUp(QStringLiteral("compressionPopUp"), QStringLiteral("Compression:"));
    for (const CompressionItem& item : kCompressionItems)
        compressionPopUpButton_->addItem(tr_key(item.titleKey), item.code);
    connect(compressionPopUpButton_, &QComboBox::activated, this,
            [this] { compressionDidChange(); });
    depthPopUpButton_ = popUp(QStringLiteral("depthPopUp"), QStringLiteral("Depth:"));
    // Items follow DepthItem order. Nothing is connected to this pop-up: the depth is read only
    // when imageProperties() is called.
    depthPopUpButton_->addItem(tr_key("8 bits per channel"));
    depthPopUpButton_->addItem(tr_key("16 bits per channel"));
    auto* layout = new QFormLayout(page);
    layout->addRow(tr_key("Compression:"), compressionPopUpButton_);
    layout->addRow(tr_key("Depth:"), depthPopUpButton_);
    return page;
}

// ---- Set-up

void TLExportOptionsView::initializeWithMetadata(const QVariantMap& metadata, const QString& type,
                                                 int depth)
{
    metadata_ = metadata;
    const QStringList types = saveTypes();
    // A type the writer cannot save falls back to TIFF.
    type_ = types.contains(type) ? type : UniformType::tiff;
    popUpButton_->clear();
    popUpButton_->addItems(readableSaveTypes());
    // Pop-up indices match those of types, because both lists come from saveTypes() in the same
    // order.
    popUpButton_->setCurrentIndex(int(types.indexOf(type_)));
    // Called directly because setCurrentIndex emits no activated; this shows the type's page and
    // sets the panel's file type.
    typeDidChange();
    // A freshly made dictionary holds kInitialQuality, so on first set-up the slider is set to
    // 0.85.
    const QVariant quality = properties().value(ImageProperties::lossyCompressionQualityKey);
    if (quality.isValid())
        qualitySlider_->setDoubleValue(quality.toDouble());
    else
        qualityDidChange();
    // LZW is selected and written into the TIFF group at once, since the programmatic change fires
    // no action.
    compressionPopUpButton_->setCurrentIndex(kInitialCompressionItem);
    compressionDidChange();
    // A depth of 8 selects the 8-bit item; any other value, such as 16 or 32, selects the 16-bit
    // item.
    depthPopUpButton_->setCurrentIndex(depth == 8 ? kEightBitsItem : kSixteenBitsItem);
}

void TLExportOptionsView::addViewToSavePanel(SavePanel* panel)
{
    // The panel is stored even when null, which drops an earlier panel; a destroyed panel also
    // reads null, so typeDidChange then skips it.
    savePanel_ = panel;
    if (!panel)
        return;
    panel->setAccessoryView(this);
    panel->setAllowedFileType(type_);
}

// ---- Actions

void TLExportOptionsView::typeDidChange()
{
    // An out-of-range index, such as -1 on an empty pop-up, gives an empty string, and the
    // previous type is kept.
    const QString chosen = saveTypes().value(popUpButton_->currentIndex());
    if (!chosen.isEmpty())
        type_ = chosen;
    tabView_->setCurrentIndex(pageForType(type_));
    if (savePanel_)
        savePanel_->setAllowedFileType(type_);
}

// JPEG gets the quality page and TIFF the TIFF page; every other type, JPEG 2000 included, gets
// the empty page.
TLExportOptionsView::Page TLExportOptionsView::pageForType(const QString& type)
{
    if (type == UniformType::tiff)
        return kTiffPage;
    if (type == UniformType::jpeg)
        return kQualityPage;
    return kNoOptionsPage;
}

void TLExportOptionsView::compressionDidChange()
{
    // The TIFF group comes out of the map as a copy, so it is changed and then stored back; its
    // other entries from the metadata are kept.
    QVariantMap tiff = properties().value(ip::tiffGroup).toMap();
    tiff.insert(ip::compressionKey, compressionPopUpButton_->currentData().toInt());
    properties().insert(ip::tiffGroup, tiff);
}

void TLExportOptionsView::qualityDidChange()
{
    properties().insert(ip::lossyCompressionQualityKey, qualitySlider_->doubleValue());
}

// ---- The dictionary

QVariantMap& TLExportOptionsView::properties()
{
    // On first use the metadata is copied, its TIFF group is made a map (empty when the metadata
    // has none), and its quality is replaced by 0.85.
    if (!imageProperties_) {
        QVariantMap made = metadata_;
        made.insert(ip::tiffGroup, metadata_.value(ip::tiffGroup).toMap());
        made.insert(ip::lossyCompressionQualityKey, kInitialQuality);
        imageProperties_ = std::move(made);
    }
    return *imageProperties_;
}

QVariantMap TLExportOptionsView::imageProperties()
{
    // The depth is written on every read, so it follows the current choice: TIFF with the 16-bit
    // item gives 16, JPEG gives 8.
    properties().insert(ip::depthKey, depth());
    return properties();
}

int TLExportOptionsView::depth() const
{
    // JPEG 2000 is always 16, whatever the depth pop-up shows.
    if (type_ == UniformType::jpeg2000)
        return 16;
    if (type_ == UniformType::tiff && depthPopUpButton_->currentIndex() == kSixteenBitsItem)
        return 16;
    return 8;
}

QStringList TLExportOptionsView::saveTypes()
{
    return UniformType::writableTypes();
}

QStringList TLExportOptionsView::readableSaveTypes()
{
    QStringList names;
    for (const QString& type : saveTypes())
        names.append(tr_key(UniformType::displayName(type)));
    return names;
}
