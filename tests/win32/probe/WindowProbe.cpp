// Reports, through the real Win32 API, what a running launcher's top-level
// window looks like, for the Windows scenario test that runs it under Wine:
//
//   varnek_probe window <title>
//       one line per fact: rect, caption, visible, iconic, the work area,
//       the region's kind and box, the two buttons; status 3 when no
//       visible window has that title
//   varnek_probe about <title>
//       sends the window the system menu's About command, as its item does
//   varnek_probe dialog <title>
//       the window's rect and owner, then one line per child: id, class,
//       style bits, visibility and text (UTF-8)
//   varnek_probe region-vs-skin <title> <exe> <bitmap id>
//       compares the window's region with the skin bitmap in the
//       executable's resources pixel by pixel: every pixel that is not pure
//       white inside, every white one outside; prints the mismatches
#include "res/resource.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

HWND FindLauncherWindow(const wchar_t* title)
{
    HWND hwnd = ::FindWindowW(nullptr, title);
    return hwnd && ::IsWindowVisible(hwnd) ? hwnd : nullptr;
}

void PrintRect(const char* name, const RECT& rc)
{
    std::printf("%s=%ld,%ld,%ld,%ld\n", name, rc.left, rc.top, rc.right, rc.bottom);
}

void PrintButton(HWND hwnd, int id, const char* name)
{
    HWND button = ::GetDlgItem(hwnd, id);
    if (!button) {
        std::printf("%s=none\n", name);
        return;
    }
    RECT rc{};
    ::GetWindowRect(button, &rc);
    ::MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&rc), 2);
    wchar_t cls[64] = {};
    ::GetClassNameW(button, cls, 64);
    const LONG style = ::GetWindowLongW(button, GWL_STYLE);
    const bool bitmap = ::SendMessageW(button, BM_GETIMAGE, IMAGE_BITMAP, 0) != 0;
    std::printf("%s=%ld,%ld,%ld,%ld visible=%d class=%ls bitmap=%d bs_bitmap=%d\n", name, rc.left, rc.top, rc.right,
                rc.bottom, ::IsWindowVisible(button) ? 1 : 0, cls, bitmap ? 1 : 0, (style & BS_BITMAP) ? 1 : 0);
}

int ReportWindow(HWND hwnd)
{
    RECT rc{};
    ::GetWindowRect(hwnd, &rc);
    PrintRect("rect", rc);
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    PrintRect("workarea", work);
    wchar_t caption[256] = {};
    ::GetWindowTextW(hwnd, caption, 256);
    std::printf("caption=%ls\n", caption);
    std::printf("iconic=%d\n", ::IsIconic(hwnd) ? 1 : 0);
    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    const int kind = ::GetWindowRgn(hwnd, region);
    RECT box{};
    ::GetRgnBox(region, &box);
    ::DeleteObject(region);
    std::printf("region=%s\n", kind == COMPLEXREGION ? "complex" : kind == SIMPLEREGION ? "simple" : "none");
    PrintRect("regionbox", box);
    PrintButton(hwnd, IDOK, "close");
    PrintButton(hwnd, IDCANCEL, "minimize");
    return 0;
}

std::string Utf8(const wchar_t* text)
{
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? size - 1 : 0, '\0');
    if (size > 1)
        ::WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    return out;
}

BOOL CALLBACK PrintChild(HWND child, LPARAM)
{
    wchar_t cls[64] = {};
    ::GetClassNameW(child, cls, 64);
    wchar_t text[256] = {};
    ::GetWindowTextW(child, text, 256);
    const LONG style = ::GetWindowLongW(child, GWL_STYLE);
    std::printf("child id=%d class=%s style=%04lx visible=%d text=%s\n", ::GetDlgCtrlID(child), Utf8(cls).c_str(),
                static_cast<unsigned long>(style & 0xFFFF), ::IsWindowVisible(child) ? 1 : 0, Utf8(text).c_str());
    return TRUE;
}

int ReportDialog(HWND hwnd)
{
    RECT rc{};
    ::GetWindowRect(hwnd, &rc);
    PrintRect("rect", rc);
    wchar_t owner[256] = {};
    if (HWND hwndOwner = ::GetWindow(hwnd, GW_OWNER))
        ::GetWindowTextW(hwndOwner, owner, 256);
    std::printf("owner=%s\n", Utf8(owner).c_str());
    ::EnumChildWindows(hwnd, &PrintChild, 0);
    return 0;
}

int CompareRegionWithSkin(HWND hwnd, const wchar_t* exe, int bitmapId)
{
    HMODULE module = ::LoadLibraryExW(exe, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) {
        std::printf("cannot load %ls\n", exe);
        return 4;
    }
    auto* bitmap =
        static_cast<HBITMAP>(::LoadImageW(module, MAKEINTRESOURCEW(bitmapId), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!bitmap) {
        std::printf("no bitmap %d\n", bitmapId);
        return 4;
    }
    BITMAP info{};
    ::GetObjectW(bitmap, sizeof(info), &info);
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = info.bmWidth;
    bmi.bmiHeader.biHeight = -info.bmHeight;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    std::basic_string<DWORD> pixels(static_cast<size_t>(info.bmWidth) * info.bmHeight, 0);
    HDC dc = ::GetDC(nullptr);
    ::GetDIBits(dc, bitmap, 0, info.bmHeight, pixels.data(), &bmi, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, dc);
    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    ::GetWindowRgn(hwnd, region);
    long inside = 0;
    long mismatches = 0;
    for (int y = 0; y < info.bmHeight; ++y) {
        for (int x = 0; x < info.bmWidth; ++x) {
            const bool white = (pixels[static_cast<size_t>(y) * info.bmWidth + x] & 0xFFFFFF) == 0xFFFFFF;
            const bool in = ::PtInRegion(region, x, y) != FALSE;
            inside += in ? 1 : 0;
            mismatches += in == white ? 1 : 0;
        }
    }
    std::printf("skin=%ldx%ld inside=%ld mismatches=%ld\n", info.bmWidth, info.bmHeight, inside, mismatches);
    ::DeleteObject(region);
    ::DeleteObject(bitmap);
    ::FreeLibrary(module);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: varnek_probe window|about|dialog|region-vs-skin <title> [<exe> <bitmap id>]\n");
        return 2;
    }
    const std::wstring command = argv[1];
    HWND hwnd = FindLauncherWindow(argv[2]);
    if (!hwnd) {
        std::printf("no window\n");
        return 3;
    }
    if (command == L"window")
        return ReportWindow(hwnd);
    if (command == L"dialog")
        return ReportDialog(hwnd);
    if (command == L"about")
        return ::PostMessageW(hwnd, WM_SYSCOMMAND, IDM_ABOUT, 0) ? 0 : 4;
    if (command == L"region-vs-skin" && argc == 5)
        return CompareRegionWithSkin(hwnd, argv[3], std::wcstol(argv[4], nullptr, 10));
    return 2;
}
