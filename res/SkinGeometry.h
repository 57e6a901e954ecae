// Where the skins keep their glyphs, their buttons and their pages, in the
// 800 x 510 skin's own pixels: the picture generator draws the glyphs and
// cuts the button pictures by it, the skinned windows place their buttons
// and browser controls by it. A window's buttons lie over the skin's
// glyphs, so each shows the middle of its picture there.
#pragma once

namespace skins {

struct Box {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    [[nodiscard]] constexpr int Right() const { return x + width; }
    [[nodiscard]] constexpr int Bottom() const { return y + height; }
    [[nodiscard]] constexpr bool Contains(int px, int py) const
    {
        return px >= x && px < Right() && py >= y && py < Bottom();
    }
};

// A round glyph, drawn alike and at the same place on both skins.
struct Glyph {
    int centreX = 0;
    int centreY = 0;
    int radius = 0;
};

inline constexpr Glyph kMinimizeGlyph{739, 44, 20};
inline constexpr Glyph kCloseGlyph{778, 61, 16};

// A button picture: a disc of the skin around a glyph on white.
struct ButtonPicture {
    int width = 0;
    int height = 0;
    double discRadius = 0;
};

// The discs reach the corners of the launcher's buttons.
inline constexpr ButtonPicture kClosePicture{40, 42, 21.5};
inline constexpr ButtonPicture kMinimizePicture{46, 48, 21};

struct WindowSkin {
    Box close;
    Box minimize;
    // The first row of the browser control, which covers the skin below.
    int pageTop = 0;
};

// The server-list window's smaller buttons show only the glyphs' insides.
inline constexpr WindowSkin kLauncherSkin{{764, 47, 28, 32}, {725, 30, 28, 28}, 130};
inline constexpr WindowSkin kServerListSkin{{768, 53, 20, 20}, {726, 31, 25, 25}, 113};

// Where in the skin a picture of `picture`'s size starts when `button`
// shows its middle.
[[nodiscard]] constexpr int PictureLeft(const Box& button, const ButtonPicture& picture)
{
    return button.x + (button.width - picture.width) / 2;
}
[[nodiscard]] constexpr int PictureTop(const Box& button, const ButtonPicture& picture)
{
    return button.y + (button.height - picture.height) / 2;
}

}  // namespace skins
