// The EXIF panel of the current photo: made from the properties of the photo's file each time a
// file is opened for editing (the previous panel hidden first), shown by the menu command. A
// photo without a file (pasted, dropped as data) has no panel, so the command is off for it
// instead of showing the previous file's details.
#include "app/VanteloViewController.h"

#include "export/TLExifViewController.h"

TLExifViewController* VanteloViewController::exifViewController() const
{
    return exifViewController_;
}

void VanteloViewController::makeExifViewController(const QVariantMap& fileProperties)
{
    releaseExifViewController();
    exifViewController_ = new TLExifViewController(fileProperties, window());
    exifViewController_->setParent(this);
}

void VanteloViewController::releaseExifViewController()
{
    if (!exifViewController_)
        return;
    exifViewController_->hidePanel();
    delete exifViewController_.data();
}

void VanteloViewController::showEXIFInfoForCurrentImage()
{
    if (exifViewController_)
        exifViewController_->showEXIFInfo();
}
