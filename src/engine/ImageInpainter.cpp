// The erase driver (work in progress).
#include "engine/ImageInpainter.h"

int inpaint_image(const float*, float*, int, int, int, int, float, unsigned char*,
                  InpaintProgressCallback, void*)
{
    return INPAINT_STATUS_CANNOT_INPAINT;
}
