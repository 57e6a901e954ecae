/*
 * Keeps the framework's process-wide state (application pointer, resource module, control
 * container flag) and carries the application from start to exit. AfxWinMain finds the application
 * object through AppSlot, so that object must be registered there before it runs.
 * AfxPreTranslateMessage is the shared entry for looking at a message before its window does, and
 * the filter set by AfxInstallMessageFilter leads to it as well.
 */
#include "platform/afx/AfxGlobals.h"

#include "platform/afx/AppSlot.h"
#include "platform/afx/MessagePump.h"
#include "platform/afx/WinApp.h"
#include "platform/win/base/WinBase.h"
#include "platform/win/user/WindowSystem.h"

namespace afx {

CWinApp*& AppSlot()
{
    // Constant-initialised, so the application object's static constructor
    // may use it before any other initialisation runs.
    static constinit CWinApp* pApp = nullptr;
    return pApp;
}

WString Utf8ToUtf16(std::string_view text)
{
    WString result;
    // One reservation is enough: no sequence yields more UTF-16 units than it has bytes.
    result.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        std::size_t nLength = 0;
        char32_t code = 0;
        char32_t minimum = 0;
        if (byte < 0x80) {
            nLength = 1, code = byte;
        } else if ((byte & 0xE0) == 0xC0) {
            nLength = 2, code = byte & 0x1F, minimum = 0x80;
        } else if ((byte & 0xF0) == 0xE0) {
            nLength = 3, code = byte & 0x0F, minimum = 0x800;
        } else if ((byte & 0xF8) == 0xF0) {
            nLength = 4, code = byte & 0x07, minimum = 0x10000;
        }
        // A length of 0 marks a byte that cannot start a sequence. The bounds test comes before
        // the loop, so a sequence cut off by the end of the text is never read past it.
        bool bValid = nLength != 0 && i + nLength <= text.size();
        for (std::size_t k = 1; bValid && k < nLength; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            bValid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        // The minimum rejects overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes
        // must reach. Surrogate values are rejected as well.
        bValid = bValid && code >= minimum && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
        if (!bValid) {
            result += WTEXT('\uFFFD');
            // Only one byte is skipped, so the rest is examined afresh: E2 82 41 gives two U+FFFD
            // and then "A".
            ++i;
            continue;
        }
        if (code >= 0x10000) {
            // U+1F600 becomes 0xF600 here, then the pair D83D DE00.
            code -= 0x10000;
            result += static_cast<WCHAR>(0xD800 + (code >> 10));
            result += static_cast<WCHAR>(0xDC00 + (code & 0x3FF));
        } else {
            result += static_cast<WCHAR>(code);
        }
        i += nLength;
    }
    return result;
}

}  // namespace afx

namespace {

bool g_bControlContainer = false;
HINSTANCE g_hInstResource = nullptr;

}  // namespace

CWinApp* AfxGetApp() { return afx::AppSlot(); }

CWnd* AfxGetMainWnd()
{
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr ? pApp->m_pMainWnd : nullptr;
}

HINSTANCE AfxGetInstanceHandle() { return ::GetModuleHandleW(nullptr); }

HINSTANCE AfxGetResourceHandle() { return g_hInstResource != nullptr ? g_hInstResource : AfxGetInstanceHandle(); }

void AfxSetResourceHandle(HINSTANCE hInstResource) { g_hInstResource = hInstResource; }

void AfxEnableControlContainer() { g_bControlContainer = true; }
bool AfxIsControlContainerEnabled() { return g_bControlContainer; }

int AfxWinMain(int argc, char* argv[])
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr) {
        return -1;
    }
    pApp->m_hInstance = AfxGetInstanceHandle();
    pApp->SetCommandLine(argc, argv);
    // When InitInstance declines, the message loop is skipped, and a main window it left behind is
    // destroyed before ExitInstance supplies the exit code.
    if (!pApp->InitInstance()) {
        if (pApp->m_pMainWnd != nullptr) {
            pApp->m_pMainWnd->DestroyWindow();
        }
        return pApp->ExitInstance();
    }
    return pApp->Run();
}

BOOL AfxPreTranslateMessage(MSG* pMsg)
{
    if (CWinApp* pApp = AfxGetApp()) {
        return pApp->PreTranslateMessage(pMsg);
    }
    return CWnd::WalkPreTranslateTree(nullptr, pMsg);
}

void AfxPumpMessagesUntilIdle()
{
    MSG msg{};
    afx::PumpResult result;
    while ((result = afx::PumpMessage(msg)) == afx::PumpResult::Dispatched) {
    }
    // The pump has taken the quit message, so it is posted again with the same exit code for the
    // loop that follows.
    if (result == afx::PumpResult::Quit) {
        ::PostQuitMessage(static_cast<int>(msg.wParam));
    }
    CWnd::DeleteTempMap();
}

void AfxInstallMessageFilter()
{
    win::SetMessageFilter([](MSG& msg) { return AfxPreTranslateMessage(&msg) != FALSE; });
}
