/*
 * Backs several Win32 start-up calls with process-wide variables, so that what a program asked for
 * can be read back later. SetCommandLine turns UTF-8 arguments into one quoted UTF-16 string,
 * which GetCommandLineW hands out and which is empty until then. InitCommonControlsEx and
 * RegisterApplicationRestart check their input before recording it; ResetStartupRecords clears
 * those two records but leaves the command line and last error alone. CoCreateGuid shares none of
 * this and keeps its own random engine.
 */
#include "platform/win/base/StartupServices.h"

#include "platform/win/base/WinBase.h"

#include <random>
#include <string>
#include <string_view>

namespace {

DWORD g_commonControls = 0;
std::optional<win::RestartRegistration> g_restart;
std::u16string g_commandLine;
DWORD g_lastError = 0;

constexpr std::size_t kRestartMaxCommandLine = 1024;

// UTF-8 to UTF-16; each malformed byte becomes U+FFFD.
std::u16string FromUtf8(std::string_view s)
{
    std::u16string out;
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp = 0xFFFD;
        std::size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else {
            const std::size_t need = (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
            if (need && i + need <= s.size()) {
                // The shift keeps just the lead byte's payload bits: 0x1F for two bytes, 0x0F for
                // three, 0x07 for four.
                char32_t v = c & (0x7F >> need);
                bool ok = true;
                for (std::size_t k = 1; k < need; ++k) {
                    const unsigned char cc = static_cast<unsigned char>(s[i + k]);
                    ok = ok && (cc >> 6) == 2;
                    v = (v << 6) | (cc & 0x3F);
                }
                // Refuses overlong forms: C0 80 decodes to 0, below 0x80. On any refusal len stays
                // 1, so the next byte is examined afresh.
                const char32_t minimum = need == 2 ? 0x80 : need == 3 ? 0x800 : 0x10000;
                if (ok && v >= minimum && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF)) {
                    cp = v;
                    len = need;
                }
            }
        }
        // Surrogate pair: U+1F600 leaves 0xF600, giving 0xD83D and 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += len;
    }
    return out;
}

}  // namespace

namespace win {

void SetCommandLine(int argc, const char* const* argv)
{
    g_commandLine.clear();
    for (int i = 0; i < argc; ++i) {
        const std::u16string arg = FromUtf8(argv[i] ? argv[i] : "");
        if (i) {
            g_commandLine += u' ';
        }
        // An empty argument falls through and is written as "", or it would vanish when the line
        // is split.
        if (!arg.empty() && arg.find_first_of(u" \t\"") == std::u16string::npos) {
            g_commandLine += arg;
            continue;
        }
        // Quoted the way the C run time splits it back: backslashes double
        // only before a quote.
        g_commandLine += u'"';
        std::size_t slashes = 0;
        for (char16_t ch : arg) {
            if (ch == u'\\') {
                ++slashes;
                continue;
            }
            if (ch == u'"') {
                // One backslash before a quote becomes three: two stand for the backslash, the
                // third escapes the quote.
                g_commandLine.append(slashes * 2 + 1, u'\\');
            } else {
                g_commandLine.append(slashes, u'\\');
            }
            slashes = 0;
            g_commandLine += ch;
        }
        // Trailing backslashes meet the closing quote, so they double too.
        g_commandLine.append(slashes * 2, u'\\');
        g_commandLine += u'"';
    }
}

DWORD CommonControlsInitialized() { return g_commonControls; }

std::optional<RestartRegistration> RegisteredRestart() { return g_restart; }

void ResetStartupRecords()
{
    g_commonControls = 0;
    g_restart.reset();
}

}  // namespace win

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce)
{
    if (!picce || picce->dwSize != sizeof(INITCOMMONCONTROLSEX)) {
        return FALSE;
    }
    g_commonControls |= picce->dwICC;
    return TRUE;
}

HRESULT RegisterApplicationRestart(LPCWSTR pwzCommandline, DWORD dwFlags)
{
    const DWORD known = RESTART_NO_CRASH | RESTART_NO_HANG | RESTART_NO_PATCH | RESTART_NO_REBOOT;
    std::u16string line = pwzCommandline ? std::u16string(pwzCommandline) : std::u16string();
    // The longest accepted line is 1023 units; a refusal keeps the earlier registration.
    if ((dwFlags & ~known) || line.size() >= kRestartMaxCommandLine) {
        return E_INVALIDARG;
    }
    g_restart = win::RestartRegistration{std::move(line), dwFlags};
    return S_OK;
}

HRESULT CoCreateGuid(GUID* pguid)
{
    if (!pguid) {
        return E_INVALIDARG;
    }
    static std::random_device device;
    static std::mt19937_64 engine(static_cast<std::uint64_t>(device()) << 32 | device());
    const std::uint64_t a = engine();
    const std::uint64_t b = engine();
    pguid->Data1 = static_cast<DWORD>(a >> 32);
    pguid->Data2 = static_cast<WORD>(a >> 16);
    // Uses the low 12 bits of a, which Data1 and Data2 leave untouched.
    pguid->Data3 = static_cast<WORD>((a & 0x0FFF) | 0x4000);  // version 4
    for (int i = 0; i < 8; ++i) {
        pguid->Data4[i] = static_cast<BYTE>(b >> (8 * i));
    }
    pguid->Data4[0] = static_cast<BYTE>((pguid->Data4[0] & 0x3F) | 0x80);  // RFC 4122 variant
    return S_OK;
}

// The pointer refers to the stored string itself, so a later SetCommandLine can invalidate it.
LPWSTR GetCommandLineW() { return g_commandLine.data(); }

DWORD GetLastError() { return g_lastError; }

void SetLastError(DWORD dwErrCode) { g_lastError = dwErrCode; }
