// Message maps: table order, chaining to the base map, each cracker's
// decoding, and WM_COMMAND routing.
#include "tests/afx/AfxWorld.h"

#include <sstream>

namespace {

using afxtest::AfxWorld;
using afxtest::Log;

// The window procedure the framework subclasses away from: it records what
// reaches it, so a test sees what the maps passed on.
Log* g_pSuperLog = nullptr;

// Stands behind the framework as the window's previous procedure. A message that no map binds, or
// that a handler forwards with Default(), ends here and leaves a "super" line, so the log tells
// handled from passed on.
LRESULT CALLBACK RecordingSuperProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // WM_USER is 1024, so WM_USER + 2 sent with 3 and 4 logs "super 1026 3 4". Lower messages are
    // left out, which keeps the system's own traffic (creation, destruction) out of logs that
    // tests compare whole.
    if (g_pSuperLog != nullptr && message >= WM_USER) {
        std::ostringstream line;
        line << "super " << message << " " << wParam << " " << lParam;
        g_pSuperLog->push_back(line.str());
    }
    // WM_COMMAND lies below WM_USER, so one message never logs twice. The id is in the low word
    // and the notification code in the high word: MAKEWPARAM(101, 6) gives "super command 101 6".
    if (g_pSuperLog != nullptr && message == WM_COMMAND) {
        g_pSuperLog->push_back("super command " + std::to_string(LOWORD(wParam)) + " " +
                               std::to_string(HIWORD(wParam)));
    }
    return ::DefWindowProcW(hWnd, message, wParam, lParam);
}

constexpr WCHAR kRecordingClass[] = u"AfxTestRecording";

// Called for each fixture. The registration result is not looked at here; the fixture's check on
// CreateEx shows whether the class can be used.
void RegisterRecordingClass()
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &RecordingSuperProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = kRecordingClass;
    ::RegisterClassExW(&wc);
}

// Its handlers neither call CWnd's versions nor Default(), so a message taken here leaves no trace
// in the super procedure. They use m_pLog unchecked: it must be set before any of these messages
// arrives.
class CBaseWnd : public CWnd {
public:
    Log* m_pLog = nullptr;
    // Does not destroy the window, so the test that sends WM_CLOSE can go on sending to it.
    afx_msg void OnClose() { m_pLog->push_back("base close"); }
    afx_msg void OnTimer(UINT_PTR) { m_pLog->push_back("base timer"); }
    afx_msg void OnEnable(BOOL) { m_pLog->push_back("base enable"); }
    DECLARE_MESSAGE_MAP()
};

// The table test counts these three entries and reads WM_CLOSE as the first; adding or reordering
// entries changes what it sees.
BEGIN_MESSAGE_MAP(CBaseWnd, CWnd)
    ON_WM_CLOSE()
    ON_WM_TIMER()
    ON_WM_ENABLE()
END_MESSAGE_MAP()

class CDerivedWnd : public CBaseWnd {
public:
    // The 7 shows that a handler's result gets back to SendMessageW. The OnTimer below returns
    // void and could not carry one.
    afx_msg LRESULT OnTimerFirst(WPARAM, LPARAM)
    {
        m_pLog->push_back("derived first timer");
        return 7;
    }
    // Bound to the same message as OnTimerFirst but later in the table. Its line in a log would
    // mean the search went on past the first match.
    afx_msg void OnTimer(UINT_PTR) { m_pLog->push_back("derived second timer"); }
    // Logs before the plain C++ call to the base member, which fixes the order "derived enable",
    // "base enable". The base map plays no part in that call.
    afx_msg void OnEnable(BOOL bEnable)
    {
        m_pLog->push_back("derived enable");
        CBaseWnd::OnEnable(bEnable);
    }
    // Default() takes no arguments: it works on the message now being handled, so the super
    // procedure gets the same number, wParam and lParam that came in.
    afx_msg LRESULT OnPassOn(WPARAM, LPARAM)
    {
        m_pLog->push_back("derived pass on");
        return Default();
    }
    afx_msg void OnCommand100() { m_pLog->push_back("command 100"); }
    afx_msg void OnClicked101() { m_pLog->push_back("clicked 101"); }
    afx_msg void OnRange() { m_pLog->push_back("range"); }
    DECLARE_MESSAGE_MAP()
};

// Order matters: the ON_MESSAGE entry for WM_TIMER must stay above ON_WM_TIMER to win. The last
// three macros each add one WM_COMMAND entry, and the range covers 200 to 210, both ends included,
// with that single entry.
BEGIN_MESSAGE_MAP(CDerivedWnd, CBaseWnd)
    ON_MESSAGE(WM_TIMER, &CDerivedWnd::OnTimerFirst)
    ON_WM_TIMER()
    ON_WM_ENABLE()
    ON_MESSAGE(WM_USER + 1, &CDerivedWnd::OnPassOn)
    ON_COMMAND(100, &CDerivedWnd::OnCommand100)
    ON_BN_CLICKED(101, &CDerivedWnd::OnClicked101)
    ON_COMMAND_RANGE(200, 210, &CDerivedWnd::OnRange)
END_MESSAGE_MAP()

class MessageMapTest : public AfxWorld {
protected:
    // The log pointers are set before CreateEx, because both the handlers and the super procedure
    // may run as soon as a window exists.
    MessageMapTest()
    {
        g_pSuperLog = &m_log;
        RegisterRecordingClass();
        m_wnd.m_pLog = &m_log;
        // Naming the recording class makes RecordingSuperProc the procedure behind the maps. A
        // non-fatal check is used because ASSERT macros return from the function, which a
        // constructor does not allow.
        EXPECT_TRUE(m_wnd.CreateEx(0, kRecordingClass, u"w", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    }
    // Runs before the members are destroyed, so messages sent while m_wnd goes down find no log to
    // write to.
    ~MessageMapTest() override { g_pSuperLog = nullptr; }

    // Declared before m_wnd and so destroyed after it, since the window object keeps a pointer to
    // it.
    Log m_log;
    CDerivedWnd m_wnd;
};

TEST_F(MessageMapTest, OwnTableKeepsTableOrderAndLinksToTheBaseMap)
{
    std::vector<UINT> messages;
    // Collects this class's entries alone; the base's are reached through the link checked below.
    for (const AFX_MSGMAP_ENTRY& entry : afx::OwnEntries(*m_wnd.GetMessageMap()))
        messages.push_back(entry.nMessage);
    EXPECT_EQ(messages,
              (std::vector<UINT>{WM_TIMER, WM_TIMER, WM_ENABLE, WM_USER + 1, WM_COMMAND, WM_COMMAND, WM_COMMAND}));
    // The link is a function that returns the base's map. The fatal check keeps the next line from
    // calling a null pointer.
    ASSERT_NE(m_wnd.GetMessageMap()->pfnGetBaseMap, nullptr);
    const AFX_MSGMAP* pBase = m_wnd.GetMessageMap()->pfnGetBaseMap();
    EXPECT_EQ(afx::OwnEntries(*pBase).size(), 3u);
    EXPECT_EQ(afx::OwnEntries(*pBase)[0].nMessage, static_cast<UINT>(WM_CLOSE));
}

TEST_F(MessageMapTest, FirstEntryWinsThenTheBaseMapThenThePreviousProcedure)
{
    EXPECT_EQ(::SendMessageW(m_wnd, WM_TIMER, 1, 0), 7);  // the first of two entries, its result kept
    ::SendMessageW(m_wnd, WM_CLOSE, 0, 0);                // only the base binds it
    ::SendMessageW(m_wnd, WM_ENABLE, TRUE, 0);            // derived, which calls the base member
    ::SendMessageW(m_wnd, WM_USER + 2, 3, 4);             // bound nowhere
    // One comparison covers all four messages, so it also proves what did not run: neither
    // "derived second timer" nor "base timer" appears.
    EXPECT_EQ(m_log, (Log{"derived first timer", "base close", "derived enable", "base enable", "super 1026 3 4"}));
}

TEST_F(MessageMapTest, DefaultPassesTheCurrentMessageToThePreviousProcedure)
{
    ::SendMessageW(m_wnd, WM_USER + 1, 11, 22);
    EXPECT_EQ(m_log, (Log{"derived pass on", "super 1025 11 22"}));
}

TEST_F(MessageMapTest, CommandsMatchTheirIdAndNotificationCode)
{
    // The button is made without an id. Routing goes by the id in wParam, so the cases can give
    // this one window any id.
    HWND hButton = ::CreateWindowExW(0, u"Button", u"b", WS_CHILD, 0, 0, 10, 10, m_wnd, nullptr, nullptr, nullptr);
    // A control's notification carries the control's handle in lParam, whatever its code; menu and
    // accelerator commands have 0 there.
    const auto control = [hButton](WORD) { return reinterpret_cast<LPARAM>(hButton); };
    struct Case {
        WPARAM wParam;
        LPARAM lParam;
        const char* expected;  // what the log shows
    };
    // BN_CLICKED is 0, so a click on 101 has the same wParam as a menu command 101 and differs in
    // lParam alone. Code 6 misses the click entry and is passed on. 200 and 210 are the ends of
    // the range, 211 the first id outside it.
    const Case cases[] = {
        {MAKEWPARAM(100, 0), 0, "command 100"},  // menu
        {MAKEWPARAM(100, 1), 0, "command 100"},  // accelerator
        {MAKEWPARAM(101, BN_CLICKED), control(BN_CLICKED), "clicked 101"},
        {MAKEWPARAM(101, 6), control(6), "super command 101 6"},  // another notification: not bound
        {MAKEWPARAM(200, 0), 0, "range"},
        {MAKEWPARAM(210, 0), 0, "range"},
        {MAKEWPARAM(211, 0), 0, "super command 211 0"},
        {MAKEWPARAM(102, 0), 0, "super command 102 0"},
    };
    for (const Case& c : cases) {
        m_log.clear();
        ::SendMessageW(m_wnd, WM_COMMAND, c.wParam, c.lParam);
        // The expected log has exactly one line, so a command handled and then also passed on
        // fails as well. In hex both halves can be read off: 60065 is code 6, id 101.
        EXPECT_EQ(m_log, Log{c.expected}) << "wParam " << std::hex << c.wParam;
    }
}

// Every cracked handler, logging its decoded arguments.
class CCrackerWnd : public CWnd {
public:
    // Keeps the latest note only; each handler overwrites it.
    std::string m_last;
    HWND m_hOther = nullptr;

    // Writes the name, then each argument after a space, so ("Size", 2, 40000, 768) becomes "Size
    // 2 40000 768". Arguments print by their own type, which makes a wrong sign in the decoding
    // visible.
    template <class... Args>
    void Note(const char* name, Args... args)
    {
        std::ostringstream line;
        line << name;
        ((line << " " << args), ...);
        m_last = line.str();
    }
    // Turns a window pointer into a fixed word, because handle values cannot be written into an
    // expected string. A window that is neither null nor m_hOther gives "?", which no case
    // expects.
    std::string WndName(CWnd* pWnd) const
    {
        if (pWnd == nullptr)
            return "null";
        return pWnd->m_hWnd == m_hOther ? "other" : "?";
    }

    afx_msg void OnSysCommand(UINT nID, LPARAM lParam) { Note("SysCommand", nID, lParam); }
    afx_msg void OnPaint() { Note("Paint"); }
    afx_msg HCURSOR OnQueryDragIcon()
    {
        Note("QueryDragIcon");
        // Only the value matters: it must come back unchanged as the message's result, and nothing
        // draws with it.
        return reinterpret_cast<HCURSOR>(0x5150);
    }
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point) { Note("LButtonDown", nFlags, point.x, point.y); }
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point) { Note("LButtonDblClk", nFlags, point.x, point.y); }
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
    {
        Note("Activate", nState, WndName(pWndOther), bMinimized);
    }
    afx_msg void OnActivateApp(BOOL bActive, DWORD dwThreadID) { Note("ActivateApp", bActive, dwThreadID); }
    afx_msg void OnSize(UINT nType, int cx, int cy) { Note("Size", nType, cx, cy); }
    afx_msg void OnSizing(UINT fwSide, LPRECT pRect)
    {
        Note("Sizing", fwSide, pRect->left, pRect->top, pRect->right, pRect->bottom);
    }
    afx_msg void OnClose() { Note("Close"); }
    afx_msg void OnEnable(BOOL bEnable) { Note("Enable", bEnable); }
    afx_msg void OnSetFocus(CWnd* pOldWnd) { Note("SetFocus", WndName(pOldWnd)); }
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus) { Note("ShowWindow", bShow, nStatus); }
    afx_msg void OnTimer(UINT_PTR nIDEvent) { Note("Timer", nIDEvent); }
    afx_msg void OnParentNotify(UINT message, LPARAM lParam) { Note("ParentNotify", message, lParam); }
    afx_msg BOOL OnEraseBkgnd(CDC* pDC)
    {
        // The device context arrives as a handle in wParam and is wrapped in a CDC; reading the
        // handle back must give the number sent, 0x1234 or 4660.
        Note("EraseBkgnd", reinterpret_cast<std::uintptr_t>(pDC->GetSafeHdc()));
        return TRUE;
    }
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) { Note("KeyDown", nChar, nRepCnt, nFlags); }
    afx_msg void OnMove(int x, int y) { Note("Move", x, y); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCrackerWnd, CWnd)
    ON_WM_SYSCOMMAND()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_ACTIVATE()
    ON_WM_ACTIVATEAPP()
    ON_WM_SIZE()
    ON_WM_SIZING()
    ON_WM_CLOSE()
    ON_WM_ENABLE()
    ON_WM_SETFOCUS()
    ON_WM_SHOWWINDOW()
    ON_WM_TIMER()
    ON_WM_PARENTNOTIFY()
    ON_WM_ERASEBKGND()
    ON_WM_KEYDOWN()
    ON_WM_MOVE()
END_MESSAGE_MAP()

TEST_F(AfxWorld, EachCrackerDecodesItsArguments)
{
    CCrackerWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"c", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, nullptr, u"o", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    wnd.m_hOther = other.m_hWnd;
    // Kept as an integer because WM_ACTIVATE carries the other window in lParam and WM_SETFOCUS in
    // wParam.
    const auto hOther = reinterpret_cast<std::intptr_t>(other.m_hWnd);
    // Its address travels in the WM_SIZING case, so it has to live until the loop ends.
    RECT drag{-10, 20, 300, 400};

    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        std::string expected;
        LRESULT result;
    };
    // Packed values follow low word first: MAKELPARAM(10, 20) is 20 * 65536 + 10 = 1310730. A
    // width of 40000 read as signed would come out as -25536. WM_ENABLE with 2 must reach the
    // handler as 1. WM_SIZING answers TRUE although its handler returns void, so that result comes
    // from the framework.
    const Case cases[] = {
        {WM_SYSCOMMAND, SC_CLOSE, MAKELPARAM(10, 20), "SysCommand 61536 1310730", 0},
        {WM_SYSCOMMAND, 0x0013, 0, "SysCommand 19 0", 0},  // low bits kept: masking is the handler's
        {WM_PAINT, 0, 0, "Paint", 0},
        {WM_QUERYDRAGICON, 0, 0, "QueryDragIcon", 0x5150},
        // Positions are signed 16-bit: a press left of or above the client area is negative.
        {WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(-5, 7), "LButtonDown 5 -5 7", 0},
        {WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(799, -1), "LButtonDblClk 1 799 -1", 0},
        {WM_ACTIVATE, MAKEWPARAM(WA_CLICKACTIVE, 1), hOther, "Activate 2 other 1", 0},
        {WM_ACTIVATE, WA_INACTIVE, 0, "Activate 0 null 0", 0},
        {WM_ACTIVATEAPP, TRUE, 4242, "ActivateApp 1 4242", 0},
        {WM_ACTIVATEAPP, 0, 0, "ActivateApp 0 0", 0},
        // Sizes are unsigned 16-bit.
        {WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(40000, 768), "Size 2 40000 768", 0},
        {WM_SIZING, WMSZ_BOTTOMRIGHT, reinterpret_cast<LPARAM>(&drag), "Sizing 8 -10 20 300 400", TRUE},
        {WM_CLOSE, 0, 0, "Close", 0},
        {WM_ENABLE, FALSE, 0, "Enable 0", 0},
        {WM_ENABLE, 2, 0, "Enable 1", 0},
        {WM_SETFOCUS, static_cast<WPARAM>(hOther), 0, "SetFocus other", 0},
        {WM_SETFOCUS, 0, 0, "SetFocus null", 0},
        {WM_SHOWWINDOW, TRUE, SW_PARENTOPENING, "ShowWindow 1 3", 0},
        {WM_TIMER, 77, 0, "Timer 77", 0},
        {WM_PARENTNOTIFY, MAKEWPARAM(WM_LBUTTONDOWN, 0), MAKELPARAM(4, 5), "ParentNotify 513 327684", 0},
        {WM_ERASEBKGND, 0x1234, 0, "EraseBkgnd 4660", TRUE},
        {WM_KEYDOWN, VK_F5, MAKELPARAM(3, 0x4000), "KeyDown 116 3 16384", 0},
        {WM_MOVE, 0, MAKELPARAM(-20, 30), "Move -20 30", 0},
    };
    for (const Case& c : cases) {
        // Creation or an earlier case may have left a note; cleared, a message that reaches no
        // handler shows as an empty string.
        wnd.m_last.clear();
        const LRESULT result = ::SendMessageW(wnd, c.message, c.wParam, c.lParam);
        EXPECT_EQ(wnd.m_last, c.expected) << "message " << c.message;
        EXPECT_EQ(result, c.result) << "message " << c.message;
    }
}

}  // namespace
