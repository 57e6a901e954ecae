/*
 * Builds BMP and ICO files from cairo surfaces in memory, byte by byte, and saves each in one
 * write; PNG output is left to cairo. Both formats share the info header and pixelAt, which turns
 * cairo's premultiplied pixels into plain colours. Sizes and offsets are written ahead of the data
 * they describe, so they must agree with the loops that follow. A failed write ends the process
 * with status 1.
 */
#include "tools/pictures/PictureFiles.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace pictures {
namespace {

constexpr std::int32_t kPixelsPerMetre = 4724;  // 120 dots per inch

// Stores multi-byte values low byte first whatever the host's byte order, as BMP and ICO require:
// u32(40) appends 28 00 00 00.
class Bytes {
public:
    void u8(std::uint8_t v) { m_data.push_back(v); }
    void u16(std::uint16_t v)
    {
        u8(static_cast<std::uint8_t>(v));
        u8(static_cast<std::uint8_t>(v >> 8));
    }
    void u32(std::uint32_t v)
    {
        u16(static_cast<std::uint16_t>(v));
        u16(static_cast<std::uint16_t>(v >> 16));
    }
    std::size_t size() const { return m_data.size(); }
    const std::vector<std::uint8_t>& data() const { return m_data; }
    void append(const Bytes& other) { m_data.insert(m_data.end(), other.m_data.begin(), other.m_data.end()); }

private:
    std::vector<std::uint8_t> m_data;
};

// Appends the 40-byte BITMAPINFOHEADER. The order and width of these calls are the file layout,
// and a positive height means that rows are stored bottom-up.
void infoHeader(Bytes& out, int width, int height, int bitCount, std::uint32_t imageSize, std::int32_t resolution)
{
    out.u32(40);
    out.u32(static_cast<std::uint32_t>(width));
    out.u32(static_cast<std::uint32_t>(height));
    out.u16(1);
    out.u16(static_cast<std::uint16_t>(bitCount));
    out.u32(0);  // BI_RGB
    out.u32(imageSize);
    out.u32(static_cast<std::uint32_t>(resolution));
    out.u32(static_cast<std::uint32_t>(resolution));
    out.u32(0);
    out.u32(0);
}

// The pixel at (x, y) as 0xAARRGGBB with the colour no longer premultiplied.
std::uint32_t pixelAt(cairo_surface_t* surface, int x, int y)
{
    // The stride counts bytes and can include padding, so the row is found in bytes before the
    // cast to 32-bit pixels.
    const unsigned char* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    std::uint32_t value = reinterpret_cast<const std::uint32_t*>(row)[x];
    // RGB24 leaves the top byte undefined, so full alpha is put there.
    if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32)
        return value | 0xFF000000u;
    std::uint32_t alpha = value >> 24;
    // Also keeps the division below from dividing by zero.
    if (alpha == 0)
        return 0;
    auto channel = [&](int shift) {
        std::uint32_t c = (value >> shift) & 0xFF;
        // Adding half of alpha rounds to nearest: a stored 64 at alpha 128 gives (16320 + 64) /
        // 128 = 128. The cap holds a channel greater than its alpha to 255.
        return std::min<std::uint32_t>(255, (c * 255 + alpha / 2) / alpha);
    };
    return (alpha << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

void save(const Bytes& bytes, const std::string& path)
{
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data().data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in a failed state, so this one test covers opening as well
    // as writing.
    if (!file) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

}  // namespace

void writeBmp(cairo_surface_t* surface, const std::string& path)
{
    // Pending drawing must reach the pixel memory before it is read directly.
    cairo_surface_flush(surface);
    int width = cairo_image_surface_get_width(surface);
    int height = cairo_image_surface_get_height(surface);
    // BMP rows are padded to a multiple of 4 bytes: a width of 3 needs 9 bytes and takes 12.
    int rowBytes = (width * 3 + 3) / 4 * 4;
    auto imageSize = static_cast<std::uint32_t>(rowBytes * height);

    Bytes out;
    out.u8('B');
    out.u8('M');
    out.u32(14 + 40 + imageSize);
    out.u32(0);
    out.u32(14 + 40);
    infoHeader(out, width, height, 24, imageSize, kPixelsPerMetre);
    // The bottom row goes first to match the positive height, and each pixel is written blue,
    // green, red.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t p = pixelAt(surface, x, y);
            out.u8(static_cast<std::uint8_t>(p));
            out.u8(static_cast<std::uint8_t>(p >> 8));
            out.u8(static_cast<std::uint8_t>(p >> 16));
        }
        for (int pad = width * 3; pad < rowBytes; ++pad)
            out.u8(0);
    }
    save(out, path);
}

void writeIco(const std::vector<cairo_surface_t*>& images, const std::string& path)
{
    std::vector<Bytes> encoded;
    for (cairo_surface_t* image : images) {
        cairo_surface_flush(image);
        // The width stands for the height too, so images have to be square.
        int size = cairo_image_surface_get_width(image);
        // One bit per pixel, padded to whole 4-byte groups: size 48 gives 79 / 32 = 2 groups, or 8
        // bytes.
        int maskRowBytes = (size + 31) / 32 * 4;
        auto imageSize = static_cast<std::uint32_t>(size * size * 4 + maskRowBytes * size);
        Bytes out;
        // An icon image's height counts the colour rows and the mask rows.
        infoHeader(out, size, size * 2, 32, imageSize, 0);
        for (int y = size - 1; y >= 0; --y)
            for (int x = 0; x < size; ++x)
                out.u32(pixelAt(image, x, y));
        for (int y = size - 1; y >= 0; --y) {
            std::vector<std::uint8_t> row(static_cast<std::size_t>(maskRowBytes), 0);
            // The leftmost pixel takes the highest bit: x = 10 sets 0x80 >> 2 = 0x20 in byte 1.
            for (int x = 0; x < size; ++x)
                if ((pixelAt(image, x, y) >> 24) == 0)
                    row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            for (std::uint8_t b : row)
                out.u8(b);
        }
        encoded.push_back(out);
    }

    Bytes out;
    out.u16(0);
    out.u16(1);  // icon, not cursor
    out.u16(static_cast<std::uint16_t>(images.size()));
    // Image data starts after the 6-byte header and one 16-byte entry per image, so with two
    // images the first lies at 38.
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        int size = cairo_image_surface_get_width(images[i]);
        // The field is one byte wide; 256 wraps to 0, which the format reads as 256.
        out.u8(static_cast<std::uint8_t>(size));
        out.u8(static_cast<std::uint8_t>(size));
        out.u8(0);  // no palette
        out.u8(0);
        out.u16(1);
        out.u16(32);
        out.u32(static_cast<std::uint32_t>(encoded[i].size()));
        out.u32(offset);
        offset += static_cast<std::uint32_t>(encoded[i].size());
    }
    // Must follow the order of the entries, because each offset adds up the images before it.
    for (const Bytes& image : encoded)
        out.append(image);
    save(out, path);
}

void writePng(cairo_surface_t* surface, const std::string& path)
{
    if (cairo_surface_write_to_png(surface, path.c_str()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

}  // namespace pictures
