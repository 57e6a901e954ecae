// Window objects and their windows: attachment before the first message,
// objects that outlive their windows, temporary wrappers, and reflection of
// a child's creation notice.
#include "tests/afx/AfxWorld.h"

namespace {

using afxtest::AfxWorld;
using afxtest::Log;

// Records the stages of a window's life as seen by its object. The log is optional, so tests that
// only need the counters or a window can leave m_pLog null.
class CLifeWnd : public CWnd {
public:
    Log* m_pLog = nullptr;
    bool m_bAttachedAtNcCreate = false;
    int m_nPostNcDestroy = 0;

    // WM_NCCREATE comes before WM_CREATE, so being attached here means the link was made during
    // creation, not after it. Default()'s result must be returned: a FALSE answer would make the
    // creation fail.
    afx_msg LRESULT OnNcCreate(WPARAM, LPARAM)
    {
        // Checks both directions: the object knows its handle, and the permanent map leads from
        // the handle back to this object.
        m_bAttachedAtNcCreate = m_hWnd != nullptr && CWnd::FromHandlePermanent(m_hWnd) == this;
        return Default();
    }
    afx_msg int OnCreate(LPCREATESTRUCTW lpCreateStruct)
    {
        if (m_pLog)
            m_pLog->push_back("create");
        // The base's result decides whether creation goes on; -1 would destroy the window.
        return CWnd::OnCreate(lpCreateStruct);
    }
    afx_msg void OnDestroy()
    {
        if (m_pLog)
            m_pLog->push_back("destroy");
        CWnd::OnDestroy();
    }
    // The last notice the object gets for a window. It does not delete the object, since the tests
    // own theirs, on the stack or through their own delete.
    void PostNcDestroy() override
    {
        ++m_nPostNcDestroy;
        if (m_pLog)
            m_pLog->push_back("post nc destroy");
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CLifeWnd, CWnd)
    ON_MESSAGE(WM_NCCREATE, &CLifeWnd::OnNcCreate)
    ON_WM_CREATE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

TEST_F(AfxWorld, ObjectIsAttachedBeforeTheWindowsFirstMessage)
{
    Log log;
    CLifeWnd wnd;
    wnd.m_pLog = &log;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"w", WS_POPUP, 0, 0, 40, 40, nullptr, nullptr));
    EXPECT_TRUE(wnd.m_bAttachedAtNcCreate);
    EXPECT_EQ(log, Log{"create"});
    EXPECT_EQ(CWnd::FromHandle(wnd.m_hWnd), &wnd);
    // The refused call must leave the first window in place, so an object has to lose its window
    // before it can take another.
    EXPECT_FALSE(wnd.CreateEx(0, nullptr, u"again", WS_POPUP, 0, 0, 40, 40, nullptr, nullptr))
        << "an object has at most one window";
}

TEST_F(AfxWorld, DestroyingTheWindowKeepsTheObjectAndDetachesIt)
{
    Log log;
    CLifeWnd wnd;
    wnd.m_pLog = &log;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"w", WS_POPUP, 0, 0, 40, 40, nullptr, nullptr));
    // Copied because m_hWnd is null once the window is gone, and the checks need the old handle.
    HWND hWnd = wnd.m_hWnd;
    ASSERT_TRUE(wnd.DestroyWindow());
    EXPECT_FALSE(::IsWindow(hWnd));
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
    // "destroy" comes while the window still exists, "post nc destroy" at the very end.
    EXPECT_EQ(log, (Log{"create", "destroy", "post nc destroy"}));
    // Without a window the call answers FALSE and logs nothing further.
    EXPECT_FALSE(wnd.DestroyWindow());
    // The object is whole: it takes a new window.
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"w2", WS_POPUP, 0, 0, 40, 40, nullptr, nullptr));
    EXPECT_NE(wnd.m_hWnd, nullptr);
}

TEST_F(AfxWorld, DeletingTheObjectDestroysItsWindowFirst)
{
    auto* pWnd = new CLifeWnd;
    ASSERT_TRUE(pWnd->CreateEx(0, nullptr, u"w", WS_POPUP, 0, 0, 40, 40, nullptr, nullptr));
    // On the stack and so still alive after the parent is deleted. Its window goes with the
    // parent's, but its object must only lose the handle.
    CWnd child;
    ASSERT_TRUE(child.Create(nullptr, u"child", WS_VISIBLE, CRect(0, 0, 10, 10), pWnd, 5));
    HWND hWnd = pWnd->m_hWnd;
    delete pWnd;
    EXPECT_FALSE(::IsWindow(hWnd));
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
    EXPECT_EQ(child.m_hWnd, nullptr) << "the child's object is detached with its window";
}

// Owns itself: it must be made with new, and nobody may delete it or touch it once its window is
// destroyed. The flag it points to has to outlive it, because the destructor writes there.
class CSelfDeletingWnd : public CWnd {
public:
    explicit CSelfDeletingWnd(bool* pDeleted) : m_pDeleted(pDeleted) {}
    ~CSelfDeletingWnd() override { *m_pDeleted = true; }
    void PostNcDestroy() override { delete this; }

private:
    bool* m_pDeleted;
};

TEST_F(AfxWorld, ClassThatDeletesItselfInPostNcDestroy)
{
    bool bDeleted = false;
    auto* pWnd = new CSelfDeletingWnd(&bDeleted);
    ASSERT_TRUE(pWnd->CreateEx(0, nullptr, u"w", WS_POPUP, 0, 0, 40, 40, nullptr, nullptr));
    // Taken while the object is alive; after the next call pWnd points to freed memory.
    HWND hWnd = pWnd->m_hWnd;
    ::DestroyWindow(hWnd);
    EXPECT_TRUE(bDeleted);
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
}

TEST_F(AfxWorld, TemporaryObjectsWrapUnattachedWindowsUntilTheTempMapIsFreed)
{
    // Made directly through the window system, so no object is attached to it.
    HWND hWnd = ::CreateWindowExW(0, u"Static", u"plain", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
    // Unlike FromHandlePermanent, this makes a wrapper when none exists. Code that must tell
    // whether a real object is attached has to use the permanent lookup.
    CWnd* pTemp = CWnd::FromHandle(hWnd);
    ASSERT_NE(pTemp, nullptr);
    EXPECT_EQ(pTemp->m_hWnd, hWnd);
    EXPECT_EQ(CWnd::FromHandle(hWnd), pTemp) << "one temporary per handle";
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);

    // pTemp is invalid from here on. A temporary pointer must not be kept past this call.
    CWnd::DeleteTempMap();
    EXPECT_TRUE(::IsWindow(hWnd)) << "a temporary never destroys its window";

    CWnd attached;
    ASSERT_TRUE(attached.Attach(hWnd));
    EXPECT_EQ(CWnd::FromHandle(hWnd), &attached);
    CWnd second;
    EXPECT_FALSE(second.Attach(hWnd)) << "a window has at most one object";
    // Gives the handle back without destroying the window, which then belongs to no object again.
    EXPECT_EQ(attached.Detach(), hWnd);
    EXPECT_TRUE(::IsWindow(hWnd));
    EXPECT_FALSE(attached.Attach(reinterpret_cast<HWND>(0x7777))) << "not a window";
}

TEST_F(AfxWorld, SubclassingRoutesMessagesAndUnsubclassingRestoresTheProcedure)
{
    HWND hWnd = ::CreateWindowExW(0, u"Static", u"text", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // Saved before subclassing, to prove later that exactly this procedure is put back.
    const LONG_PTR original = ::GetWindowLongPtrW(hWnd, GWLP_WNDPROC);
    CLifeWnd wnd;
    ASSERT_TRUE(wnd.SubclassWindow(hWnd));
    EXPECT_EQ(::GetWindowLongPtrW(hWnd, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&AfxWndProc));
    CString text;
    // CLifeWnd binds no text message, so the request travels through AfxWndProc to the Static
    // class's procedure, which knows the text.
    wnd.GetWindowText(text);
    EXPECT_EQ(text, u"text") << "unbound messages reach the class's own procedure";
    EXPECT_EQ(wnd.UnsubclassWindow(), hWnd);
    EXPECT_EQ(::GetWindowLongPtrW(hWnd, GWLP_WNDPROC), original);
}

// A child that takes its creation notice when its parent reflects it.
class CReflectingChild : public CWnd {
public:
    Log* m_pLog = nullptr;
    // Bound to WM_PARENTNOTIFY plus WM_REFLECT_BASE, the number under which the parent sends the
    // notice back to the child. The low word names the event; whatever is not WM_CREATE is logged
    // as a destruction.
    afx_msg LRESULT OnReflectedParentNotify(WPARAM wParam, LPARAM)
    {
        m_pLog->push_back(LOWORD(wParam) == WM_CREATE ? "child sees create" : "child sees destroy");
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectingChild, CWnd)
    ON_MESSAGE(WM_REFLECT_BASE + WM_PARENTNOTIFY, &CReflectingChild::OnReflectedParentNotify)
END_MESSAGE_MAP()

class CNotifiedParent : public CWnd {
public:
    Log* m_pLog = nullptr;
    // Override that sees what the maps left to default handling. A "parent default" line for
    // WM_PARENTNOTIFY therefore means that the child did not take its reflected notice.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PARENTNOTIFY)
            m_pLog->push_back("parent default");
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CNotifiedParent, CWnd)
    ON_WM_PARENTNOTIFY()
END_MESSAGE_MAP()

TEST_F(AfxWorld, ParentNotifyIsReflectedToTheChildElseDefault)
{
    Log log;
    CNotifiedParent parent;
    parent.m_pLog = &log;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, u"p", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));

    CReflectingChild reflecting;
    reflecting.m_pLog = &log;
    ASSERT_TRUE(reflecting.Create(nullptr, u"r", WS_VISIBLE, CRect(0, 0, 10, 10), &parent, 1));
    // The single line also shows that a notice taken by the child does not go on to the parent's
    // default handling.
    EXPECT_EQ(log, Log{"child sees create"});

    log.clear();
    CWnd plain;
    // A plain CWnd has no entry for the reflected notice, so the parent falls back to its default.
    ASSERT_TRUE(plain.Create(nullptr, u"c", WS_VISIBLE, CRect(0, 0, 10, 10), &parent, 2));
    EXPECT_EQ(log, Log{"parent default"});

    log.clear();
    // Destroying a child sends the parent a notice too, and it takes the same way back while the
    // child is still attached.
    reflecting.DestroyWindow();
    EXPECT_EQ(log, Log{"child sees destroy"});
}

TEST_F(AfxWorld, RuntimeClassNamesTheClassAndItsBases)
{
    CDialogEx dialog(afxtest::IDD_TWO_BUTTONS);
    // Class information comes from the object's real type and links upwards through m_pBaseClass,
    // which is what IsKindOf needs to find CWnd and CObject.
    const CRuntimeClass* pClass = dialog.GetRuntimeClass();
    EXPECT_STREQ(pClass->m_lpszClassName, "CDialogEx");
    EXPECT_STREQ(pClass->m_pBaseClass->m_lpszClassName, "CDialog");
    EXPECT_TRUE(dialog.IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_TRUE(dialog.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(dialog.IsKindOf(RUNTIME_CLASS(CWinApp)));
    CWnd wnd;
    // The cast checks the object's real class: a plain CWnd is no CDialog and gives null, while a
    // CDialogEx passes as its base.
    EXPECT_EQ(DYNAMIC_DOWNCAST(CDialog, &wnd), nullptr);
    EXPECT_EQ(DYNAMIC_DOWNCAST(CDialog, &dialog), &dialog);
}

}  // namespace
