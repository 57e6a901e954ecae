// Pictures and icons loaded from a module's resources.
//
// LoadBitmapW makes a new bitmap at every call, owned by the caller.
// LoadIconW hands out one shared icon per module and name for the life of the
// process; LoadImageW does the same with LR_SHARED and otherwise makes an
// icon the caller destroys.
#include "platform/win/gdi/Bitmap.h"
#include "platform/win/base/GdiObserver.h"
#include "platform/win/gdi/Icon.h"
#include "platform/win/base/WinBase.h"
#include "platform/win/user/WinUser.h"

#include <cstring>
#include <map>
#include <span>
#include <string>
#include <tuple>
#include <vector>

using namespace win::gdi;

namespace {

// The span views the resource in place, without a copy, so it holds only while the module stays
// loaded. A resource that is not found, cannot be locked or has size zero gives the same empty
// span, so callers need a single test.
std::span<const BYTE> ResourceBytes(HINSTANCE module, LPCWSTR name, LPCWSTR type)
{
    HRSRC info = FindResourceW(module, name, type);
    if (!info)
        return {};
    HGLOBAL data = LoadResource(module, info);
    const auto* bytes = static_cast<const BYTE*>(LockResource(data));
    DWORD size = SizeofResource(module, info);
    if (!bytes || !size)
        return {};
    return {bytes, size};
}

// Makes a map key that owns its text, so the key does not depend on the caller's pointer
// afterwards. An ordinal is a small number inside the pointer, not an address, and must be caught
// before the name is read as a string. It is stored as one UTF-16 unit after the "#", not as
// digits.
std::u16string NameKey(LPCWSTR name)
{
    if (IS_INTRESOURCE(name))
        return u"#" + std::u16string(1, static_cast<char16_t>(reinterpret_cast<ULONG_PTR>(name)));
    return name;
}

// Two lookups: the group directory yields the id of the picture for cx by cy, and that id then
// names the RT_ICON resource with the pixels. An id of 0 means the group offered none.
HICON LoadIconImage(HINSTANCE module, LPCWSTR name, int cx, int cy, bool shared)
{
    std::span<const BYTE> group = ResourceBytes(module, name, RT_GROUP_ICON);
    int id = LookupIconInGroup(group, cx, cy);
    if (!id)
        return nullptr;
    std::span<const BYTE> image = ResourceBytes(module, MAKEINTRESOURCEW(id), RT_ICON);
    return image.empty() ? nullptr : CreateIconFromImage(image, shared);
}

// The system's application icon: a framed window picture drawn here.
HICON SystemApplicationIcon()
{
    // The lambda runs at the first call only; later calls return the same handle.
    static HICON icon = [] {
        const int n = 32, maskRow = 4;
        // 40 header bytes, 32 * 32 * 4 = 4096 colour bytes and 32 * 4 = 128 mask bytes, 4264 in
        // all. The mask stays zero, which masks out no pixel.
        std::vector<BYTE> image(40 + n * n * 4 + n * maskRow, 0);
        // An icon's header counts colour and mask rows together, hence a height of 64 for 32
        // visible rows.
        BITMAPINFOHEADER h{40, n, 2 * n, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        std::memcpy(image.data(), &h, sizeof h);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Rows are stored bottom up: the top left pixel (0, 0) lands in row 31, at byte 40
                // + 31 * 32 * 4 = 4008.
                BYTE* p = image.data() + 40 + ((n - 1 - y) * n + x) * 4;
                bool frame = x < 2 || y < 2 || x >= n - 2 || y >= n - 2;
                bool title = y >= 2 && y < 8;
                // Bytes go blue, green, red, alpha, so the frame is RGB 40, 60, 80. It is tested
                // first and wins where it crosses the title band.
                p[0] = frame ? 80 : title ? 200 : 255;
                p[1] = frame ? 60 : title ? 120 : 255;
                p[2] = frame ? 40 : title ? 40 : 255;
                p[3] = 255;
            }
        return CreateIconFromImage(image, true);
    }();
    return icon;
}

}  // namespace

HBITMAP LoadBitmapW(HINSTANCE hInstance, LPCWSTR lpBitmapName)
{
    HBITMAP result = nullptr;
    if (hInstance && lpBitmapName) {
        std::span<const BYTE> block = ResourceBytes(hInstance, lpBitmapName, RT_BITMAP);
        // The executable's resources last as long as the process, so its
        // pictures read their rows in place; another module's may go first.
        if (!block.empty())
            result = win::CreateBitmapFromResourceBlock(
                block, hInstance == GetModuleHandleW(nullptr) ? win::BlockUse::Borrowed : win::BlockUse::Copied);
    }
    if (CurrentObserver()) {
        CallRecord r("LoadBitmapW");
        r.Arg("hInstance", HandleArg(hInstance));
        if (IS_INTRESOURCE(lpBitmapName))
            r.Arg("id", static_cast<std::int64_t>(reinterpret_cast<ULONG_PTR>(lpBitmapName)));
        r.Result(result);
    }
    return result;
}

HICON LoadIconW(HINSTANCE hInstance, LPCWSTR lpIconName)
{
    if (!lpIconName)
        return nullptr;
    // Without a module only the system's application icon can be asked for.
    if (!hInstance)
        return lpIconName == IDI_APPLICATION ? SystemApplicationIcon() : nullptr;
    static std::map<std::pair<HINSTANCE, std::u16string>, HICON> shared;
    auto key = std::pair{hInstance, NameKey(lpIconName)};
    if (auto it = shared.find(key); it != shared.end())
        return it->second;
    HICON icon = LoadIconImage(hInstance, lpIconName, 32, 32, true);
    // Only successes are kept, so a name that failed is looked up again at the next call.
    if (icon)
        shared.emplace(key, icon);
    return icon;
}

HANDLE LoadImageW(HINSTANCE hInst, LPCWSTR name, UINT type, int cx, int cy, UINT fuLoad)
{
    if (type == IMAGE_BITMAP)
        return LoadBitmapW(hInst, name);
    if (type != IMAGE_ICON)
        return nullptr;
    if (cx == 0 && cy == 0 && (fuLoad & LR_DEFAULTSIZE)) {
        cx = 32;
        cy = 32;
    }
    if (fuLoad & LR_SHARED) {
        // The 32 x 32 case goes through LoadIconW so that both functions hand out the same shared
        // handle.
        if (cx == 32 && cy == 32)
            return LoadIconW(hInst, name);
        static std::map<std::tuple<HINSTANCE, std::u16string, int, int>, HICON> sized;
        // The size is part of the key: 16 x 16 and 48 x 48 of one name are separate icons.
        auto key = std::tuple{hInst, NameKey(name), cx, cy};
        if (auto it = sized.find(key); it != sized.end())
            return it->second;
        HICON icon = hInst ? LoadIconImage(hInst, name, cx, cy, true) : nullptr;
        if (icon)
            sized.emplace(key, icon);
        return icon;
    }
    // Each zero side is replaced on its own: cx 16 with cy 0 asks for 16 x 32.
    return hInst ? LoadIconImage(hInst, name, cx ? cx : 32, cy ? cy : 32, false) : nullptr;
}
