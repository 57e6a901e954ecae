#include "platform/win32/web/ErrorPageFlow.h"

#include "platform/web/ErrorPage.h"

#include <cstdio>

namespace web {
namespace {

std::string Utf8(std::wstring_view text)
{
    if (text.empty())
        return {};
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return {};
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

std::wstring Utf16(std::string_view text)
{
    if (text.empty())
        return {};
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (size <= 0)
        return {};
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
    return out;
}

std::string FailureReason(LONG status)
{
    char text[32];
    if (status >= 100 && status < 600)
        std::snprintf(text, sizeof(text), "HTTP %ld", static_cast<long>(status));
    else
        std::snprintf(text, sizeof(text), "0x%08lX", static_cast<unsigned long>(static_cast<DWORD>(status)));
    return text;
}

}  // namespace

bool ErrorPageFlow::Failed(std::wstring_view address, LONG status)
{
    if (m_pending && (m_blankStarted || address == kErrorPageBlank)) {
        // The blank document itself failed: asking for it again would only
        // fail again.
        m_pending.reset();
        m_blankStarted = false;
        return false;
    }
    m_pending = FailedLoad{std::wstring(address), status};
    m_blankStarted = false;
    return true;
}

bool ErrorPageFlow::IsOwnNavigation(std::wstring_view url)
{
    if (m_pending && !m_blankStarted && url == kErrorPageBlank) {
        m_blankStarted = true;
        return true;
    }
    // The page or the host went elsewhere before the page came.
    m_pending.reset();
    m_blankStarted = false;
    return false;
}

std::optional<FailedLoad> ErrorPageFlow::Completed()
{
    if (!m_pending || !m_blankStarted)
        return std::nullopt;
    std::optional<FailedLoad> load = std::move(m_pending);
    m_pending.reset();
    m_blankStarted = false;
    return load;
}

std::wstring ErrorPageFor(const FailedLoad& load)
{
    return Utf16(ErrorPageHtml(PageFailure::Load, Utf8(load.address), FailureReason(load.status)));
}

}  // namespace web
