// The Button and Static classes: clicks through synthesized mouse input and
// keys, the dialog codes, the picture of BS_BITMAP, and presses passing
// through statics.
#include "tests/dialog/DialogFixture.h"

#include "platform/win/base/GdiObserver.h"

namespace dlgtest {
namespace {

// Drives real push button and static controls inside a dialog and reads the outcome from two
// sides. Each test creates its dialog through the fixture, injects mouse or key input into the
// headless world, and pumps the queue so that the input is handled. It then asks the control for
// its state with messages such as BM_GETSTATE, and looks in the fixture's record for what the
// dialog procedure was told. The record also holds messages from creation, so tests that count
// messages clear it before they act.
constexpr int kButton = 40;
constexpr int kLabel = 41;

// A borderless dialog at the screen origin with one button and one static.
Dialog ClickDialog()
{
    // In pixels the button spans (15,16) to (75,49), as 10 units become 15 across and 16 down, and
    // 40 by 20 units become 60 by 33. The button is the one item with WS_TABSTOP, which is why it
    // takes the initial focus.
    Dialog dialog;
    dialog.style = WS_POPUP | WS_VISIBLE | DS_SHELLFONT;
    dialog.cx = 200;
    dialog.cy = 100;
    dialog.items = {
        Item().Id(kButton).Text(u"Press").Style(WS_VISIBLE | WS_TABSTOP).X(10).Y(10).Cx(40).Cy(20),
        Item().Id(kLabel).Atom(WC_STATIC_ATOM).Text(u"Label").Style(WS_VISIBLE).X(100).Y(10).Cx(40).Cy(20),
    };
    return dialog;
}

// Answers in screen coordinates, the kind that the mouse input and WM_NCHITTEST take. Integer
// division drops a half pixel: the button's 16 to 49 gives y = 32.
POINT CentreOf(HWND hwnd)
{
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// Runs each gesture on a dialog of its own, checking the pushed state along the way and the count
// of WM_COMMAND at the end.
TEST_F(DialogTest, ButtonClicksOnlyWhenThePressEndsOverIt)
{
    struct Gesture {
        const char* what;
        bool pressInside;
        // When set, the pointer leaves the button and comes back before the release, so the pushed
        // look must drop and return.
        bool wanderOut;
        bool releaseInside;
        bool clicked;
    };
    const Gesture gestures[] = {
        {"press and release over the button", true, false, true, true},
        {"released outside", true, false, false, false},
        {"out and back in while held", true, true, true, true},
        {"pressed outside, released over it", false, false, true, false},
    };
    for (const Gesture& g : gestures) {
        SCOPED_TRACE(g.what);
        HWND hDlg = Create(ClickDialog());
        ASSERT_NE(hDlg, nullptr);
        HWND hButton = GetDlgItem(hDlg, kButton);
        const POINT inside = CentreOf(hButton);
        // From the centre (45,32) this is (45,92): below the button's bottom edge at 49, yet still
        // inside the dialog, which is 163 pixels high.
        const POINT outside{inside.x, inside.y + 60};
        m_seen.clear();

        const POINT press = g.pressInside ? inside : outside;
        m_world.Press(press.x, press.y);
        // The input waits in the queue until it is pumped, so the button's state must not be read
        // before this.
        PumpDialog(hDlg);
        if (g.pressInside) {
            EXPECT_TRUE(SendMessageW(hButton, BM_GETSTATE, 0, 0) & BST_PUSHED);
        }
        // The button has to go on receiving moves while the pointer is outside it, or it could not
        // clear BST_PUSHED here.
        if (g.wanderOut) {
            m_world.MoveMouse(outside.x, outside.y);
            PumpDialog(hDlg);
            EXPECT_FALSE(SendMessageW(hButton, BM_GETSTATE, 0, 0) & BST_PUSHED);
            m_world.MoveMouse(inside.x, inside.y);
            PumpDialog(hDlg);
            EXPECT_TRUE(SendMessageW(hButton, BM_GETSTATE, 0, 0) & BST_PUSHED);
        }
        const POINT release = g.releaseInside ? inside : outside;
        m_world.Release(release.x, release.y);
        PumpDialog(hDlg);

        auto commands = SeenOf(WM_COMMAND);
        // An ASSERT, because commands[0] is read just below and would be out of range on an empty
        // list.
        ASSERT_EQ(commands.size(), g.clicked ? 1u : 0u);
        if (g.clicked) {
            EXPECT_EQ(commands[0].wParam, MAKEWPARAM(kButton, BN_CLICKED));
            EXPECT_EQ(reinterpret_cast<HWND>(commands[0].lParam), hButton);
        }
        // Checked for every gesture: whether or not the press became a click, the button must end
        // up released and without the mouse capture.
        EXPECT_FALSE(SendMessageW(hButton, BM_GETSTATE, 0, 0) & BST_PUSHED);
        EXPECT_NE(GetCapture(), hButton);
        DestroyWindow(hDlg);
    }
}

TEST_F(DialogTest, SpaceAndBmClickClickAnEnabledButton)
{
    HWND hDlg = Create(ClickDialog());
    ASSERT_NE(hDlg, nullptr);
    HWND hButton = GetDlgItem(hDlg, kButton);
    // Key input goes to the focused window, so the space bar tests nothing unless the button has
    // the focus already.
    ASSERT_EQ(GetFocus(), hButton);
    EXPECT_TRUE(SendMessageW(hButton, BM_GETSTATE, 0, 0) & BST_FOCUS);

    m_world.KeyDown(VK_SPACE);
    PumpDialog(hDlg);
    EXPECT_TRUE(SendMessageW(hButton, BM_GETSTATE, 0, 0) & BST_PUSHED);
    // The record has not been cleared since creation, so this also shows that creating and
    // focusing the dialog sent no command.
    EXPECT_TRUE(Commands().empty()) << "the click comes with the key's release";
    m_world.KeyUp(VK_SPACE);
    PumpDialog(hDlg);
    EXPECT_EQ(Commands(), std::vector<int>{kButton});

    m_seen.clear();
    // Sent, not queued, so the click is complete on return and no pumping is needed.
    SendMessageW(hButton, BM_CLICK, 0, 0);
    EXPECT_EQ(Commands(), std::vector<int>{kButton});

    m_seen.clear();
    // The record is cleared before the disabling, so a command caused by EnableWindow itself would
    // fail the test too.
    EnableWindow(hButton, FALSE);
    SendMessageW(hButton, BM_CLICK, 0, 0);
    EXPECT_TRUE(Commands().empty());
}

TEST_F(DialogTest, ButtonDialogCodesFollowItsStyle)
{
    HWND hDlg = Create(ClickDialog());
    ASSERT_NE(hDlg, nullptr);
    HWND hButton = GetDlgItem(hDlg, kButton);
    // The template gives no button type, and type bits of zero mean BS_PUSHBUTTON, hence the code
    // for a non-default push button.
    EXPECT_EQ(SendMessageW(hButton, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
    SendMessageW(hButton, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_EQ(SendMessageW(hButton, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    // The message passed BS_DEFPUSHBUTTON alone. Had it replaced the whole style, the window would
    // have lost WS_CHILD and WS_TABSTOP.
    EXPECT_EQ(GetWindowLongPtrW(hButton, GWL_STYLE) & (WS_CHILD | WS_TABSTOP), WS_CHILD | WS_TABSTOP)
        << "BM_SETSTYLE changes the button type only";
    EXPECT_EQ(SendMessageW(GetDlgItem(hDlg, kLabel), WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

TEST_F(DialogTest, BitmapButtonShowsItsPictureWithoutCopyingOrFreeingIt)
{
    Dialog dialog = ClickDialog();
    // Index 0 is the button in ClickDialog. The bit has to be in the template, as the control is
    // created with it.
    dialog.items[0].style |= BS_BITMAP;
    HWND hDlg = Create(dialog);
    ASSERT_NE(hDlg, nullptr);
    HWND hButton = GetDlgItem(hDlg, kButton);

    HDC screen = GetDC(nullptr);
    HBITMAP first = CreateCompatibleBitmap(screen, 40, 42);
    HBITMAP second = CreateCompatibleBitmap(screen, 46, 48);
    ReleaseDC(nullptr, screen);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Taken once both bitmaps exist, so they are part of the count and any later difference comes
    // from the button.
    const win::GdiLiveCounts before = win::GetGdiLiveCounts();

    // BM_SETIMAGE returns the picture it replaces: nothing the first time, the first bitmap when
    // the second is set.
    EXPECT_EQ(SendMessageW(hButton, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(first)), 0);
    EXPECT_EQ(SendMessageW(hButton, BM_GETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(first));
    // Forces the button to paint now, so a copy made while drawing would show in the count below.
    UpdateWindow(hDlg);
    EXPECT_EQ(SendMessageW(hButton, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(second)),
              reinterpret_cast<LRESULT>(first));
    EXPECT_EQ(SendMessageW(hButton, BM_GETIMAGE, IMAGE_ICON, 0), 0) << "only bitmaps are kept";
    UpdateWindow(hDlg);
    EXPECT_EQ(win::GetGdiLiveCounts().bitmaps, before.bitmaps) << "no copy made";

    DestroyWindow(hDlg);
    EXPECT_EQ(win::GetGdiLiveCounts().bitmaps, before.bitmaps) << "nothing freed with the button";
    EXPECT_EQ(GetObjectType(first), static_cast<DWORD>(OBJ_BITMAP));
    EXPECT_EQ(GetObjectType(second), static_cast<DWORD>(OBJ_BITMAP));
    // The handles belong to the test for their whole life, so it deletes them itself after the
    // button is gone.
    DeleteObject(first);
    DeleteObject(second);
}

// Presses at the centre of the label and expects the dialog procedure, not the label, to get the
// button message.
TEST_F(DialogTest, PressOnAStaticReachesTheDialogBeneath)
{
    HWND hDlg = Create(ClickDialog());
    ASSERT_NE(hDlg, nullptr);
    HWND hLabel = GetDlgItem(hDlg, kLabel);
    const POINT centre = CentreOf(hLabel);
    // HTTRANSPARENT makes the system go on to the window below in the same thread, here the
    // dialog. The position travels in screen coordinates.
    EXPECT_EQ(SendMessageW(hLabel, WM_NCHITTEST, 0, MAKELPARAM(centre.x, centre.y)), HTTRANSPARENT);

    m_seen.clear();
    m_world.Press(centre.x, centre.y);
    PumpDialog(hDlg);
    auto presses = SeenOf(WM_LBUTTONDOWN);
    ASSERT_EQ(presses.size(), 1u);
    // The press must arrive relative to the dialog, (180,32), and not to the label, whose own
    // centre would be (30,16).
    POINT client = centre;
    ScreenToClient(hDlg, &client);
    EXPECT_EQ(GET_X_LPARAM(presses[0].lParam), client.x);
    EXPECT_EQ(GET_Y_LPARAM(presses[0].lParam), client.y);
    m_world.Release(centre.x, centre.y);
    PumpDialog(hDlg);
}

TEST_F(DialogTest, StaticKeepsTheIconItIsGiven)
{
    Dialog dialog = ClickDialog();
    dialog.items[1].style |= SS_ICON;
    // An SS_ICON static takes its title as the name of an icon to load, so the label's text has to
    // go for it to start empty.
    dialog.items[1].text.clear();
    HWND hDlg = Create(dialog);
    ASSERT_NE(hDlg, nullptr);
    HWND hIconStatic = GetDlgItem(hDlg, kLabel);
    EXPECT_EQ(SendMessageW(hIconStatic, STM_GETICON, 0, 0), 0) << "no title, no icon";
    // A predefined system icon is shared, so the test must not destroy it.
    HICON icon = LoadIconW(nullptr, IDI_APPLICATION);
    ASSERT_NE(icon, nullptr);
    // The return value is the icon that was there before, so the first one set gives 0.
    EXPECT_EQ(SendMessageW(hIconStatic, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0), 0);
    EXPECT_EQ(SendMessageW(hIconStatic, STM_GETICON, 0, 0), reinterpret_cast<LRESULT>(icon));
    UpdateWindow(hDlg);
}

}  // namespace
}  // namespace dlgtest
