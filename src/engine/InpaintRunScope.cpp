// Sets and clears the run's class-wide cancel and progress state; see InpaintRunScope.h.
#include "engine/InpaintRunScope.h"

InpaintRunScope::InpaintRunScope(unsigned char* cancel, InpaintProgressCallback callback,
                                 void* context)
{
    CImageInpainterBase::cancel_flag = cancel;
    CImageInpainterBase::progress_callback = callback;
    CImageInpainterBase::user_data = context;
}

InpaintRunScope::~InpaintRunScope()
{
    CImageInpainterBase::cancel_flag = nullptr;
    CImageInpainterBase::progress_callback = nullptr;
    CImageInpainterBase::user_data = nullptr;
}
