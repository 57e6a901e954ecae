// Creating dialogs from template bytes: geometry in pixels, controls,
// texts, styles, the order of the creation messages, and clean refusal.
#include "tests/dialog/DialogFixture.h"

#include <string>

namespace dlgtest {
namespace {

// Creates dialogs from template bytes and compares the resulting windows with the description they
// came from. ProbeDialog is the shared sample: its units, texts and styles are the source of the
// pixel values expected in the tests, so a change to it means recalculating them. The bytes go in
// through the fixture's Create, through win::CreateDialogFromBytes with a known size, or through
// CreateDialogIndirectParamW, which gets a bare pointer. The last tests turn to creation that
// fails and use the number of top-level windows to detect leftovers.
Dialog ProbeDialog()
{
    Dialog dialog;
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SHELLFONT | WS_VISIBLE;
    dialog.exStyle = WS_EX_APPWINDOW;
    dialog.x = 10;
    dialog.y = 40;
    dialog.cx = 170;
    dialog.cy = 62;
    dialog.caption = u"Probe \u767b";
    // The two statics share the id -1, so an id can't tell them apart. The last item names its
    // class in mixed case, which must still find the Button class.
    dialog.items = {
        Item()
            .Id(-1)
            .Atom(WC_STATIC_ATOM)
            .Text(u"Label")
            .Style(WS_VISIBLE | SS_LEFT | WS_GROUP)
            .X(42)
            .Y(14)
            .Cx(114)
            .Cy(8),
        Item()
            .Id(-1)
            .Atom(WC_STATIC_ATOM)
            .Text(u"Two")
            .Style(WS_VISIBLE | SS_CENTER | SS_NOPREFIX)
            .X(42)
            .Y(26)
            .Cx(114)
            .Cy(8),
        Item().Id(IDOK).Text(u"OK").Style(WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON).X(113).Y(41).Cx(50).Cy(14),
        Item().Id(1000).Class(u"bUtToN").Text(u"By name").Style(WS_VISIBLE | WS_DISABLED).X(1).Y(1).Cx(3).Cy(3),
    };
    return dialog;
}

// Walks the dialog's children alongside the expected list, since the first child must be the first
// item of the template.
TEST_F(DialogTest, ControlsGetTheirIdsTextsClassesStylesAndPixelRectangles)
{
    HWND hDlg = Create(ProbeDialog());
    ASSERT_NE(hDlg, nullptr);

    struct Expected {
        LONG id;
        std::u16string className;
        std::u16string text;
        DWORD style;
        RECT rect;  // dialog units through MulDiv(x, 6, 4) and MulDiv(y, 13, 8), rounded half away from zero
    };
    // Position and size are converted separately and then added. The OK button's top is 41 units,
    // 67 pixels, and its height 14 units, 23 pixels, so the bottom is 90; converting 41 + 14 = 55
    // units in one go would give 89.
    const Expected expected[] = {
        {-1, u"Static", u"Label", WS_CHILD | WS_VISIBLE | SS_LEFT | WS_GROUP, {63, 23, 234, 36}},
        {-1, u"Static", u"Two", WS_CHILD | WS_VISIBLE | SS_CENTER | SS_NOPREFIX, {63, 42, 234, 55}},
        {IDOK, u"Button", u"OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, {170, 67, 245, 90}},
        {1000, u"Button", u"By name", WS_CHILD | WS_VISIBLE | WS_DISABLED, {2, 2, 7, 7}},
    };

    HWND hCtl = GetWindow(hDlg, GW_CHILD);
    for (const Expected& want : expected) {
        // Narrows each UTF-16 unit to a char, which works because these texts are ASCII.
        SCOPED_TRACE(std::string(want.text.begin(), want.text.end()));
        ASSERT_NE(hCtl, nullptr) << "fewer controls than the template holds";
        EXPECT_EQ(GetDlgCtrlID(hCtl), want.id);
        EXPECT_EQ(ClassOf(hCtl), want.className);
        EXPECT_EQ(TextOf(hCtl), want.text);
        // Compares the complete style, so a bit added or lost in creation shows up. WS_CHILD is
        // expected although no item asks for it.
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrW(hCtl, GWL_STYLE)), want.style);
        EXPECT_EQ(ChildRect(hDlg, hCtl), want.rect);
        EXPECT_EQ(GetParent(hCtl), hDlg);
        hCtl = GetWindow(hCtl, GW_HWNDNEXT);
    }
    EXPECT_EQ(hCtl, nullptr) << "more controls than the template holds";
    EXPECT_EQ(GetDlgItem(hDlg, IDOK), GetWindow(GetWindow(GetWindow(hDlg, GW_CHILD), GW_HWNDNEXT), GW_HWNDNEXT));
}

TEST_F(DialogTest, TemplateRectangleIsTheClientAreaAndTheFrameGoesAroundIt)
{
    const Dialog dialog = ProbeDialog();
    HWND hDlg = Create(dialog);
    ASSERT_NE(hDlg, nullptr);

    RECT client{};
    GetClientRect(hDlg, &client);
    // 170 units across are 255 pixels, and 62 down are 100.75, rounded to 101.
    EXPECT_EQ(client, (RECT{0, 0, 255, 101}));
    POINT origin{0, 0};
    ClientToScreen(hDlg, &origin);
    // The template's position, (10,40), is also that of the client area: 15 and 65 pixels. The
    // frame and the caption lie outside it.
    EXPECT_EQ(origin.x, 15);
    EXPECT_EQ(origin.y, 65);

    RECT frame{0, 0, 255, 101};
    // The system's own calculation supplies the expected outer size, so no border or caption
    // height is fixed in the test.
    AdjustWindowRectEx(&frame, dialog.style, FALSE, dialog.exStyle);
    RECT window{};
    GetWindowRect(hDlg, &window);
    EXPECT_EQ(window.right - window.left, frame.right - frame.left);
    EXPECT_EQ(window.bottom - window.top, frame.bottom - frame.top);
    EXPECT_GT(window.bottom - window.top, 101) << "the caption adds to the height";

    EXPECT_EQ(TextOf(hDlg), u"Probe \u767b");
    EXPECT_EQ(ClassOf(hDlg), u"#32770");
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(hDlg, GWL_STYLE));
    EXPECT_EQ(style & (DS_MODALFRAME | DS_SHELLFONT | WS_CAPTION | WS_SYSMENU | WS_POPUP),
              static_cast<DWORD>(DS_MODALFRAME | DS_SHELLFONT | WS_CAPTION | WS_SYSMENU | WS_POPUP));
    EXPECT_TRUE(GetWindowLongPtrW(hDlg, GWL_EXSTYLE) & WS_EX_APPWINDOW);
}

TEST_F(DialogTest, FontThenInitDialogWhileHiddenThenShownWhenTheTemplateSaysVisible)
{
    // The last argument is the creation parameter, which must come back as the lParam of
    // WM_INITDIALOG.
    HWND hDlg = Create(ProbeDialog(), nullptr, 0x5EED);
    ASSERT_NE(hDlg, nullptr);

    auto init = SeenOf(WM_INITDIALOG);
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0].lParam, 0x5EED);
    // The two statics come earlier in the template but have no WS_TABSTOP, so the OK button is the
    // first.
    EXPECT_EQ(reinterpret_cast<HWND>(init[0].wParam), GetDlgItem(hDlg, IDOK)) << "the first tab stop";
    EXPECT_FALSE(init[0].visible);
    EXPECT_TRUE(IsWindowVisible(hDlg));

    // The size of the record stands for "not found". If no WM_SETFONT came, fontAt stays at that
    // value and the comparison below fails.
    std::size_t fontAt = m_seen.size(), initAt = m_seen.size();
    for (std::size_t i = 0; i < m_seen.size(); ++i) {
        // Keeps the first WM_SETFONT, so a later one can't change the outcome.
        if (m_seen[i].message == WM_SETFONT && fontAt == m_seen.size())
            fontAt = i;
        if (m_seen[i].message == WM_INITDIALOG)
            initAt = i;
    }
    EXPECT_LT(fontAt, initAt);
    const LRESULT font = SendMessageW(hDlg, WM_GETFONT, 0, 0);
    for (HWND hCtl = GetWindow(hDlg, GW_CHILD); hCtl; hCtl = GetWindow(hCtl, GW_HWNDNEXT))
        EXPECT_EQ(SendMessageW(hCtl, WM_GETFONT, 0, 0), font);

    // The same dialog without WS_VISIBLE must stay hidden, which shows that it is the template's
    // style that decides.
    Dialog hidden = ProbeDialog();
    hidden.style &= ~WS_VISIBLE;
    HWND hHidden = Create(hidden);
    ASSERT_NE(hHidden, nullptr);
    EXPECT_FALSE(IsWindowVisible(hHidden));
}

TEST_F(DialogTest, PopupDialogIsOwnedByItsParentAndPlacedFromItsClientArea)
{
    Dialog ownerTemplate;
    // Without a caption or border the client area starts at the window's corner, (30,39) in
    // pixels.
    ownerTemplate.style = WS_POPUP | WS_VISIBLE;
    ownerTemplate.x = 20;
    ownerTemplate.y = 24;
    HWND hOwner = Create(ownerTemplate);
    ASSERT_NE(hOwner, nullptr);

    Dialog owned;
    owned.x = 4;
    owned.y = 8;
    HWND hDlg = Create(owned, hOwner);
    ASSERT_NE(hDlg, nullptr);
    EXPECT_EQ(GetParent(hDlg), hOwner);
    EXPECT_EQ(GetWindow(hDlg, GW_OWNER), hOwner);
    EXPECT_FALSE(IsChild(hOwner, hDlg));
    RECT rect{};
    GetWindowRect(hDlg, &rect);
    // The owner's corner plus the dialog's own offset: 4 units are 6 pixels across, and 8 units
    // are 13 down.
    EXPECT_EQ(rect.left, 30 + 6);
    EXPECT_EQ(rect.top, 39 + 13);
}

TEST_F(DialogTest, IndirectCreationWalksTheTemplateToItsEnd)
{
    std::vector<BYTE> bytes = Build(ProbeDialog());
    // The call receives no length, so the item count and the zero-terminated texts are what tell
    // the reader where the template ends. It runs without a dialog procedure as well.
    HWND hDlg = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), bytes.data(), nullptr, nullptr, 0);
    ASSERT_NE(hDlg, nullptr);
    int controls = 0;
    for (HWND hCtl = GetWindow(hDlg, GW_CHILD); hCtl; hCtl = GetWindow(hCtl, GW_HWNDNEXT))
        ++controls;
    EXPECT_EQ(controls, 4);
    EXPECT_EQ(TextOf(GetDlgItem(hDlg, 1000)), u"By name");
    EXPECT_EQ(CreateDialogIndirectParamW(nullptr, nullptr, nullptr, nullptr, 0), nullptr);
}

TEST_F(DialogTest, DialogClassIsReachableByItsAtom)
{
    HWND hwnd = CreateWindowExW(0, WC_DIALOG, u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(ClassOf(hwnd), u"#32770");
    // This window was made without a template and has no buttons, yet it reports IDOK as its
    // default.
    EXPECT_EQ(SendMessageW(hwnd, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
}

TEST_F(DialogTest, RefusedTemplatesLeaveNoWindowBehind)
{
    const std::vector<BYTE> good = Build(ProbeDialog());
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
    };
    std::vector<Case> cases;
    // The cuts leave nothing at all, part of the first four bytes, a header that stops inside the
    // rectangle, half of the template, and everything but the last byte.
    for (std::size_t cut : {std::size_t{0}, std::size_t{3}, std::size_t{20}, good.size() / 2, good.size() - 1})
        cases.push_back({"truncated", std::vector<BYTE>(good.begin(), good.begin() + static_cast<long>(cut))});
    std::vector<BYTE> wrongVersion = good;
    // The low byte of the version word, so the version reads 2.
    wrongVersion[0] = 2;
    cases.push_back({"extended version other than 1", wrongVersion});
    Dialog unknownAtom = ProbeDialog();
    // Appended behind four valid controls, so the fault lies at the very end and any window made
    // before it is found has to be removed again.
    unknownAtom.items.push_back(Item().Id(5).Atom(0x0083));
    cases.push_back({"a control class atom that is not registered", Build(unknownAtom)});
    Dialog unknownName = ProbeDialog();
    unknownName.items.push_back(Item().Id(5).Class(u"NoSuchClass"));
    cases.push_back({"a control class name that is not registered", Build(unknownName)});

    // Counted once before any attempt, so that even one window left over by any case shows in
    // every later comparison.
    const int before = TopLevelWindowCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_seen.clear();
        EXPECT_EQ(win::CreateDialogFromBytes(nullptr, c.bytes, nullptr, nullptr, 0), nullptr);
        EXPECT_EQ(TopLevelWindowCount(), before);
    }

    std::vector<BYTE> named = Build(unknownName);
    EXPECT_EQ(CreateDialogIndirectParamW(nullptr, named.data(), nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(Create(unknownName), nullptr);
    // The loop passes no dialog procedure, so this check rests on the Create call above: the
    // refusal must come before WM_INITDIALOG.
    EXPECT_TRUE(SeenOf(WM_INITDIALOG).empty());
    EXPECT_EQ(TopLevelWindowCount(), before);
}

TEST_F(DialogTest, DialogDestroyedDuringInitDialogGivesNull)
{
    // The fixture still returns TRUE after this, so creation has to notice that the window is gone
    // before it sets the focus, shows the dialog or returns the handle.
    m_onInit = [](HWND hDlg) { DestroyWindow(hDlg); };
    const int before = TopLevelWindowCount();
    EXPECT_EQ(Create(ProbeDialog()), nullptr);
    EXPECT_EQ(TopLevelWindowCount(), before);
}

}  // namespace
}  // namespace dlgtest
