// The two 800 x 510 window skins.
//
// A skin's shape is its outline: for each column x, depth[x] rows at the top
// are pure white (outside the window), and every pixel below is inside and
// never pure white. The depths are built from decorative features, then
// adjusted by whole pixels along the outline until exactly kOutsidePixels
// are white.
#pragma once

#include <cairo.h>

#include <array>

namespace pictures {

constexpr int kSkinWidth = 800;
constexpr int kSkinHeight = 510;
constexpr int kOutsidePixels = 29270;

enum class SkinKind { Launcher, ServerList };

struct Outline {
    std::array<int, kSkinWidth> depth{};
};

Outline makeOutline(SkinKind kind);

// The skin as an RGB24 surface.
cairo_surface_t* makeSkin(SkinKind kind);

// A width x height RGB24 button picture: pure white outside a disc of
// `radius` centred on the picture, and inside it the skin's own pixels from
// (originX, originY) on. A button placed at that spot over the skin's glyph
// shows the glyph with the skin around it, so it blends into the band
// however its rectangle cuts the disc.
cairo_surface_t* makeButtonPicture(cairo_surface_t* skin, int originX, int originY, int width, int height,
                                   double radius);

// The skin as a shaped window would show it over a desktop, with the
// window's button pictures at their places: a preview for people.
cairo_surface_t* makeSkinPreview(SkinKind kind, cairo_surface_t* skin, cairo_surface_t* closePicture,
                                 cairo_surface_t* minimizePicture);

}  // namespace pictures
