// The save panel's export options: which type, page and depth a photo's type and the user's
// choices give, the properties dictionary handed to the image destination, and the save panel
// whose file type and name follow the chosen type.
#include "export/TLExportOptionsView.h"
#include "export/SavePanel.h"

#include "kit/TLSlider.h"
#include "platform/image/ImageProperties.h"
#include "platform/image/UniformType.h"
#include "support/TestData.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QStackedWidget>
#include <gtest/gtest.h>

namespace {

namespace ip = ImageProperties;
namespace ut = UniformType;

// Picks an item of a pop-up as the user does.
void choose(QComboBox& popUp, int index)
{
    // Setting the index alone does not emit activated, which is meant for user picks; emitting it
    // by hand runs the handler a user choice would.
    popUp.setCurrentIndex(index);
    emit popUp.activated(index);
}

void chooseType(TLExportOptionsView& view, const QString& type)
{
    // Picks the item at the type's index in saveTypes(), so the pop-up and that list must share an
    // order.
    choose(*view.popUpButton(), int(TLExportOptionsView::saveTypes().indexOf(type)));
}

TEST(TLExportOptionsView, TypePageAndDepthFollowThePhotoAndTheChoices)
{
    // One scenario per row: the photo's type and depth, what the user does, then the type, tab
    // page and depth expected.
    struct Case {
        const char* name;
        QString sourceType;
        int sourceDepth;
        QString chosenType; // empty: the user keeps the proposed type
        int depthItem;      // -1: the user leaves the depth pop-up alone
        QString type;
        int page;
        int depth;
    };
    // By the names: page 0 holds no options, 1 the JPEG quality and 2 the TIFF options; raw and
    // unwritable types start on TIFF keeping the photo's depth, JPEG and PNG give 8 bits here, and
    // JPEG 2000 gives 16 even with the 8-bit item picked.
    const Case cases[] = {
        {"a camera raw photo starts on TIFF", "com.nikon.raw-image", 16, {}, -1, ut::tiff, 2, 16},
        {"an unwritable type starts on TIFF", "public.heic", 8, {}, -1, ut::tiff, 2, 8},
        {"a 16-bit TIFF stays 16 bits", ut::tiff, 16, {}, -1, ut::tiff, 2, 16},
        {"an 8-bit TIFF stays 8 bits", ut::tiff, 8, {}, -1, ut::tiff, 2, 8},
        {"a JPEG shows its quality", ut::jpeg, 8, {}, -1, ut::jpeg, 1, 8},
        {"JPEG chosen: the 16-bit item does nothing", ut::tiff, 16, ut::jpeg, -1, ut::jpeg, 1, 8},
        {"PNG chosen: no options", ut::jpeg, 8, ut::png, -1, ut::png, 0, 8},
        {"JPEG 2000 is 16 bits, lossless, no options", ut::jpeg, 8, ut::jpeg2000, 0, ut::jpeg2000,
         0, 16},
        {"TIFF chosen with the 16-bit item", ut::jpeg, 8, ut::tiff, 1, ut::tiff, 2, 16},
        {"TIFF chosen with the 8-bit item", ut::tiff, 16, ut::tiff, 0, ut::tiff, 2, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh panel per case, so file type and suffix come from this case only.
        SavePanel panel;
        // The panel takes the view.
        TLExportOptionsView* view =
            TLExportOptionsView::exportOptionsViewWithMetadata({}, c.sourceType, c.sourceDepth)
                .release();
        // Adding the view links it to the panel, so later type choices reach the panel's file
        // type, suffix and name filters.
        view->addViewToSavePanel(&panel);
        if (!c.chosenType.isEmpty())
            chooseType(*view, c.chosenType);
        // Only the index is changed, with no activated signal; the depth must still count.
        if (c.depthItem >= 0)
            view->depthPopUpButton()->setCurrentIndex(c.depthItem);
        EXPECT_EQ(view->type(), c.type);
        EXPECT_EQ(view->popUpButton()->currentText(), ut::displayName(c.type));
        EXPECT_EQ(view->tabView()->currentIndex(), c.page);
        EXPECT_EQ(view->depth(), c.depth);
        // The dictionary's depth entry must agree with depth().
        EXPECT_EQ(view->imageProperties().value(ip::depthKey), c.depth);
        // The panel saves the chosen type.
        EXPECT_EQ(panel.allowedFileType(), c.type);
        EXPECT_EQ(panel.defaultSuffix(), ut::preferredExtension(c.type));
        EXPECT_TRUE(panel.nameFilters().value(0).contains("*." + ut::preferredExtension(c.type)));
    }
}

TEST(TLExportOptionsView, TheDictionaryIsACopyOfTheMetadataWithTheOptions)
{
    // The software entry sits inside the TIFF group to show that existing group entries are kept
    // next to the added compression entry.
    const QVariantMap tiff{{ip::softwareKey, "Quorvel 1.0"}, {"Model", "Camera"}};
    const QVariantMap metadata{{ip::tiffGroup, tiff},
                               {ip::exifGroup, QVariantMap{{"ExposureTime", 0.01}}},
                               {ip::lossyCompressionQualityKey, 0.3}};
    struct Case {
        const char* name;
        QVariantMap metadata;
        QVariantMap tiffGroup; // expected, before the compression entry
    };
    const Case cases[] = {
        {"with metadata", metadata, tiff},
        {"without metadata", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No panel takes this view, so it stays owned by the unique_ptr.
        auto view = TLExportOptionsView::exportOptionsViewWithMetadata(c.metadata, ut::png, 8);
        QVariantMap properties = view->imageProperties();
        QVariantMap expectedTiff = c.tiffGroup;
        // The TIFF group gains an LZW compression entry even for a PNG photo and even with no
        // metadata at all.
        expectedTiff.insert(ip::compressionKey, int(ip::compressionLZW));
        EXPECT_EQ(properties.value(ip::tiffGroup).toMap(), expectedTiff);
        EXPECT_EQ(properties.value(ip::exifGroup), c.metadata.value(ip::exifGroup));
        EXPECT_DOUBLE_EQ(properties.value(ip::lossyCompressionQualityKey).toDouble(), 0.85);
        EXPECT_DOUBLE_EQ(view->qualitySlider()->doubleValue(), 0.85);
        EXPECT_EQ(properties.value(ip::depthKey), 8);

        // Both options are kept whatever the type; the depth is read anew.
        choose(*view->compressionPopUpButton(), 2);
        view->qualitySlider()->setDoubleValue(0.4);
        // setDoubleValue alone is not taken as a user change; emitting action() stands for the
        // user moving the slider.
        emit view->qualitySlider()->action();
        chooseType(*view, ut::tiff);
        view->depthPopUpButton()->setCurrentIndex(TLExportOptionsView::kSixteenBitsItem);
        properties = view->imageProperties();
        EXPECT_EQ(properties.value(ip::tiffGroup).toMap().value(ip::compressionKey),
                  int(ip::compressionPackBits));
        EXPECT_DOUBLE_EQ(properties.value(ip::lossyCompressionQualityKey).toDouble(), 0.4);
        EXPECT_EQ(properties.value(ip::depthKey), 16);
        EXPECT_EQ(view->metadata(), c.metadata) << "the metadata handed in stays as it was";
    }
}

TEST(TLExportOptionsView, CompressionItemsCarryTheCodesTheWriterKnows)
{
    auto view = TLExportOptionsView::exportOptionsViewWithMetadata({}, ut::tiff, 8);
    // Pop-up order: none, LZW, PackBits, Deflate; the count check keeps this table and the pop-up
    // the same length.
    const int codes[] = {ip::compressionNone, ip::compressionLZW, ip::compressionPackBits,
                         ip::compressionDeflate};
    ASSERT_EQ(view->compressionPopUpButton()->count(), int(std::size(codes)));
    for (int item = 0; item < view->compressionPopUpButton()->count(); ++item) {
        choose(*view->compressionPopUpButton(), item);
        EXPECT_EQ(view->imageProperties().value(ip::tiffGroup).toMap().value(ip::compressionKey),
                  codes[item]);
    }
    // Every save type must have a readable name.
    EXPECT_EQ(TLExportOptionsView::readableSaveTypes().size(),
              TLExportOptionsView::saveTypes().size());
}

TEST(SavePanel, FileNamesTakeTheExtensionOfTheType)
{
    struct Case {
        QString name;
        QString type;
        QString expected;
    };
    // A name already ending in one of the type's extensions, in any case, is kept; jpg or NEF
    // under TIFF is replaced by tiff; holiday.v2 gains .png rather than losing v2; a dot in a
    // folder name is not an extension; an empty name stays empty.
    const Case cases[] = {
        {"photo", ut::jpeg, "photo.jpg"},
        {"photo.jpg", ut::jpeg, "photo.jpg"},
        {"photo.JPEG", ut::jpeg, "photo.JPEG"},
        {"photo.tif", ut::tiff, "photo.tif"},
        {"photo.jpg", ut::tiff, "photo.tiff"},
        {"photo.NEF", ut::tiff, "photo.tiff"},
        {"holiday.v2", ut::png, "holiday.v2.png"},
        {"/tmp/a.b/photo", ut::png, "/tmp/a.b/photo.png"},
        {"", ut::png, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SavePanel::fileNameForType(c.name, c.type), c.expected) << c.name.toStdString();
}

TEST(SavePanel, TheNameFollowsTheTypeAndTheOptionsSitInThePanel)
{
    testsupport::ScratchDir scratch;
    // A real folder, so chosenPath can be checked against it.
    const QString folder = QString::fromStdString(scratch.path().string());
    SavePanel panel;
    auto view = TLExportOptionsView::exportOptionsViewWithMetadata({}, ut::jpeg, 8);
    TLExportOptionsView* options = view.release();
    options->addViewToSavePanel(&panel);
    // The panel becomes the view's ancestor widget, which is why the released pointer is not
    // deleted here.
    EXPECT_EQ(panel.accessoryView(), options);
    EXPECT_TRUE(panel.isAncestorOf(options));
    panel.setDirectoryAndName(folder, "photo.jpg");
    ASSERT_NE(panel.fileNameField(), nullptr);
    EXPECT_FALSE(panel.fileNameField()->accessibleName().isEmpty());
    EXPECT_EQ(panel.fileNameField()->text(), "photo.jpg");

    // Changing the type rewrites the extension in the name field at once, from jpg to tiff.
    chooseType(*options, ut::tiff);
    EXPECT_EQ(panel.fileNameField()->text(), "photo.tiff");

    // A name typed with another type's extension is saved with the chosen type's.
    panel.fileNameField()->setText("result.png");
    static_cast<QDialog&>(panel).accept(); // the OK button
    EXPECT_EQ(panel.result(), QDialog::Accepted);
    EXPECT_EQ(panel.chosenPath(), QDir(folder).filePath("result.tiff"));
}

} // namespace
