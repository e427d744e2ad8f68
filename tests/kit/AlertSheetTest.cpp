// The one-button alert: shown on the main window as a window-modal sheet with the localised text
// and a single "Ok", returning at once; JPEG data of a picture.
#include "kit/DataTLExtesions.h"
#include "kit/ServiceUtils.h"
#include "kit/services/DocumentControllerServices.h"
#include "kit/services/MainWindowServices.h"
#include "platform/image/Picture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// This fake supplies only a real widget, so the alert has a parent window to attach its sheet to.
// The other services do nothing.
class FakeMainWindow : public MainWindowServices {
public:
    QWidget window_;
    // The interface method is const, so the fake casts away const to hand out its own member
    // widget.
    QWidget* window() const override { return const_cast<QWidget*>(&window_); }
    PaletteServices* drawingToolbar() const override { return nullptr; }
    void setDisabledInteractions(bool) override {}
    void keyDown(QKeyEvent*) override {}
};

// This fake controller always reports the fake main window as the current one.
class FakeDocumentController : public DocumentControllerServices {
public:
    FakeMainWindow main;
    MainWindowServices* currentDocumentController() const override
    {
        return const_cast<FakeMainWindow*>(&main);
    }
};

TEST(AlertSheetTest, OneOkButtonOnTheMainWindowReturningAtOnce)
{
    FakeDocumentController controller;
    // The shared controller points at a stack object, so it must be reset to null before the test
    // ends, or later tests would reach a dangling pointer.
    DocumentControllerServices::setShared(&controller);
    controller.main.window_.show();

    // This test passes a string key with no translation on purpose.
    ServiceUtils::displayDropdownAlertViewWithMessage("kStringSomethingFailed");
    // The box is looked up as a child of the main window, which shows that the main window is its
    // parent.
    const auto boxes = controller.main.window_.findChildren<QMessageBox*>();
    ASSERT_EQ(boxes.size(), 1);
    QMessageBox* box = boxes.first();
    EXPECT_TRUE(box->isVisible()) << "shown without waiting for an answer";
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    // The key is shown as it stands because no translation exists for it.
    EXPECT_EQ(box->text(), "kStringSomethingFailed") << "an unknown key shows as itself";
    EXPECT_TRUE(box->informativeText().isEmpty());
    ASSERT_EQ(box->buttons().size(), 1);
    EXPECT_EQ(box->buttons().first()->text(), "Ok");
    box->buttons().first()->click();
    // processEvents alone does not run deferred deletions outside an event loop, so they are sent
    // explicitly before checking that the box is gone.
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(controller.main.window_.findChildren<QMessageBox*>().isEmpty())
        << "the box goes when answered";
    DocumentControllerServices::setShared(nullptr);
}

TEST(DataTLExtesionsTest, JpegDataOfAPicture)
{
    QImage image(8, 6, QImage::Format_RGBA8888);
    image.fill(QColor(10, 200, 30));
    const QByteArray data = DataTLExtesions::dataFromNSImage(Picture::fromQImage(image));
    // FF D8 is the JPEG start-of-image marker.
    ASSERT_TRUE(data.startsWith("\xFF\xD8")) << "a JPEG stream";
    const QImage back = QImage::fromData(data, "JPEG");
    EXPECT_EQ(back.size(), QSize(8, 6));
    // JPEG is lossy, so green is checked to within 3 rather than exactly.
    EXPECT_NEAR(qGreen(back.pixel(4, 3)), 200, 3);
    // An empty Picture gives empty data rather than an encoded stream.
    EXPECT_TRUE(DataTLExtesions::dataFromNSImage(Picture()).isEmpty());
}

} // namespace
