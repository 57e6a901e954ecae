// The compiled bitmaps and icon: their headers and layout, and the pixel
// rules the skinned windows rely on.
#include "platform/win/gdi/WinGdi.h"
#include "res/SkinGeometry.h"
#include "res/resource.h"
#include "tests/res/ResourceBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

using restest::readAt;
using restest::resourceBytes;

namespace {

constexpr WORD kChinesePrc = 0x0804;

// A 24-bit bottom-up bitmap resource, addressed top-down.
class Bitmap {
public:
    explicit Bitmap(WORD id) : m_bytes(resourceBytes(RT_BITMAP, id, kChinesePrc))
    {
        m_header = readAt<BITMAPINFOHEADER>(m_bytes, 0);
    }

    const BITMAPINFOHEADER& header() const { return m_header; }
    std::span<const BYTE> bytes() const { return m_bytes; }
    int width() const { return m_header.biWidth; }
    int height() const { return m_header.biHeight; }
    std::size_t rowBytes() const { return (static_cast<std::size_t>(width()) * 3 + 3) / 4 * 4; }
    bool complete() const
    {
        return m_bytes.size() >= 40 && m_bytes.size() == 40 + rowBytes() * static_cast<std::size_t>(height());
    }

    // 0xRRGGBB at (x, y) counted from the top.
    std::uint32_t at(int x, int y) const
    {
        std::size_t offset =
            40 + rowBytes() * static_cast<std::size_t>(height() - 1 - y) + static_cast<std::size_t>(x) * 3;
        return (std::uint32_t{m_bytes[offset + 2]} << 16) | (std::uint32_t{m_bytes[offset + 1]} << 8) | m_bytes[offset];
    }
    bool white(int x, int y) const { return at(x, y) == 0xFFFFFF; }

private:
    std::span<const BYTE> m_bytes;
    BITMAPINFOHEADER m_header{};
};

TEST(PictureResources, BitmapHeadersAndSizes)
{
    struct Case {
        WORD id;
        int width, height;
        std::size_t rowBytes, pixelBytes;
    };
    const Case cases[] = {
        {IDB_SKIN_LAUNCHER, 800, 510, 2400, 1224000},
        {IDB_SKIN_SERVERLIST, 800, 510, 2400, 1224000},
        {IDB_BUTTON_CLOSE, 40, 42, 120, 5040},
        {IDB_BUTTON_MINIMIZE, 46, 48, 140, 6720},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Bitmap bitmap(c.id);
        ASSERT_EQ(bitmap.bytes().size(), 40 + c.pixelBytes);
        const BITMAPINFOHEADER& h = bitmap.header();
        EXPECT_EQ(h.biSize, 40u);
        EXPECT_EQ(h.biWidth, c.width);
        EXPECT_EQ(h.biHeight, c.height);  // positive: rows bottom-up
        EXPECT_EQ(h.biPlanes, 1);
        EXPECT_EQ(h.biBitCount, 24);
        EXPECT_EQ(h.biCompression, 0u);  // BI_RGB
        EXPECT_EQ(h.biXPelsPerMeter, 4724);
        EXPECT_EQ(h.biYPelsPerMeter, 4724);
        EXPECT_EQ(h.biClrUsed, 0u);
        EXPECT_EQ(bitmap.rowBytes(), c.rowBytes);
    }
}

TEST(PictureResources, MinimizePictureRowsArePadded)
{
    Bitmap bitmap(IDB_BUTTON_MINIMIZE);
    ASSERT_TRUE(bitmap.complete());
    auto bytes = bitmap.bytes();
    for (std::size_t row = 0; row < 48; ++row) {
        std::size_t start = 40 + row * 140;
        EXPECT_EQ(bytes[start + 138], 0) << "row " << row;
        EXPECT_EQ(bytes[start + 139], 0) << "row " << row;
    }
}

// Opaque runs in one row of a skin.
int runsInRow(const Bitmap& skin, int y)
{
    int runs = 0;
    bool inside = false;
    for (int x = 0; x < skin.width(); ++x) {
        bool now = !skin.white(x, y);
        runs += now && !inside;
        inside = now;
    }
    return runs;
}

TEST(PictureResources, SkinsKeepTheWhiteRules)
{
    struct Case {
        WORD id;
        int fullFrom;  // every row from here down is inside
    };
    for (const Case& c : {Case{IDB_SKIN_LAUNCHER, 80}, Case{IDB_SKIN_SERVERLIST, 77}}) {
        SCOPED_TRACE(c.id);
        Bitmap skin(c.id);
        ASSERT_TRUE(skin.complete());
        int white = 0, maxRuns = 0;
        for (int y = 0; y < skin.height(); ++y) {
            for (int x = 0; x < skin.width(); ++x) {
                std::uint32_t p = skin.at(x, y);
                white += p == 0xFFFFFF;
                if (y >= c.fullFrom && p == 0xFFFFFF) {
                    ADD_FAILURE() << "white at (" << x << ", " << y << ")";
                }
            }
            maxRuns = std::max(maxRuns, runsInRow(skin, y));
        }
        EXPECT_EQ(white, 29270);
        EXPECT_LE(maxRuns, 20);
        EXPECT_GT(runsInRow(skin, 0), 0) << "row 0 needs an inside pixel for the full bounding box";

        // The inside reaches both side edges somewhere in the band, so the
        // region's bounds span the picture.
        bool leftEdge = false, rightEdge = false;
        for (int y = 0; y < c.fullFrom; ++y) {
            leftEdge = leftEdge || !skin.white(0, y);
            rightEdge = rightEdge || !skin.white(799, y);
        }
        EXPECT_TRUE(leftEdge && rightEdge);
    }
}

TEST(PictureResources, SkinOutlinesDiffer)
{
    Bitmap launcher(IDB_SKIN_LAUNCHER);
    Bitmap serverList(IDB_SKIN_SERVERLIST);
    ASSERT_TRUE(launcher.complete() && serverList.complete());
    int differing = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 800; ++x)
            differing += launcher.white(x, y) != serverList.white(x, y);
    EXPECT_GT(differing, 1000);
}

// The glyphs the windows put their buttons over lie wholly inside the shape
// and under their window's buttons.
TEST(PictureResources, SkinGlyphsAreInsideAtTheirPlaces)
{
    struct Skin {
        WORD id;
        skins::WindowSkin window;
    };
    struct Glyph {
        skins::Glyph glyph;
        skins::Box skins::WindowSkin::*button;
    };
    for (const Skin& k :
         {Skin{IDB_SKIN_LAUNCHER, skins::kLauncherSkin}, Skin{IDB_SKIN_SERVERLIST, skins::kServerListSkin}}) {
        SCOPED_TRACE(k.id);
        Bitmap skin(k.id);
        ASSERT_TRUE(skin.complete());
        for (const Glyph& e : {Glyph{skins::kMinimizeGlyph, &skins::WindowSkin::minimize},
                               Glyph{skins::kCloseGlyph, &skins::WindowSkin::close}}) {
            const skins::Glyph& g = e.glyph;
            EXPECT_TRUE((k.window.*e.button).Contains(g.centreX, g.centreY)) << "the button lies over its glyph";
            for (int y = g.centreY - g.radius; y <= g.centreY + g.radius; ++y)
                for (int x = g.centreX - g.radius; x <= g.centreX + g.radius; ++x)
                    if (std::hypot(x - g.centreX, y - g.centreY) <= g.radius) {
                        ASSERT_FALSE(skin.white(x, y)) << "(" << x << ", " << y << ")";
                    }
        }
    }
}

// Both skins draw each glyph alike at its place: inside its disc the two
// agree pixel for pixel, and just outside it their bands differ.
TEST(PictureResources, BothSkinsDrawTheGlyphsAtTheirPlaces)
{
    Bitmap launcher(IDB_SKIN_LAUNCHER);
    Bitmap serverList(IDB_SKIN_SERVERLIST);
    ASSERT_TRUE(launcher.complete() && serverList.complete());
    for (const skins::Glyph& g : {skins::kMinimizeGlyph, skins::kCloseGlyph}) {
        SCOPED_TRACE(g.centreX);
        int ring = 0;
        int ringDiffering = 0;
        for (int y = g.centreY - g.radius - 4; y <= g.centreY + g.radius + 4; ++y) {
            for (int x = g.centreX - g.radius - 4; x <= g.centreX + g.radius + 4; ++x) {
                // From the pixel's middle; a pixel either side of the rim
                // is partly the glyph and partly the band.
                const double distance = std::hypot(x + 0.5 - g.centreX, y + 0.5 - g.centreY);
                if (distance <= g.radius - 1) {
                    ASSERT_EQ(launcher.at(x, y), serverList.at(x, y)) << "(" << x << ", " << y << ")";
                } else if (distance >= g.radius + 1 && distance <= g.radius + 4) {
                    ++ring;
                    ringDiffering += launcher.at(x, y) != serverList.at(x, y);
                }
            }
        }
        EXPECT_GT(ringDiffering, ring * 9 / 10) << "the glyph reaches past its radius";
    }
}

TEST(PictureResources, ButtonPicturesAreDiscsOnWhite)
{
    // Each disc is centred on its picture and reaches the corners of the
    // launcher's button; the close disc is wider than its picture.
    struct Case {
        WORD id;
        skins::ButtonPicture picture;
    };
    for (const Case& c :
         {Case{IDB_BUTTON_CLOSE, skins::kClosePicture}, Case{IDB_BUTTON_MINIMIZE, skins::kMinimizePicture}}) {
        SCOPED_TRACE(c.id);
        Bitmap picture(c.id);
        ASSERT_TRUE(picture.complete());
        EXPECT_EQ(picture.width(), c.picture.width);
        EXPECT_EQ(picture.height(), c.picture.height);
        double cx = (picture.width() - 1) / 2.0;
        double cy = (picture.height() - 1) / 2.0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                // A pixel of anti-aliasing either side of the rim.
                double distance = std::hypot(x - cx, y - cy);
                if (distance > c.picture.discRadius + 1) {
                    EXPECT_TRUE(picture.white(x, y)) << "(" << x << ", " << y << ")";
                }
                if (distance < c.picture.discRadius - 1) {
                    EXPECT_FALSE(picture.white(x, y)) << "(" << x << ", " << y << ")";
                }
            }
        }
        EXPECT_TRUE(picture.white(0, 0));
        EXPECT_TRUE(picture.white(picture.width() - 1, picture.height() - 1));
    }
}

TEST(PictureResources, IconGroupHoldsThreeImagesWithMasks)
{
    auto group = resourceBytes(RT_GROUP_ICON, IDI_APP, kChinesePrc);
    ASSERT_EQ(group.size(), 6u + 3 * 14);
    EXPECT_EQ(readAt<WORD>(group, 0), 0);
    EXPECT_EQ(readAt<WORD>(group, 2), 1);  // icons
    ASSERT_EQ(readAt<WORD>(group, 4), 3);
    const int sizes[] = {16, 32, 48};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(sizes[i]);
        std::size_t entry = 6 + 14 * static_cast<std::size_t>(i);
        int size = sizes[i];
        EXPECT_EQ(group[entry], size);
        EXPECT_EQ(group[entry + 1], size);
        EXPECT_EQ(readAt<WORD>(group, entry + 4), 1);   // planes
        EXPECT_EQ(readAt<WORD>(group, entry + 6), 32);  // bits per pixel
        WORD imageId = readAt<WORD>(group, entry + 12);
        EXPECT_EQ(imageId, i + 1);

        auto image = resourceBytes(RT_ICON, imageId, kChinesePrc);
        std::size_t maskRow = (static_cast<std::size_t>(size) + 31) / 32 * 4;
        std::size_t colourBytes = static_cast<std::size_t>(size * size) * 4;
        ASSERT_EQ(image.size(), 40 + colourBytes + maskRow * static_cast<std::size_t>(size));
        EXPECT_EQ(readAt<DWORD>(group, entry + 8), image.size());
        auto header = readAt<BITMAPINFOHEADER>(image, 0);
        EXPECT_EQ(header.biWidth, size);
        EXPECT_EQ(header.biHeight, 2 * size);  // colour rows and mask rows
        EXPECT_EQ(header.biBitCount, 32);

        // The mask is set exactly where the colour image is transparent, and
        // the icon has both.
        int transparent = 0, opaque = 0;
        for (int row = 0; row < size; ++row) {
            for (int x = 0; x < size; ++x) {
                BYTE alpha = image[40 + (static_cast<std::size_t>(row * size + x)) * 4 + 3];
                BYTE maskByte =
                    image[40 + colourBytes + static_cast<std::size_t>(row) * maskRow + static_cast<std::size_t>(x / 8)];
                bool masked = maskByte & (0x80 >> (x % 8));
                EXPECT_EQ(masked, alpha == 0) << "(" << x << ", " << row << ")";
                transparent += alpha == 0;
                opaque += alpha == 255;
            }
        }
        EXPECT_GT(transparent, 0);
        EXPECT_GT(opaque, size * size / 2);
    }
}

}  // namespace

// Each button shows the middle of its picture. On the launcher skin that
// middle is the skin itself, so the buttons cannot be told from the band
// they sit on; the server-list window's smaller buttons show only the
// insides of the glyphs, which both skins draw alike.
TEST(PictureResources, LauncherButtonsShowTheSkinBeneathThem)
{
    struct Button {
        WORD picture;
        int x, y, width, height;
    };
    const skins::Box& close = skins::kLauncherSkin.close;
    const skins::Box& minimize = skins::kLauncherSkin.minimize;
    const Button buttons[] = {
        {IDB_BUTTON_CLOSE, close.x, close.y, close.width, close.height},
        {IDB_BUTTON_MINIMIZE, minimize.x, minimize.y, minimize.width, minimize.height},
    };
    Bitmap skin(IDB_SKIN_LAUNCHER);
    ASSERT_TRUE(skin.complete());
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.picture);
        Bitmap picture(b.picture);
        ASSERT_TRUE(picture.complete());
        int left = (picture.width() - b.width) / 2;
        int top = (picture.height() - b.height) / 2;
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x)
                ASSERT_EQ(picture.at(left + x, top + y), skin.at(b.x + x, b.y + y)) << "(" << x << ", " << y << ")";
    }
}
