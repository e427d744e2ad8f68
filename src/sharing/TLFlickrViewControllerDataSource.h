#pragma once
// What the Flickr panel asks the sharing pane for (its data source, not owned).
#include "kit/DelegatePointer.h"
#include "sharing/SharingImage.h"

class TLFlickrViewControllerDataSource : public KitDelegate {
public:
    // The picture to upload, at the resolution the user chose.
    virtual SharingImage imageForFlickrUpload() = 0;
};
