#pragma once
// What the Mail panel asks the sharing pane for (its data source, not owned).
#include "kit/DelegatePointer.h"
#include "sharing/SharingImage.h"

class TLMailViewControllerDataSource : public KitDelegate {
public:
    // The picture to attach, at the resolution the user chose.
    virtual SharingImage imageForMailUpload() = 0;
};
