// The message crackers: one thunk per handler signature, each decoding
// wParam/lParam the Win32 way and calling the member bound in the table.
// The member may belong to the map's class or any of its bases.
//
// A window argument (CWnd*) is the attached object or a temporary one, null
// for a null handle; a CDC* is a wrapper that lives for the call.
#pragma once

#include "platform/afx/Dc.h"
#include "platform/afx/Wnd.h"

namespace afx::crack {

template <class T>
struct MemberOf;
template <class C, class F>
struct MemberOf<F C::*> {
    using Class = C;
};

// The object a handler runs on, as the class the handler belongs to.
template <auto Fn>
auto* Self(CCmdTarget* pTarget)
{
    return static_cast<typename MemberOf<decltype(Fn)>::Class*>(pTarget);
}

inline CWnd* WndArg(WPARAM wParam) { return CWnd::FromHandle(reinterpret_cast<HWND>(wParam)); }
inline CWnd* WndArg(LPARAM lParam) { return CWnd::FromHandle(reinterpret_cast<HWND>(lParam)); }

// void OnX()
template <auto Fn>
LRESULT Void(CCmdTarget* p, WPARAM, LPARAM)
{
    (Self<Fn>(p)->*Fn)();
    return 0;
}

// LRESULT OnX(WPARAM wParam, LPARAM lParam)
template <auto Fn>
LRESULT Message(CCmdTarget* p, WPARAM wParam, LPARAM lParam)
{
    return static_cast<LRESULT>((Self<Fn>(p)->*Fn)(wParam, lParam));
}

// int OnCreate(LPCREATESTRUCTW lpCreateStruct)
template <auto Fn>
LRESULT Create(CCmdTarget* p, WPARAM, LPARAM lParam)
{
    return static_cast<LRESULT>((Self<Fn>(p)->*Fn)(reinterpret_cast<LPCREATESTRUCTW>(lParam)));
}

// BOOL OnEraseBkgnd(CDC* pDC)
template <auto Fn>
LRESULT EraseBkgnd(CCmdTarget* p, WPARAM wParam, LPARAM)
{
    CDC dc;
    dc.Attach(reinterpret_cast<HDC>(wParam));
    const BOOL bErased = (Self<Fn>(p)->*Fn)(&dc);
    dc.Detach();
    return bErased;
}

// void OnSysCommand(UINT nID, LPARAM lParam)
template <auto Fn>
LRESULT SysCommand(CCmdTarget* p, WPARAM wParam, LPARAM lParam)
{
    (Self<Fn>(p)->*Fn)(static_cast<UINT>(wParam), lParam);
    return 0;
}

// HCURSOR OnQueryDragIcon()
template <auto Fn>
LRESULT QueryDragIcon(CCmdTarget* p, WPARAM, LPARAM)
{
    return reinterpret_cast<LRESULT>(static_cast<HCURSOR>((Self<Fn>(p)->*Fn)()));
}

// void OnXButtonY(UINT nFlags, CPoint point): the key flags and the signed client position
template <auto Fn>
LRESULT Mouse(CCmdTarget* p, WPARAM wParam, LPARAM lParam)
{
    (Self<Fn>(p)->*Fn)(static_cast<UINT>(wParam), CPoint(lParam));
    return 0;
}

// void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
template <auto Fn>
LRESULT Activate(CCmdTarget* p, WPARAM wParam, LPARAM lParam)
{
    (Self<Fn>(p)->*Fn)(LOWORD(wParam), WndArg(lParam), HIWORD(wParam) != 0 ? TRUE : FALSE);
    return 0;
}

// void OnActivateApp(BOOL bActive, DWORD dwThreadID)
template <auto Fn>
LRESULT ActivateApp(CCmdTarget* p, WPARAM wParam, LPARAM lParam)
{
    (Self<Fn>(p)->*Fn)(wParam != 0 ? TRUE : FALSE, static_cast<DWORD>(lParam));
    return 0;
}

// void OnSize(UINT nType, int cx, int cy)
template <auto Fn>
LRESULT Size(CCmdTarget* p, WPARAM wParam, LPARAM lParam)
{
    (Self<Fn>(p)->*Fn)(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
    return 0;
}

// void OnMove(int x, int y): the signed client-area origin
template <auto Fn>
LRESULT Move(CCmdTarget* p, WPARAM, LPARAM lParam)
{
    (Self<Fn>(p)->*Fn)(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    return 0;
}

// void OnSizing(UINT fwSide, LPRECT pRect); answers TRUE, the drag rectangle was seen
template <auto Fn>
LRESULT Sizing(CCmdTarget* p, WPARAM wParam, LPARAM lParam)
{
    (Self<Fn>(p)->*Fn)(static_cast<UINT>(wParam), reinterpret_cast<LPRECT>(lParam));
    return TRUE;
}

// void OnEnable(BOOL bEnable)
template <auto Fn>
LRESULT Enable(CCmdTarget* p, WPARAM wParam, LPARAM)
{
    (Self<Fn>(p)->*Fn)(wParam != 0 ? TRUE : FALSE);
    return 0;
}

// void OnSetFocus(CWnd* pOldWnd), void OnKillFocus(CWnd* pNewWnd)
template <auto Fn>
LRESULT Focus(CCmdTarget* p, WPARAM wParam, LPARAM)
{
    (Self<Fn>(p)->*Fn)(WndArg(wParam));
    return 0;
}

// void OnShowWindow(BOOL bShow, UINT nStatus)
template <auto Fn>
LRESULT ShowWindow(CCmdTarget* p, WPARAM wParam, LPARAM lParam)
{
    (Self<Fn>(p)->*Fn)(wParam != 0 ? TRUE : FALSE, static_cast<UINT>(lParam));
    return 0;
}

// void OnTimer(UINT_PTR nIDEvent)
template <auto Fn>
LRESULT Timer(CCmdTarget* p, WPARAM wParam, LPARAM)
{
    (Self<Fn>(p)->*Fn)(static_cast<UINT_PTR>(wParam));
    return 0;
}

// void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags): repeat count in the low word, flags in the high word
template <auto Fn>
LRESULT Key(CCmdTarget* p, WPARAM wParam, LPARAM lParam)
{
    (Self<Fn>(p)->*Fn)(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
    return 0;
}

// void OnParentNotify(UINT message, LPARAM lParam): the whole wParam (event in the low word)
template <auto Fn>
LRESULT ParentNotify(CCmdTarget* p, WPARAM wParam, LPARAM lParam)
{
    (Self<Fn>(p)->*Fn)(static_cast<UINT>(wParam), lParam);
    return 0;
}

}  // namespace afx::crack

#define AFX_ON_WM(message, cracker, handler) {message, 0, 0, 0, AFX_THUNK(cracker, &ThisClass::handler)},

#define ON_WM_CREATE() AFX_ON_WM(WM_CREATE, Create, OnCreate)
#define ON_WM_DESTROY() AFX_ON_WM(WM_DESTROY, Void, OnDestroy)
#define ON_WM_NCDESTROY() AFX_ON_WM(WM_NCDESTROY, Void, OnNcDestroy)
#define ON_WM_PAINT() AFX_ON_WM(WM_PAINT, Void, OnPaint)
#define ON_WM_ERASEBKGND() AFX_ON_WM(WM_ERASEBKGND, EraseBkgnd, OnEraseBkgnd)
#define ON_WM_CLOSE() AFX_ON_WM(WM_CLOSE, Void, OnClose)
#define ON_WM_SYSCOMMAND() AFX_ON_WM(WM_SYSCOMMAND, SysCommand, OnSysCommand)
#define ON_WM_QUERYDRAGICON() AFX_ON_WM(WM_QUERYDRAGICON, QueryDragIcon, OnQueryDragIcon)
#define ON_WM_LBUTTONDOWN() AFX_ON_WM(WM_LBUTTONDOWN, Mouse, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_ON_WM(WM_LBUTTONUP, Mouse, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_ON_WM(WM_LBUTTONDBLCLK, Mouse, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_ON_WM(WM_RBUTTONDOWN, Mouse, OnRButtonDown)
#define ON_WM_MOUSEMOVE() AFX_ON_WM(WM_MOUSEMOVE, Mouse, OnMouseMove)
#define ON_WM_ACTIVATE() AFX_ON_WM(WM_ACTIVATE, Activate, OnActivate)
#define ON_WM_ACTIVATEAPP() AFX_ON_WM(WM_ACTIVATEAPP, ActivateApp, OnActivateApp)
#define ON_WM_SIZE() AFX_ON_WM(WM_SIZE, Size, OnSize)
#define ON_WM_SIZING() AFX_ON_WM(WM_SIZING, Sizing, OnSizing)
#define ON_WM_MOVE() AFX_ON_WM(WM_MOVE, Move, OnMove)
#define ON_WM_ENABLE() AFX_ON_WM(WM_ENABLE, Enable, OnEnable)
#define ON_WM_SETFOCUS() AFX_ON_WM(WM_SETFOCUS, Focus, OnSetFocus)
#define ON_WM_KILLFOCUS() AFX_ON_WM(WM_KILLFOCUS, Focus, OnKillFocus)
#define ON_WM_SHOWWINDOW() AFX_ON_WM(WM_SHOWWINDOW, ShowWindow, OnShowWindow)
#define ON_WM_TIMER() AFX_ON_WM(WM_TIMER, Timer, OnTimer)
#define ON_WM_KEYDOWN() AFX_ON_WM(WM_KEYDOWN, Key, OnKeyDown)
#define ON_WM_KEYUP() AFX_ON_WM(WM_KEYUP, Key, OnKeyUp)
#define ON_WM_PARENTNOTIFY() AFX_ON_WM(WM_PARENTNOTIFY, ParentNotify, OnParentNotify)
