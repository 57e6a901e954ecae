// A headless world with the scripted engine and the control container
// enabled, and a host window holding the placeholder a template would:
// a static child with control id -1. The host records the messages its own
// filter is offered in the pre-translate walk.
#pragma once

#include "browser/HtmlCtrl.h"
#include "platform/afx/Afx.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/ScriptedWeb.h"

#include <gtest/gtest.h>

#include <vector>

class CFilterHostWnd : public CWnd {
public:
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        m_seen.push_back(*pMsg);
        return m_bConsumeAll;
    }
    std::vector<MSG> m_seen;
    BOOL m_bConsumeAll = FALSE;
};

class BrowserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AfxEnableControlContainer();
        ASSERT_TRUE(m_host.CreateEx(0, AfxRegisterWndClass(0), u"host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                                    800, 600, nullptr, nullptr));
        m_hPlaceholder = ::CreateWindowExW(0, u"Static", u"browser", WS_CHILD | WS_VISIBLE, 4, 4, 40, 20, m_host.m_hWnd,
                                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(-1)), nullptr, nullptr);
        ASSERT_NE(m_hPlaceholder, nullptr);
    }
    void TearDown() override
    {
        if (m_host.m_hWnd)
            m_host.DestroyWindow();
    }

    // Places m_ctrl over the host's lower part and loads nothing yet.
    void Place() { ASSERT_TRUE(PlaceBrowserControl(&m_host, m_ctrl, 100, 800, 600)); }
    // Serves `page` at http://h/, places m_ctrl and loads the page.
    void Open(const web::ScriptedPage& page)
    {
        m_web.Serve(u"http://h/", page);
        Place();
        m_ctrl.Navigate2(u"http://h/");
        m_world.Pump();
    }
    web::ScriptedEngine& Engine() { return *m_web.EngineIn(m_ctrl.m_hWnd); }
    // What the page received, as messages.
    std::vector<UINT> ReceivedMessages()
    {
        std::vector<UINT> messages;
        for (const web::ReceivedMessage& m : Engine().Received())
            messages.push_back(m.message);
        return messages;
    }

    test::HeadlessWorld m_world;
    test::ScriptedWeb m_web;
    CFilterHostWnd m_host;
    HWND m_hPlaceholder = nullptr;
    CHtmlCtrl m_ctrl;
};
