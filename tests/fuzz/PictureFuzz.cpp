// The bitmap and icon readers, and the skin region of what they read.
//
// Input: a selector byte, then an RT_BITMAP block (BITMAPINFOHEADER and
// rows) or an RT_ICON image (a DIB with its mask, or a PNG stream). A
// picture that reads is cut into its skin region, which must cover exactly
// its pixels that are not pure white and nothing outside the picture; for
// an icon the picture is the colour bitmap GetIconInfo gives. Everything
// made is released and the GDI live counts end where they began.
#include "tests/fuzz/FuzzInput.h"

#include "platform/win/Windows.h"
#include "platform/win/base/GdiObserver.h"
#include "platform/win/gdi/Bitmap.h"
#include "platform/win/gdi/Icon.h"
#include "platform/win/gdi/RegionApi.h"
#include "skin/SkinRegion.h"

#include <vector>

namespace fuzz {
namespace {

void CheckSkinRegion(HBITMAP picture)
{
    const win::gdi::BitmapObject* bitmap = win::gdi::Find<win::gdi::BitmapObject>(picture);
    FUZZ_CHECK(bitmap != nullptr);
    const int w = bitmap->width, h = bitmap->height;
    const win::gdi::PixelBuffer pixels = bitmap->View();
    std::vector<bool> opaque(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            opaque[static_cast<std::size_t>(y) * w + x] = win::gdi::ReadPixel(pixels, x, y) != RGB(255, 255, 255);

    HRGN region = BuildSkinRegion(picture);
    FUZZ_CHECK(region != nullptr);
    FUZZ_CHECK(bitmap->selectedInto == nullptr);
    const win::gdi::Region* shape = win::gdi::RegionOf(region);
    FUZZ_CHECK(shape != nullptr && shape->Valid());
    std::vector<bool> covered(opaque.size());
    for (const RECT& r : shape->Rects()) {
        FUZZ_CHECK(r.left >= 0 && r.top >= 0 && r.right <= w && r.bottom <= h);
        for (LONG y = r.top; y < r.bottom; ++y)
            for (LONG x = r.left; x < r.right; ++x)
                covered[static_cast<std::size_t>(y) * w + x] = true;
    }
    FUZZ_CHECK(covered == opaque);
    FUZZ_CHECK(DeleteObject(region) == TRUE);
}

class PictureFuzz {
public:
    void Run(Input input)
    {
        InputReader in(input);
        const bool icon = in.Byte() & 1;
        const Input block = in.Rest();
        const win::GdiLiveCounts before = win::GetGdiLiveCounts();
        if (!icon) {
            if (HBITMAP bitmap = win::CreateBitmapFromResourceBlock(block)) {
                CheckSkinRegion(bitmap);
                FUZZ_CHECK(DeleteObject(bitmap) == TRUE);
            }
        } else if (HICON hIcon = win::gdi::CreateIconFromImage(block, false)) {
            ICONINFO info{};
            if (GetIconInfo(hIcon, &info)) {
                CheckSkinRegion(info.hbmColor);
                FUZZ_CHECK(DeleteObject(info.hbmColor) == TRUE);
                FUZZ_CHECK(DeleteObject(info.hbmMask) == TRUE);
            }
            FUZZ_CHECK(DestroyIcon(hIcon) == TRUE);
        }
        FUZZ_CHECK(win::GetGdiLiveCounts() == before);
    }
};

}  // namespace
}  // namespace fuzz

VARNEK_FUZZ_TARGET(picture, fuzz::PictureFuzz)
