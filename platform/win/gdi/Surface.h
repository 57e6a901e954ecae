// A window's pixels, shared by the window system (which owns one per
// top-level window, sized to its window rectangle) and GDI (which draws into
// it through window and client device contexts).
//
// Layout: top-down rows, `stride` bytes apart (a multiple of 4), 4 bytes per
// pixel in the order blue, green, red, unused: the byte order of a 32-bit
// BI_RGB DIB and of cairo's CAIRO_FORMAT_RGB24 on little-endian machines, so
// cairo can draw into it in place.
#pragma once

#include "platform/win/base/WinDef.h"

#include <cstdint>
#include <cstdlib>
#include <new>
#include <optional>
#include <utility>
#include <vector>

namespace win {

// Hands out zeroed memory without writing it: large blocks come straight
// from fresh pages, which stay out of the process's memory until something
// draws on them (the desktop's screen-sized surface, mostly never).
template <class T>
struct ZeroPagesAllocator {
    using value_type = T;
    ZeroPagesAllocator() = default;
    template <class U>
    ZeroPagesAllocator(const ZeroPagesAllocator<U>&)
    {
    }
    T* allocate(std::size_t n)
    {
        if (void* p = std::calloc(n, sizeof(T)))
            return static_cast<T*>(p);
        throw std::bad_alloc();
    }
    void deallocate(T* p, std::size_t) { std::free(p); }
    // Value-initialising an element is leaving the zero in place.
    template <class U>
    void construct(U*)
    {
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    friend bool operator==(const ZeroPagesAllocator&, const ZeroPagesAllocator&) { return true; }
};

struct Surface {
    int width = 0;
    int height = 0;
    int stride = 0;
    std::vector<std::uint8_t, ZeroPagesAllocator<std::uint8_t>> pixels;

    // False when the pixels cannot be had (no memory, or a test's
    // allocation fault): the surface is left as it was.
    [[nodiscard]] bool Resize(int w, int h);
    std::uint8_t* Row(int y) { return pixels.data() + static_cast<std::size_t>(y) * stride; }
    const std::uint8_t* Row(int y) const { return pixels.data() + static_cast<std::size_t>(y) * stride; }
};

// What a device context over a window draws into: the top-level surface, the
// offset of the context's origin in it, and the rectangle (in surface
// coordinates) outside which nothing may be drawn, already cut to the window,
// its ancestors and the surface.
struct SurfaceTarget {
    Surface* surface = nullptr;
    POINT origin{0, 0};
    RECT clip{0, 0, 0, 0};
    // Parts of `clip` (surface coordinates) that must stay untouched too:
    // the visible children of a WS_CLIPCHILDREN window.
    std::vector<RECT> excluded;
};

enum class SurfaceArea { Client, Window };

// Window surfaces belong to the window system, which installs the one
// resolver GDI asks for them (GetDC, GetWindowDC, BeginPaint); an empty
// resolver removes it.
using WindowSurfaceResolver = std::optional<SurfaceTarget> (*)(HWND hwnd, SurfaceArea area);
void SetWindowSurfaceResolver(WindowSurfaceResolver resolver);

// nullopt when the handle is not a window or no window system is installed.
std::optional<SurfaceTarget> GetWindowSurface(HWND hwnd, SurfaceArea area);

}  // namespace win
