// Draws the launcher's pictures into a directory:
//   skin_launcher.bmp, skin_serverlist.bmp, button_close.bmp,
//   button_minimize.bmp, varnek.ico
// and, for people to look at, a .png of each and a preview of each skin as
// its shaped window shows it. The output depends only on this code and the
// installed fonts: nothing is random.
#include "tools/pictures/Glyphs.h"
#include "tools/pictures/PictureFiles.h"
#include "tools/pictures/Skin.h"

#include <cstdio>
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

    // The close picture is 40 x 42 and the minimize picture 46 x 48, each a
    // disc centred on the picture that the button shows the middle of. The
    // close button shows 28 x 32 of its picture, so its disc is as wide as
    // the picture allows (a pixel more, cut at the sides) to keep the white
    // corners out of sight.
    cairo_surface_t* close = makeButtonPicture(Glyph::Close, 40, 42, 21);
    cairo_surface_t* minimize = makeButtonPicture(Glyph::Minimize, 46, 48, 20);
    writeBmp(close, dir + "button_close.bmp");
    writeBmp(minimize, dir + "button_minimize.bmp");
    writePng(close, dir + "button_close.png");
    writePng(minimize, dir + "button_minimize.png");

    const struct {
        SkinKind kind;
        const char* name;
    } skins[] = {{SkinKind::Launcher, "skin_launcher"}, {SkinKind::ServerList, "skin_serverlist"}};
    for (const auto& s : skins) {
        cairo_surface_t* skin = makeSkin(s.kind);
        writeBmp(skin, dir + s.name + ".bmp");
        writePng(skin, dir + s.name + ".png");
        cairo_surface_t* preview = makeSkinPreview(s.kind, skin, close, minimize);
        writePng(preview, dir + s.name + "_window.png");
        cairo_surface_destroy(preview);
        cairo_surface_destroy(skin);
    }

    std::vector<cairo_surface_t*> icons = {makeIcon(16), makeIcon(32), makeIcon(48)};
    writeIco(icons, dir + "varnek.ico");
    const char* iconNames[] = {"icon16.png", "icon32.png", "icon48.png"};
    for (std::size_t i = 0; i < icons.size(); ++i) {
        writePng(icons[i], dir + iconNames[i]);
        cairo_surface_destroy(icons[i]);
    }

    cairo_surface_destroy(close);
    cairo_surface_destroy(minimize);
    return 0;
}
