// The skinned windows: shape, size and position from the skin, the drag from
// the face, presses through the cut-out pixels, the double-click difference,
// the minimized icon and what the screen shows after start-up.
#include "tests/app/LauncherWorld.h"

#include "platform/afx/MessageMap.h"
#include "platform/win/base/GdiObserver.h"
#include "platform/win/user/WindowSystem.h"
#include "res/SkinGeometry.h"
#include "skin/NoBorderDlg.h"
#include "skin/SkinPaint.h"

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace apptest {
namespace {

// A skinned window over any template, shaped from any bitmap number.
class CSkinProbeDlg : public CNoBorderDlg {
public:
    // Template and skin are given separately, so a test can pair a skin with a template of another
    // size, or with a bitmap number that does not exist.
    CSkinProbeDlg(UINT nIDTemplate, UINT nIDSkin) : CNoBorderDlg(nIDTemplate), m_nIDSkin(nIDSkin) {}

protected:
    BOOL OnInitDialog() override
    {
        // The base sets the dialog up first and the skin is applied last, so the size and position
        // that come with the skin stand over what the template gave.
        CNoBorderDlg::OnInitDialog();
        ApplySkinShape(m_nIDSkin);
        return TRUE;
    }

private:
    UINT m_nIDSkin;
};

// A skinned window painting a skin that cannot be loaded.
class CMissingSkinPaintDlg : public CSkinProbeDlg {
public:
    CMissingSkinPaintDlg() : CSkinProbeDlg(IDD_SERVERLIST, IDB_SKIN_SERVERLIST) {}

protected:
    // The shape comes from a skin that loads, while the paint asks for bitmap 999, which does not.
    // The failure is thus confined to painting.
    afx_msg void OnPaint() { PaintSkinOrIcon(999, nullptr); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMissingSkinPaintDlg, CSkinProbeDlg)
    ON_WM_PAINT()
END_MESSAGE_MAP()

// The main window with every default processing it asks for recorded.
class CRecordingLauncherDlg : public CVARNEKDlg {
public:
    std::vector<UINT> m_defaulted;

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // A message is recorded only when a handler passes it on or no handler takes it. One that
        // is swallowed by its handler never gets here, which is what the double-click test relies
        // on.
        m_defaulted.push_back(message);
        return CVARNEKDlg::DefWindowProc(message, wParam, lParam);
    }
};

class SkinWindow : public LauncherWorld {
protected:
    static CRect WindowRect(const CWnd& wnd)
    {
        CRect rect;
        wnd.GetWindowRect(&rect);
        return rect;
    }
    // (x, y) of the first pure-white pixel of a skin, scanning from the top.
    static std::optional<POINT> FirstWhitePixel(UINT nIDSkin)
    {
        // Only the top 80 rows are searched, the band that holds the cut-outs. The result is empty
        // when the bitmap cannot be loaded or the band has no pure white, so callers check it
        // before use. Both loops test for a found pixel, which ends the scan at the first one.
        HBITMAP hSkin = ::LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIDSkin));
        if (hSkin == nullptr)
            return std::nullopt;
        HDC hdc = ::CreateCompatibleDC(nullptr);
        // The bitmap is selected out again before it is deleted, since GDI does not delete a
        // bitmap that is still selected into a device context.
        HGDIOBJ hOld = ::SelectObject(hdc, hSkin);
        std::optional<POINT> white;
        for (int y = 0; y < 80 && !white; ++y)
            for (int x = 0; x < 800 && !white; ++x)
                if (::GetPixel(hdc, x, y) == RGB(255, 255, 255))
                    white = POINT{x, y};
        ::SelectObject(hdc, hOld);
        ::DeleteDC(hdc);
        ::DeleteObject(hSkin);
        return white;
    }
    static COLORREF PicturePixel(UINT nIDBitmap, int x, int y)
    {
        HBITMAP hSkin = ::LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIDBitmap));
        HDC hdc = ::CreateCompatibleDC(nullptr);
        HGDIOBJ hOld = ::SelectObject(hdc, hSkin);
        const COLORREF color = ::GetPixel(hdc, x, y);
        ::SelectObject(hdc, hOld);
        ::DeleteDC(hdc);
        ::DeleteObject(hSkin);
        return color;
    }
    // A press and a release with the queue handled after each, so a move
    // that the press starts sees the button still down.
    void PressAndRelease(const CWnd& wnd, int x, int y)
    {
        const POINT pt = ScreenPoint(wnd, x, y);
        m_world.Press(pt.x, pt.y);
        Pump();
        m_world.Release(pt.x, pt.y);
        Pump();
    }
    // The centred work-area position of an 800 x 510 window.
    static CRect CentredOnWorkArea()
    {
        RECT work{};
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        // 400 and 255 are half of 800 and 510. A work area from 0 to 1280 gives x = 640 - 400 =
        // 240, and one only 640 wide gives 320 - 400 = -80, a window that sticks out equally on
        // both sides.
        const int x = (work.left + work.right) / 2 - 400;
        const int y = (work.top + work.bottom) / 2 - 255;
        return CRect(x, y, x + 800, y + 510);
    }
};

TEST_F(SkinWindow, MainWindowIs800x510CentredShapedAndCaptioned)
{
    CVARNEKDlg& main = OpenMain();
    EXPECT_EQ(WindowRect(main), CentredOnWorkArea());
    CString strCaption;
    main.GetWindowText(strCaption);
    EXPECT_EQ(strCaption, u"Quorvane");
    // GetWindowRgn copies into a region that must already exist, hence the empty one made here.
    // The copy belongs to the test, which deletes it at the end.
    HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(main.GetWindowRgn(hRgn), ERROR);
    RECT box{};
    ::GetRgnBox(hRgn, &box);
    // The bounding box stays the full rectangle even with cut-outs, so it proves the size only.
    // The holes need the point checks that follow.
    EXPECT_EQ(CRect(box), CRect(0, 0, 800, 510));
    // The lower rows are inside whole; the top band has cut-outs.
    EXPECT_TRUE(::PtInRegion(hRgn, 0, 509));
    // Row 80 is the first one below the band that FirstWhitePixel searches.
    EXPECT_TRUE(::PtInRegion(hRgn, 799, 80));
    const std::optional<POINT> white = FirstWhitePixel(IDB_SKIN_LAUNCHER);
    ASSERT_TRUE(white.has_value());
    EXPECT_FALSE(::PtInRegion(hRgn, white->x, white->y));
    ::DeleteObject(hRgn);
}

// A screen narrower than the skin cuts neither the windows nor their shape.
TEST_F(SkinWindow, SkinnedWindowsKeepTheSkinsSizeOnASmallScreen)
{
    // The screen is set before any window is created, because the windows read the work area when
    // they place themselves. It is 160 pixels narrower than the skin.
    m_world.SetScreen(640, 900, RECT{0, 0, 640, 870});
    CVARNEKDlg& main = OpenMain();
    CVARNEKServicesDlg* pList = OpenServerList();
    ASSERT_NE(pList, nullptr);
    for (const CWnd* pWnd : {static_cast<const CWnd*>(&main), static_cast<const CWnd*>(pList)}) {
        EXPECT_EQ(WindowRect(*pWnd).Size(), CSize(800, 510));
        HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
        ASSERT_NE(::GetWindowRgn(pWnd->GetSafeHwnd(), hRgn), ERROR);
        RECT box{};
        ::GetRgnBox(hRgn, &box);
        EXPECT_EQ(CRect(box), CRect(0, 0, 800, 510));
        ::DeleteObject(hRgn);
    }
}

TEST_F(SkinWindow, SizeAndPositionDoNotFollowTheTemplate)
{
    // The About template is paired with the list's skin. If the template still had a say, the
    // window would come out in the size of the About box.
    CSkinProbeDlg probe(IDD_ABOUT, IDB_SKIN_SERVERLIST);
    ASSERT_TRUE(probe.Create(IDD_ABOUT, nullptr));
    EXPECT_EQ(WindowRect(probe), CentredOnWorkArea());
}

TEST_F(SkinWindow, ASkinThatCannotLoadGivesARectangularCaptionedWindow)
{
    CSkinProbeDlg probe(IDD_SERVERLIST, 999);
    ASSERT_TRUE(probe.Create(IDD_SERVERLIST, nullptr));
    HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
    // ERROR is the answer for a window without a region, so the window is not clipped and its
    // whole rectangle is visible and takes presses.
    EXPECT_EQ(probe.GetWindowRgn(hRgn), ERROR) << "no region: the full rectangle";
    ::DeleteObject(hRgn);
    // Size, position and caption are the same as with a good skin, so none of them may depend on
    // the picture having loaded.
    EXPECT_EQ(WindowRect(probe), CentredOnWorkArea());
    CString strCaption;
    probe.GetWindowText(strCaption);
    EXPECT_EQ(strCaption, u"Quorvane");
}

TEST_F(SkinWindow, ASkinThatCannotLoadPaintsNothingAndTheWindowIsStillPainted)
{
    CMissingSkinPaintDlg probe;
    ASSERT_TRUE(probe.Create(IDD_SERVERLIST, nullptr));
    probe.ShowWindow(SW_SHOW);
    // The first paint is let through before the observer is installed, so that the log holds just
    // the one repaint forced below.
    Pump();
    win::GdiCallLog log;
    {
        win::ScopedGdiObserver observe(log);
        probe.Invalidate(FALSE);
        // UpdateWindow paints at once instead of waiting for the queue, which keeps the paint
        // inside the observer's scope.
        probe.UpdateWindow();
    }
    EXPECT_TRUE(log.Named("BitBlt").empty());
    RECT rcUpdate{};
    // An update region left behind would make the system ask for WM_PAINT over and over, so a
    // paint that draws nothing still has to validate the window.
    EXPECT_FALSE(::GetUpdateRect(probe.GetSafeHwnd(), &rcUpdate, FALSE)) << "the dialog's own paint ended it";
    EXPECT_EQ(win::GetGdiLiveCounts().bitmaps, 0) << "nothing loaded is left";
}

TEST_F(SkinWindow, PressOnTheFaceDragsUntilRelease)
{
    CVARNEKDlg& main = OpenMain();
    const CRect before = WindowRect(main);
    const POINT press = ScreenPoint(main, 100, 100);
    m_world.Press(press.x, press.y);
    Pump();
    m_world.MoveMouse(press.x + 40, press.y + 25);
    Pump();
    // The window moves by exactly the mouse's offset from the press, 40 and 25, and keeps the
    // grabbed point under the cursor.
    EXPECT_EQ(WindowRect(main).TopLeft(), CPoint(before.left + 40, before.top + 25));
    m_world.Release(press.x + 40, press.y + 25);
    Pump();
    // This move comes with no button down. A drag that had survived the release would carry the
    // window on to an offset of 90, 90.
    m_world.MoveMouse(press.x + 90, press.y + 90);
    Pump();
    EXPECT_EQ(WindowRect(main).TopLeft(), CPoint(before.left + 40, before.top + 25)) << "the release ended it";

    // The page and the buttons take their own presses: no move there.
    const int nRequests = m_world.Presenter().InteractiveMoveRequests();
    PressAndRelease(main, 400, 300);
    PressAndRelease(main, 20, 300);
    const skins::Box& minimize = skins::kLauncherSkin.minimize;
    PressAndRelease(main, minimize.x + minimize.width / 2, minimize.y + minimize.height / 2);
    // Move requests are counted instead of comparing positions, since the last press minimizes the
    // window and changes its rectangle anyway.
    EXPECT_EQ(m_world.Presenter().InteractiveMoveRequests(), nRequests);
    EXPECT_TRUE(main.IsIconic()) << "the minimize button took its press";
}

// A plain window under the skinned one that counts the presses it gets.
int g_nPressesBeneath = 0;
// A window procedure is a plain function with no access to the test object, so the count is kept
// in a global that the test resets. Only the press is counted, which makes one click count as 1.
LRESULT CALLBACK BeneathProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONDOWN)
        ++g_nPressesBeneath;
    return ::DefWindowProcW(hWnd, message, wParam, lParam);
}

TEST_F(SkinWindow, APressOnAPureWhitePixelReachesWhatLiesBeneath)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &BeneathProc;
    wc.lpszClassName = u"Beneath";
    ASSERT_NE(::RegisterClassExW(&wc), 0);
    // This window is created before the launcher, which therefore lies on top of it. It is large
    // enough to be under the launcher's cut-outs.
    const HWND hBeneath = ::CreateWindowExW(0, u"Beneath", u"", WS_POPUP | WS_VISIBLE, 0, 0, 1280, 984, nullptr,
                                            nullptr, nullptr, nullptr);
    ASSERT_NE(hBeneath, nullptr);
    g_nPressesBeneath = 0;

    CVARNEKDlg& main = OpenMain();
    const std::optional<POINT> white = FirstWhitePixel(IDB_SKIN_LAUNCHER);
    ASSERT_TRUE(white.has_value());
    const int nRequests = m_world.Presenter().InteractiveMoveRequests();
    // The white pixel is outside the launcher's window region, so hit testing skips the launcher
    // there and finds the plain window below.
    PressAndRelease(main, white->x, white->y);
    EXPECT_EQ(g_nPressesBeneath, 1);
    EXPECT_EQ(m_world.Presenter().InteractiveMoveRequests(), nRequests) << "no drag of the skinned window";
}

TEST_F(SkinWindow, DoubleClickDoesNothingInTheMainWindowAndIsDefaultInTheList)
{
    // OpenMain would create the ordinary class, so its steps are repeated here with the recording
    // one: create from the template, hand over to the fixture, register as the application's main
    // window, settle. The reference stays good after the move, as only the ownership changes
    // hands.
    auto pRecording = std::make_unique<CRecordingLauncherDlg>();
    CRecordingLauncherDlg& main = *pRecording;
    ASSERT_TRUE(main.Create(IDD_LAUNCHER, nullptr));
    m_pMain = std::move(pRecording);
    theApp.m_pMainWnd = &main;
    Pump();

    const int nRequests = m_world.Presenter().InteractiveMoveRequests();
    // Creation and the first paint have filled the list with messages of their own, which are of
    // no interest here.
    main.m_defaulted.clear();
    PressAndRelease(main, 100, 100);
    // A second press at the same point arrives as WM_LBUTTONDBLCLK and not as another
    // WM_LBUTTONDOWN. That is why one defaulted button-down is expected for two presses, and why
    // the second one starts no drag.
    PressAndRelease(main, 100, 100);
    EXPECT_EQ(std::count(main.m_defaulted.begin(), main.m_defaulted.end(), WM_LBUTTONDBLCLK), 0);
    EXPECT_EQ(std::count(main.m_defaulted.begin(), main.m_defaulted.end(), WM_LBUTTONDOWN), 1);
    EXPECT_EQ(m_world.Presenter().InteractiveMoveRequests(), nRequests + 1) << "only the first press drags";

    // The list binds no entry for it anywhere in its chain.
    CVARNEKServicesDlg* pServices = OpenServerList();
    ASSERT_NE(pServices, nullptr);
    // The lookup covers the base classes' maps too, so null means that the message falls through
    // to default processing. The two presses below show that this starts no drag either.
    EXPECT_EQ(afx::FindMessageEntry(pServices->GetMessageMap(), WM_LBUTTONDBLCLK), nullptr);
    const int nListRequests = m_world.Presenter().InteractiveMoveRequests();
    PressAndRelease(*pServices, 100, 100);
    PressAndRelease(*pServices, 100, 100);
    EXPECT_EQ(m_world.Presenter().InteractiveMoveRequests(), nListRequests + 1);
}

// The rows agree with (client - icon + 1) / 2, where the division truncates toward zero. 35 and 32
// give 4 / 2 = 2. 28 and 32 give -3 / 2 = -1, where rounding down would give -2. A client area
// smaller than the icon thus yields a negative offset, and the icon is cut on both sides.
TEST_F(SkinWindow, MinimizedIconIsCentredWithTruncation)
{
    struct Case {
        int nClient, nIcon, nOffset;
    };
    const Case cases[] = {
        {36, 32, 2}, {35, 32, 2}, {0, 32, -15}, {32, 32, 0}, {33, 32, 1}, {1, 32, -15}, {160, 32, 64}, {28, 32, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CenteredIconOffset(c.nClient, c.nIcon), c.nOffset) << c.nClient << " - " << c.nIcon;
}

TEST_F(SkinWindow, MinimizedWindowPaintsOnlyItsIconCentred)
{
    CVARNEKDlg& main = OpenMain();
    main.ShowWindow(SW_MINIMIZE);
    Pump();
    ASSERT_TRUE(main.IsIconic());
    win::GdiCallLog log;
    {
        win::ScopedGdiObserver observe(log);
        main.Invalidate();
        main.UpdateWindow();
    }
    EXPECT_TRUE(log.Named("BitBlt").empty()) << "no skin is copied while minimized";

    // The surface is what the presenter was given to show, so the comparison covers the whole way
    // to the screen and not just the drawing calls.
    const display::PresentedWindow* pShown = m_world.Presenter().Find(win::WindowIdOf(main.GetSafeHwnd()));
    ASSERT_NE(pShown, nullptr);
    const display::PixelView surface = pShown->surface;
    CRect rcClient;
    main.GetClientRect(&rcClient);
    // Equal sizes mean that client coordinates can be used on the surface without an offset.
    // ASSERT is needed because the loops below index both pictures with the same numbers.
    ASSERT_EQ(surface.width, rcClient.Width()) << "a borderless window: the client area is the window";
    ASSERT_EQ(surface.height, rcClient.Height());
    // Surface pixels are four bytes with blue first, while RGB takes red first, so the bytes are
    // picked in reverse.
    auto pixel = [](const BYTE* p) { return RGB(p[2], p[1], p[0]); };

    // The same icon drawn at the centred position over the erased background.
    const int cxIcon = ::GetSystemMetrics(SM_CXICON);
    const int cyIcon = ::GetSystemMetrics(SM_CYICON);
    const int x = CenteredIconOffset(surface.width, cxIcon);
    const int y = CenteredIconOffset(surface.height, cyIcon);
    HDC hdc = ::CreateCompatibleDC(nullptr);
    // Compatible with the screen: a memory context's own bitmap is monochrome.
    HDC hScreen = ::GetDC(nullptr);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, surface.width, surface.height);
    ::ReleaseDC(nullptr, hScreen);
    HGDIOBJ hOld = ::SelectObject(hdc, hBitmap);
    // The top-left pixel is taken as the erased background, which holds as long as the centred
    // icon does not reach that corner.
    HBRUSH hBackground = ::CreateSolidBrush(pixel(surface.pixels));
    const RECT all{0, 0, surface.width, surface.height};
    ::FillRect(hdc, &all, hBackground);
    ::DrawIcon(hdc, x, y, main.m_hIcon);
    int nDiffering = 0;
    int nIconPixels = 0;
    for (int py = 0; py < surface.height; ++py) {
        for (int px = 0; px < surface.width; ++px) {
            const COLORREF expected = ::GetPixel(hdc, px, py);
            // Rows are addressed by the stride, which may be larger than width * 4.
            nDiffering += pixel(surface.pixels + py * surface.stride + px * 4) != expected;
            nIconPixels += expected != pixel(surface.pixels);
        }
    }
    ::SelectObject(hdc, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteObject(hBackground);
    ::DeleteDC(hdc);
    // Without this check an icon that was drawn nowhere would pass, since two blank pictures have
    // no differing pixels.
    EXPECT_GT(nIconPixels, 100) << "the icon shows";
    EXPECT_EQ(nDiffering, 0) << "icon at (" << x << ", " << y << ")";
}

TEST_F(SkinWindow, PicturesAndRegionsAreReleasedWithTheirWindows)
{
    CVARNEKDlg& main = OpenMain();
    const win::GdiLiveCounts open = win::GetGdiLiveCounts();
    EXPECT_EQ(open.bitmaps, 2) << "the two button pictures stay while their buttons show them";
    EXPECT_EQ(open.regions, 1) << "the window's own region";
    // The same paint is forced three times, so a picture left behind by each one would show up as
    // a count grown by three.
    for (int i = 0; i < 3; ++i) {
        main.Invalidate();
        main.UpdateWindow();
    }
    EXPECT_EQ(win::GetGdiLiveCounts(), open) << "each paint frees its skin picture";

    // Three round trips main -> list -> main: one list alive at a time.
    for (int i = 0; i < 3; ++i) {
        CVARNEKServicesDlg* pServices = OpenServerList();
        ASSERT_NE(pServices, nullptr);
        const skins::Box& close = skins::kServerListSkin.close;
        ClickClient(*pServices, close.x + close.width / 2, close.y + close.height / 2);
    }
    const win::GdiLiveCounts withList = win::GetGdiLiveCounts();
    // Two pictures for the main window and two for the hidden list that is still alive. Were every
    // list of the three trips kept, there would be 2 + 3 * 2 = 8 bitmaps and 1 + 3 = 4 regions.
    EXPECT_EQ(withList.bitmaps, 4);
    EXPECT_EQ(withList.regions, 2);

    // The application's pointer does not own the window, so it is cleared before the fixture
    // destroys it and never refers to a deleted object.
    theApp.m_pMainWnd = nullptr;
    m_pMain.reset();
    EXPECT_EQ(win::GetGdiLiveCounts().Total(), 0);
}

TEST_F(SkinWindow, DragIconIsTheApplicationIcon)
{
    CVARNEKDlg& main = OpenMain();
    EXPECT_NE(main.m_hIcon, nullptr);
    // The drag icon is asked for by message, the way the system does it, and must be the very
    // handle the dialog holds, not a copy.
    EXPECT_EQ(reinterpret_cast<HICON>(main.SendMessage(WM_QUERYDRAGICON)), main.m_hIcon);
    EXPECT_EQ(reinterpret_cast<HICON>(main.SendMessage(WM_GETICON, ICON_BIG)), main.m_hIcon);
    EXPECT_EQ(reinterpret_cast<HICON>(main.SendMessage(WM_GETICON, ICON_SMALL)), main.m_hIcon);

    // The list and the game window carry the same shared icon, both sizes.
    CVARNEKServicesDlg* pServices = OpenServerList();
    ASSERT_NE(pServices, nullptr);
    PageNavigates(pServices->m_browser, kGameUrl);
    ASSERT_NE(pServices->m_pGameDlg, nullptr);
    EXPECT_EQ(reinterpret_cast<HICON>(pServices->SendMessage(WM_QUERYDRAGICON)), main.m_hIcon);
    // The casts give both pointers one type, without which the braced list could not be deduced.
    for (CWnd* pWnd : {static_cast<CWnd*>(pServices), static_cast<CWnd*>(pServices->m_pGameDlg)}) {
        EXPECT_EQ(reinterpret_cast<HICON>(pWnd->SendMessage(WM_GETICON, ICON_BIG)), main.m_hIcon);
        EXPECT_EQ(reinterpret_cast<HICON>(pWnd->SendMessage(WM_GETICON, ICON_SMALL)), main.m_hIcon);
    }
}

TEST_F(SkinWindow, ButtonsCarryTheirPicturesAtTheirPlaces)
{
    CVARNEKDlg& main = OpenMain();
    CVARNEKServicesDlg* pServices = OpenServerList();
    ASSERT_NE(pServices, nullptr);
    struct Case {
        CWnd* pDlg;
        int nID;
        skins::Box box;
    };
    const Case cases[] = {
        {&main, IDOK, skins::kLauncherSkin.close},
        {&main, IDCANCEL, skins::kLauncherSkin.minimize},
        {pServices, IDOK, skins::kServerListSkin.close},
        {pServices, IDCANCEL, skins::kServerListSkin.minimize},
    };
    for (const Case& c : cases) {
        CWnd* pButton = c.pDlg->GetDlgItem(c.nID);
        ASSERT_NE(pButton, nullptr);
        CRect rect;
        pButton->GetWindowRect(&rect);
        // GetWindowRect answers in screen coordinates, while the skin's boxes are relative to the
        // dialog's client area, so the rectangle is converted before they are compared.
        c.pDlg->ScreenToClient(&rect);
        EXPECT_EQ(rect, CRect(c.box.x, c.box.y, c.box.Right(), c.box.Bottom())) << c.nID;
        // A button without a picture answers BM_GETIMAGE with 0.
        EXPECT_NE(pButton->SendMessage(BM_GETIMAGE, IMAGE_BITMAP), 0) << c.nID;
    }
    // Each window has its own pair of pictures.
    EXPECT_NE(main.GetDlgItem(IDOK)->SendMessage(BM_GETIMAGE, IMAGE_BITMAP),
              pServices->GetDlgItem(IDOK)->SendMessage(BM_GETIMAGE, IMAGE_BITMAP));
}

TEST_F(SkinWindow, TheScreenAfterStartUpShowsTheShapedPaintedMainWindow)
{
    CVARNEKDlg& main = OpenMain();
    // A picture of it to look at, kept out of the source and build trees.
    const std::string strPath =
        (std::filesystem::temp_directory_path() / ("varnek-launcher-start-" + std::to_string(::getpid()) + ".png"))
            .string();
    // The process ID in the name keeps test processes that run at the same time from overwriting
    // each other's picture.
    EXPECT_TRUE(m_world.Capture(strPath)) << strPath;

    const display::Screenshot shot = m_world.CaptureScreen();
    const CRect rect = WindowRect(main);
    // The shot covers the whole screen, so skin coordinates are shifted by the window's origin.
    auto at = [&](int x, int y) { return shot.At(rect.left + x, rect.top + y); };
    // COLORREF keeps red in its lowest byte, while the shot's values have it in the highest of the
    // three. RGB(0x12, 0x34, 0x56) is stored as 0x563412 and becomes 0x123456 here.
    auto rgb = [](COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); };
    // The skin face above the page, exactly the picture's pixels.
    EXPECT_EQ(at(100, 100), rgb(PicturePixel(IDB_SKIN_LAUNCHER, 100, 100)));
    EXPECT_EQ(at(5, 120), rgb(PicturePixel(IDB_SKIN_LAUNCHER, 5, 120)));
    // A cut-out shows the desktop.
    const std::optional<POINT> white = FirstWhitePixel(IDB_SKIN_LAUNCHER);
    ASSERT_TRUE(white.has_value());
    EXPECT_EQ(at(white->x, white->y), display::HeadlessPresenter::kDesktopColor);
    // The page below its top row in the host style's background.
    EXPECT_EQ(at(400, 300), 0xFFCCCCu);
    EXPECT_EQ(at(400, skins::kLauncherSkin.pageTop + 1), 0xFFCCCCu);
    // Each button shows the middle of its picture.
    struct Middle {
        skins::Box button;
        WORD picture;
        skins::ButtonPicture size;
    };
    for (const Middle& m : {Middle{skins::kLauncherSkin.close, IDB_BUTTON_CLOSE, skins::kClosePicture},
                            Middle{skins::kLauncherSkin.minimize, IDB_BUTTON_MINIMIZE, skins::kMinimizePicture}}) {
        SCOPED_TRACE(m.picture);
        // Middle is compared with middle, so the check holds even where button and picture differ
        // in size, provided the picture is centred.
        EXPECT_EQ(at(m.button.x + m.button.width / 2, m.button.y + m.button.height / 2),
                  rgb(PicturePixel(m.picture, m.size.width / 2, m.size.height / 2)));
    }
}

TEST_F(SkinWindow, ARepaintAfterStartUpKeepsTheSkinAndThePage)
{
    struct Case {
        const char* what;
        std::function<void(CWnd&)> repaint;
    };
    // Each repaints the face without an erase in the skin's own paint:
    // none is asked for, or it happens at once as at any exposure.
    const Case cases[] = {
        {"invalidated without erase", [](CWnd& wnd) { wnd.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE); }},
        {"exposed", [](CWnd& wnd) { wnd.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW); }},
        {"restored from minimized",
         [](CWnd& wnd) {
             // Nothing is pumped between the two calls, so queued paints are handled only after
             // the window is back in its normal state.
             wnd.ShowWindow(SW_MINIMIZE);
             wnd.ShowWindow(SW_RESTORE);
         }},
    };
    CVARNEKDlg& main = OpenMain();
    const CRect rect = WindowRect(main);
    auto rgb = [](COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.repaint(main);
        Pump();
        // The pixel positions below are worked out from the rectangle taken before the repaints,
        // so they mean something only while the window has not moved.
        ASSERT_EQ(WindowRect(main), rect);
        const display::Screenshot shot = m_world.CaptureScreen();
        auto at = [&](int x, int y) { return shot.At(rect.left + x, rect.top + y); };
        EXPECT_EQ(at(100, 100), rgb(PicturePixel(IDB_SKIN_LAUNCHER, 100, 100)));
        EXPECT_EQ(at(400, 300), 0xFFCCCCu) << "the page repainted over the skin copied across it";
        // A second point high up in the page, close to where the skin's face ends, catches a page
        // that was repainted only in part.
        EXPECT_EQ(at(400, 131), 0xFFCCCCu);
    }
}

}  // namespace
}  // namespace apptest
