// Icons.
//
// An icon is one image: width x height pixels of colour with an alpha byte,
// and a one-bit mask (1: the background shows through). Images whose alpha
// bytes are all 0 were made for the mask alone and are drawn through it;
// others are blended by their alpha. The pixels are also kept premultiplied,
// top-down, in cairo's ARGB32 order, for presenters that show them as a
// window's icon. Shared icons (LoadIconW) are permanent: DestroyIcon leaves
// them alone.
#pragma once

#include "platform/display/Presenter.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/WinGdi.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace win::gdi {

struct IconObject : GdiObject {
    static constexpr ObjectKind kKind = ObjectKind::Icon;
    IconObject() : GdiObject(kKind) {}
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
    std::vector<std::uint8_t> bgra;           // straight alpha, top-down
    std::vector<std::uint8_t> premultiplied;  // for presenters
    std::vector<bool> mask;                   // true: transparent
};

// The icon of one RT_ICON image (a BITMAPINFOHEADER with doubled height,
// colour rows, mask rows; or a PNG stream), checked against its length.
HICON CreateIconFromImage(std::span<const BYTE> image, bool shared);

// The id of the image of an icon group (RT_GROUP_ICON) that suits the size
// best: the exact size if there is one, else the smallest larger, else the
// largest; among equal sizes the most bits per pixel. Zero when the group is
// malformed or empty.
int LookupIconInGroup(std::span<const BYTE> group, int cx, int cy);

}  // namespace win::gdi

namespace win {
// The icon's pixels as presenters take them; nullopt for a handle that is
// not an icon. The view stays valid while the icon lives.
std::optional<display::IconPixels> GetIconPixels(HICON icon);
}  // namespace win
