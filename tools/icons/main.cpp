// Writes the images of the application icon IDI_APP of a compiled resource
// file as PNG pictures, for the desktop's icon theme:
//   varnek_icon_export <file.res> <output directory> <size>...
// writes <output directory>/<size>x<size>/varnek.png for each size. The
// images are read the way the launcher reads its own icon, through the
// platform's resource index and icon loading, so the desktop shows the
// pixels the windows show. A size the icon group has no image of fails.
#include "platform/win/base/ResourceModule.h"
#include "platform/win/gdi/Icon.h"
#include "platform/win/user/WinUser.h"
#include "res/resource.h"

#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <file.res> <output directory> <size>...\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<BYTE> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    HMODULE module = win::LoadModuleFromResBytes(bytes);
    if (!module) {
        std::fprintf(stderr, "%s: %s is not a resource file\n", argv[0], argv[1]);
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        HICON icon = static_cast<HICON>(::LoadImageW(module, MAKEINTRESOURCEW(IDI_APP), IMAGE_ICON, size, size, 0));
        const auto pixels = win::GetIconPixels(icon);
        if (!pixels || pixels->width != size || pixels->height != size) {
            std::fprintf(stderr, "%s: the icon has no %d x %d image\n", argv[0], size, size);
            return 1;
        }
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path dir = std::filesystem::path(argv[2]) / name;
        std::filesystem::create_directories(dir);
        cairo_surface_t* surface = cairo_image_surface_create_for_data(const_cast<unsigned char*>(pixels->pixels),
                                                                       CAIRO_FORMAT_ARGB32, size, size, pixels->stride);
        const cairo_status_t status = cairo_surface_write_to_png(surface, (dir / "varnek.png").c_str());
        cairo_surface_destroy(surface);
        ::DestroyIcon(icon);
        if (status != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], (dir / "varnek.png").c_str());
            return 1;
        }
    }
    win::UnloadModule(module);
    return 0;
}
