#include "platform/display/HeadlessPresenter.h"
#include "platform/win/WinGdi.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowSystem.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace {

LRESULT CALLBACK RedProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps{};
        HDC hdc = BeginPaint(hwnd, &ps);
        RECT r{};
        GetClientRect(hwnd, &r);
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(hdc, &r, red);
        DeleteObject(red);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

class ScreenCapture : public ::testing::Test {
protected:
    ScreenCapture()
    {
        world.SetScreen(40, 30, {0, 0, 40, 20});
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = RedProc;
        wc.lpszClassName = u"Red";
        RegisterClassExW(&wc);
    }
    test::HeadlessWorld world;
};

TEST_F(ScreenCapture, ShapedWindowOverDesktopAndTaskbarExactPixels)
{
    HWND h = CreateWindowExW(0, u"Red", u"r", WS_POPUP, 10, 5, 8, 6, nullptr, nullptr, nullptr, nullptr);
    // An L shape: the top row band and the left column band of the window.
    HRGN shape = CreateRectRgn(0, 0, 8, 2);
    HRGN column = CreateRectRgn(0, 2, 3, 6);
    CombineRgn(shape, shape, column, RGN_OR);
    DeleteObject(column);
    ASSERT_TRUE(SetWindowRgn(h, shape, FALSE));
    ShowWindow(h, SW_SHOW);
    world.Pump();

    const display::Screenshot shot = world.CaptureScreen();
    ASSERT_EQ(shot.width, 40);
    ASSERT_EQ(shot.height, 30);
    const std::uint32_t desk = display::HeadlessPresenter::kDesktopColor;
    const std::uint32_t red = 0xFF0000;
    struct Probe {
        int x, y;
        std::uint32_t color;
        const char* what;
    };
    for (const Probe& p : {Probe{10, 5, red, "top-left of the shape"}, Probe{17, 6, red, "end of the top band"},
                           Probe{18, 5, desk, "right of the window"}, Probe{12, 10, red, "bottom of the column"},
                           Probe{13, 7, desk, "outside the L, inside the rectangle"},
                           Probe{12, 11, desk, "below the window"}, Probe{0, 0, desk, "desktop corner"},
                           Probe{0, 20, display::HeadlessPresenter::kTaskbarColor, "taskbar strip"},
                           Probe{6, 25, display::HeadlessPresenter::kTaskbarButtonColor, "the window's button"}}) {
        EXPECT_EQ(shot.At(p.x, p.y), p.color) << p.what << " at " << p.x << "," << p.y;
    }

    ShowWindow(h, SW_MINIMIZE);
    const display::Screenshot minimized = world.CaptureScreen();
    EXPECT_EQ(minimized.At(10, 5), desk) << "a minimized window is not on the screen";
    EXPECT_EQ(minimized.At(6, 25), display::HeadlessPresenter::kTaskbarButtonColor) << "but keeps its button";

    const std::string path =
        (std::filesystem::temp_directory_path() / ("varnek-capture-" + std::to_string(::getpid()) + ".png")).string();
    ASSERT_TRUE(world.Capture(path));
    EXPECT_GT(std::filesystem::file_size(path), 0u);
    std::remove(path.c_str());
}

TEST_F(ScreenCapture, AnEmptyRegionShowsNothingOfTheWindow)
{
    HWND h = CreateWindowExW(0, u"Red", u"r", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(SetWindowRgn(h, CreateRectRgn(0, 0, 0, 0), TRUE));
    world.Pump();
    EXPECT_EQ(world.CaptureScreen().At(5, 5), display::HeadlessPresenter::kDesktopColor);
}

}  // namespace
