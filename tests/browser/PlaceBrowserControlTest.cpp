/*
 * Checks how PlaceBrowserControl swaps a dialog's placeholder, the child with id -1, for a browser
 * control that takes over the id and fills the rectangle from the left edge at the given top to
 * the given right and bottom. The tests run it on a plain host window and on a dialog made from a
 * template in memory. They also cover its two failures: without a placeholder nothing is touched,
 * while a browser that can't be created leaves the host with neither placeholder nor control.
 * Results are read back from the window system by walking the children and mapping rectangles.
 */
#include "tests/browser/BrowserFixture.h"

#include <iterator>

namespace {

// The control windows with id -1 among the host's children.
std::vector<HWND> ChildrenWithIdMinusOne(HWND hParent)
{
    std::vector<HWND> found;
    // Walks the direct children in z-order. Returning a list instead of the first match lets the
    // tests see a placeholder left behind beside the control.
    for (HWND h = ::GetWindow(hParent, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        if (::GetDlgCtrlID(h) == -1)
            found.push_back(h);
    }
    return found;
}

// GetWindowRect answers in screen coordinates. Mapping the two corner points into the parent gives
// values that compare directly with the top, right and bottom passed in.
CRect ClientRectInParent(HWND hWnd)
{
    CRect rc;
    ::GetWindowRect(hWnd, &rc);
    ::MapWindowPoints(nullptr, ::GetParent(hWnd), reinterpret_cast<LPPOINT>(&rc), 2);
    return rc;
}

TEST_F(BrowserTest, ControlTakesThePlaceholdersIdAtTheGivenClientRectangle)
{
    struct Case {
        int top, right, bottom;
    };
    const Case cases[] = {{130, 800, 520}, {113, 800, 510}, {0, 1024, 780}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // The framework has already run SetUp for the first case. Later ones need a new host and
        // placeholder, since the previous case used up both.
        if (i > 0)
            SetUp();
        // A control for each case, declared in the loop so that it outlives its window and can be
        // examined after the host is destroyed.
        CHtmlCtrl ctrl;
        ASSERT_TRUE(PlaceBrowserControl(&m_host, ctrl, c.top, c.right, c.bottom));
        EXPECT_FALSE(::IsWindow(m_hPlaceholder)) << "the placeholder is gone";
        ASSERT_NE(ctrl.m_hWnd, nullptr);
        EXPECT_EQ(::GetDlgItem(m_host.m_hWnd, -1), ctrl.m_hWnd);
        EXPECT_EQ(ChildrenWithIdMinusOne(m_host.m_hWnd), std::vector<HWND>{ctrl.m_hWnd});
        EXPECT_EQ(ClientRectInParent(ctrl.m_hWnd), CRect(0, c.top, c.right, c.bottom)) << c.top;
        EXPECT_EQ(ctrl.GetStyle() & (WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN),
                  DWORD(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN));
        ASSERT_NE(m_web.EngineIn(ctrl.m_hWnd), nullptr);
        TearDown();
        EXPECT_EQ(ctrl.m_hWnd, nullptr) << "the control's window went with its parent";
    }
}

TEST_F(BrowserTest, WithoutAPlaceholderNothingIsCreatedAndNothingMoves)
{
    ::DestroyWindow(m_hPlaceholder);
    // A bystander with an ordinary id. It must not be mistaken for the placeholder, and it shows
    // below that the host's children kept their place and size.
    const HWND hOther = ::CreateWindowExW(0, u"Static", u"other", WS_CHILD | WS_VISIBLE, 4, 4, 40, 20, m_host.m_hWnd,
                                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(5)), nullptr, nullptr);
    EXPECT_FALSE(PlaceBrowserControl(&m_host, m_ctrl, 130, 800, 520));
    EXPECT_EQ(m_ctrl.m_hWnd, nullptr);
    EXPECT_EQ(::GetWindow(m_host.m_hWnd, GW_CHILD), hOther);
    EXPECT_EQ(::GetWindow(hOther, GW_HWNDNEXT), nullptr);
    EXPECT_EQ(ClientRectInParent(hOther), CRect(4, 4, 44, 24));
    EXPECT_TRUE(m_web.Engines().empty());
}

TEST_F(BrowserTest, WhenTheBrowserCannotBeMadeThePlaceholderIsGoneAndNoControlIsLeft)
{
    // With an empty factory no engine can be made, so the placement fails after the placeholder
    // has been found.
    web::SetEngineFactory({});
    EXPECT_FALSE(PlaceBrowserControl(&m_host, m_ctrl, 130, 800, 520));
    // The placeholder isn't put back on failure. A second attempt on the same host would find none
    // and fail like the test above.
    EXPECT_FALSE(::IsWindow(m_hPlaceholder));
    EXPECT_EQ(m_ctrl.m_hWnd, nullptr);
    EXPECT_EQ(::GetWindow(m_host.m_hWnd, GW_CHILD), nullptr);
    EXPECT_EQ(::GetDlgItem(m_host.m_hWnd, -1), nullptr);
}

// A DLGTEMPLATEEX with one static item of id -1, the shape of the launcher's
// templates.
class TemplateBytes {
public:
    TemplateBytes()
    {
        // Version 1 followed by 0xFFFF marks the extended template format; the order and widths of
        // the fields below are fixed by it.
        Word(1);
        Word(0xFFFF);
        Dword(0);                                // help id
        Dword(0);                                // extended style
        Dword(WS_POPUP | WS_VISIBLE);            // style
        Word(1);                                 // items
        Word(0), Word(0), Word(200), Word(150);  // x, y, cx, cy
        Word(0), Word(0), Word(0);               // no menu, default class, no title
        // Items have to start on a four-byte boundary. The header comes to 32 bytes, so nothing is
        // added here, but a title would change that.
        Align();
        Dword(0);
        Dword(0);
        Dword(WS_CHILD | WS_VISIBLE);
        Word(7), Word(7), Word(50), Word(14);
        Dword(0xFFFFFFFF);           // id -1
        // 0xFFFF says that the class is given as a number and not as a name.
        Word(0xFFFF), Word(0x0082);  // Static
        Word(0);                     // no text
        Word(0);                     // no creation data
    }
    const BYTE* Data() const { return m_bytes.data(); }

private:
    // Low byte first, as Windows reads it: 0x0082 is stored as 82 00. Dword likewise puts its low
    // word first.
    void Word(WORD w) { m_bytes.insert(m_bytes.end(), {BYTE(w & 0xFF), BYTE(w >> 8)}); }
    void Dword(DWORD d) { Word(WORD(d & 0xFFFF)), Word(WORD(d >> 16)); }
    void Align()
    {
        while (m_bytes.size() % 4)
            m_bytes.push_back(0);
    }
    std::vector<BYTE> m_bytes;
};

// Nonzero for WM_INITDIALOG lets the dialog manager set the focus; zero for the rest leaves them
// to default handling.
INT_PTR CALLBACK PlainDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

TEST_F(BrowserTest, ReplacesTheStaticOfADialogTemplate)
{
    const TemplateBytes bytes;
    const HWND hDialog = ::CreateDialogIndirectParamW(nullptr, bytes.Data(), nullptr, &PlainDialogProc, 0);
    ASSERT_NE(hDialog, nullptr);
    const HWND hStatic = ::GetDlgItem(hDialog, -1);
    ASSERT_NE(hStatic, nullptr);
    CWnd dialog;
    // Wraps the existing dialog, because PlaceBrowserControl takes a CWnd and not a handle.
    ASSERT_TRUE(dialog.Attach(hDialog));

    CHtmlCtrl ctrl;
    EXPECT_TRUE(PlaceBrowserControl(&dialog, ctrl, 130, 800, 520));
    EXPECT_FALSE(::IsWindow(hStatic));
    EXPECT_EQ(::GetDlgItem(hDialog, -1), ctrl.m_hWnd);
    EXPECT_EQ(ChildrenWithIdMinusOne(hDialog), std::vector<HWND>{ctrl.m_hWnd});
    EXPECT_EQ(ClientRectInParent(ctrl.m_hWnd), CRect(0, 130, 800, 520));

    // Detached first, so the dialog is destroyed through its handle and the CWnd no longer refers
    // to it.
    dialog.Detach();
    ::DestroyWindow(hDialog);
}

}  // namespace
