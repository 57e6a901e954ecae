#include "platform/win32/web/DocumentMode.h"

#include <vector>

namespace web {
namespace {

bool SetFeature(const wchar_t* feature, const std::wstring& executable, DWORD value)
{
    const std::wstring key = std::wstring(kFeatureControlKey) + feature;
    HKEY hKey = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr,
                        &hKey, nullptr) != ERROR_SUCCESS)
        return false;
    const LSTATUS status =
        RegSetValueExW(hKey, executable.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    RegCloseKey(hKey);
    return status == ERROR_SUCCESS;
}

}  // namespace

bool RequestNewestDocumentMode(std::wstring_view executable)
{
    if (executable.empty() || executable.find(L'\0') != std::wstring_view::npos)
        return false;
    const std::wstring name(executable);
    const bool emulation = SetFeature(L"FEATURE_BROWSER_EMULATION", name, kNewestDocumentMode);
    const bool gpu = SetFeature(L"FEATURE_GPU_RENDERING", name, 1);
    return emulation && gpu;
}

std::optional<std::wstring> ExecutableFileName()
{
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return std::nullopt;
        if (length < path.size()) {
            const std::wstring full(path.data(), length);
            const std::size_t slash = full.find_last_of(L"\\/");
            return slash == std::wstring::npos ? full : full.substr(slash + 1);
        }
        // Cut to the buffer: ask again with room for a longer path.
        if (path.size() >= 32768)
            return std::nullopt;
        path.resize(path.size() * 2);
    }
}

}  // namespace web
