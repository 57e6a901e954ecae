/*
 * Checks how the host's answer about its user interface is passed on to the browser control.
 * AnswerHostInfo gets a record as the control would send it, asks AnsweringHost with a fresh one,
 * and merges the result with the flags the engine always wants. The strings are task memory that
 * changes hands, so the tests also follow who frees them and when they must not be allocated.
 */
#include "platform/win32/web/HostInfo.h"

#include "platform/win32/web/Variants.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>

namespace {

// Counts the terminator too: "varnek" takes 7 characters, 14 bytes. The memory comes from the COM
// task allocator because the receiver frees it with CoTaskMemFree.
OLECHAR* TaskCopy(const wchar_t* text)
{
    const std::size_t bytes = (std::wcslen(text) + 1) * sizeof(wchar_t);
    auto* block = static_cast<OLECHAR*>(CoTaskMemAlloc(bytes));
    std::memcpy(block, text, bytes);
    return block;
}

class AnsweringHost final : public web::EngineHost {
public:
    web::NavigationVerdict BeforeNavigate(const web::NavigationRequest&) override
    {
        return web::NavigationVerdict::Proceed;
    }
    void DocumentComplete(web::EngineText) override {}
    HRESULT GetHostInfo(DOCHOSTUIINFO* pInfo) override
    {
        ++m_asked;
        // The record the host is given is zero-filled.
        m_zeroed = pInfo->dwFlags == 0 && pInfo->pchHostCss == nullptr && pInfo->pchHostNS == nullptr;
        // Without an answer the record stays untouched, and only the result code tells the caller.
        if (!m_answer)
            return m_result;
        // Deliberately differs from the control's size, so that a test can see that the host's
        // value is not copied over it.
        pInfo->cbSize = 20;
        pInfo->dwFlags = m_flags;
        pInfo->dwDoubleClick = DOCHOSTUIDBLCLK_SHOWCODE;
        pInfo->pchHostCss = TaskCopy(L"BODY {background-color:#ffcccc}");
        pInfo->pchHostNS = TaskCopy(L"varnek");
        return m_result;
    }
    HRESULT ShowContextMenu(DWORD, POINT) override { return S_FALSE; }

    bool m_answer = true;
    DWORD m_flags = 0;
    HRESULT m_result = S_OK;
    int m_asked = 0;
    bool m_zeroed = false;
};

DOCHOSTUIINFO ControlRecord()
{
    DOCHOSTUIINFO info;
    // Filled with a pattern instead of zeros, so a field that AnswerHostInfo fails to set shows up
    // as a stale value. Only the size is valid on entry.
    std::memset(&info, 0xAB, sizeof(info));
    info.cbSize = sizeof(info);
    return info;
}

TEST(HostInfo, TheControlGetsTheHostsAnswerWithNoBorderAndNoScrollBars)
{
    const struct {
        DWORD hostFlags;
        const char* what;
    } cases[] = {
        {0, "a host asking for nothing"},
        {DOCHOSTUIFLAG_DIALOG | DOCHOSTUIFLAG_DISABLE_HELP_MENU, "a host asking for other flags keeps them"},
        {DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_SCROLL_NO, "a host asking for the same"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AnsweringHost host;
        host.m_flags = c.hostFlags;
        DOCHOSTUIINFO info = ControlRecord();
        ASSERT_EQ(web::AnswerHostInfo(host, &info), S_OK);
        EXPECT_TRUE(host.m_zeroed);
        EXPECT_EQ(info.cbSize, sizeof(DOCHOSTUIINFO)) << "the control's own size stays";
        // The two engine flags are added to the host's: 0 gives just those two, and a host that
        // has them already sees no change.
        EXPECT_EQ(info.dwFlags, c.hostFlags | DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_SCROLL_NO);
        EXPECT_EQ(info.dwDoubleClick, static_cast<DWORD>(DOCHOSTUIDBLCLK_SHOWCODE));
        ASSERT_NE(info.pchHostCss, nullptr);
        EXPECT_STREQ(info.pchHostCss, L"BODY {background-color:#ffcccc}");
        ASSERT_NE(info.pchHostNS, nullptr);
        EXPECT_STREQ(info.pchHostNS, L"varnek");
        // The strings are the control's to free.
        CoTaskMemFree(info.pchHostCss);
        CoTaskMemFree(info.pchHostNS);
    }
}

TEST(HostInfo, AHostWithoutAnAnswerLeavesNoStaleStrings)
{
    AnsweringHost host;
    host.m_answer = false;
    host.m_result = E_NOTIMPL;
    DOCHOSTUIINFO info = ControlRecord();
    EXPECT_EQ(web::AnswerHostInfo(host, &info), E_NOTIMPL);
    // With nothing from the host, the engine's own flags remain, although the call reports the
    // host's failure.
    EXPECT_EQ(info.dwFlags, web::kEngineHostUiFlags);
    EXPECT_EQ(info.pchHostCss, nullptr);
    EXPECT_EQ(info.pchHostNS, nullptr);
    EXPECT_EQ(info.dwDoubleClick, static_cast<DWORD>(DOCHOSTUIDBLCLK_DEFAULT));
}

TEST(HostInfo, ARecordTooSmallForTheStringsIsRefusedBeforeTheHostAllocatesThem)
{
    AnsweringHost host;
    DOCHOSTUIINFO info = ControlRecord();
    // States a size that ends just before the last field, pchHostNS, so one of the two strings
    // would have no room.
    info.cbSize = offsetof(DOCHOSTUIINFO, pchHostNS);
    EXPECT_EQ(web::AnswerHostInfo(host, &info), E_INVALIDARG);
    EXPECT_EQ(web::AnswerHostInfo(host, nullptr), E_INVALIDARG);
    // The refusal has to come before the host is asked, because strings it allocated could not be
    // handed over and would have no owner.
    EXPECT_EQ(host.m_asked, 0);
}

}  // namespace
