// Draws the launcher's pictures into a directory:
//   skin_launcher.bmp, skin_serverlist.bmp, button_close.bmp,
//   button_minimize.bmp, varnek.ico, icon256.png (the desktop icon theme's
//   large size, which the icon resource does not carry)
// and, for people to look at, a .png of each and a preview of each skin as
// its shaped window shows it. The output depends only on this code and the
// installed fonts: nothing is random.
#include "res/SkinGeometry.h"
#include "tools/pictures/Glyphs.h"
#include "tools/pictures/PictureFiles.h"
#include "tools/pictures/Skin.h"

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

using namespace pictures;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output directory>\n", argv[0]);
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";

    const struct {
        SkinKind kind;
        const char* name;
    } kinds[] = {{SkinKind::Launcher, "skin_launcher"}, {SkinKind::ServerList, "skin_serverlist"}};
    cairo_surface_t* skins[] = {makeSkin(kinds[0].kind), makeSkin(kinds[1].kind)};

    // Each picture is cut from the launcher skin around its glyph, where the
    // launcher's button shows the middle of the picture.
    auto cut = [&](const skins::Box& button, const skins::ButtonPicture& picture) {
        return makeButtonPicture(skins[0], skins::PictureLeft(button, picture), skins::PictureTop(button, picture),
                                 picture.width, picture.height, picture.discRadius);
    };
    cairo_surface_t* close = cut(skins::kLauncherSkin.close, skins::kClosePicture);
    cairo_surface_t* minimize = cut(skins::kLauncherSkin.minimize, skins::kMinimizePicture);
    writeBmp(close, dir + "button_close.bmp");
    writeBmp(minimize, dir + "button_minimize.bmp");
    writePng(close, dir + "button_close.png");
    writePng(minimize, dir + "button_minimize.png");

    for (std::size_t i = 0; i < std::size(kinds); ++i) {
        writeBmp(skins[i], dir + kinds[i].name + ".bmp");
        writePng(skins[i], dir + kinds[i].name + ".png");
        cairo_surface_t* preview = makeSkinPreview(kinds[i].kind, skins[i], close, minimize);
        writePng(preview, dir + kinds[i].name + "_window.png");
        cairo_surface_destroy(preview);
        cairo_surface_destroy(skins[i]);
    }

    std::vector<cairo_surface_t*> icons = {makeIcon(16), makeIcon(32), makeIcon(48)};
    writeIco(icons, dir + "varnek.ico");
    const char* iconNames[] = {"icon16.png", "icon32.png", "icon48.png"};
    for (std::size_t i = 0; i < icons.size(); ++i) {
        writePng(icons[i], dir + iconNames[i]);
        cairo_surface_destroy(icons[i]);
    }

    cairo_surface_t* large = makeIcon(256);
    writePng(large, dir + "icon256.png");
    cairo_surface_destroy(large);

    cairo_surface_destroy(close);
    cairo_surface_destroy(minimize);
    return 0;
}
