// The per-user feature settings that make the system's browser control show
// pages in its newest document mode and draw them on the GPU; without them
// the control of a program that does not name itself shows every page in a
// legacy mode. Written at start-up, before the first control is created
// (the control reads them once per process).
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace web {

// The document mode of the newest engine, for FEATURE_BROWSER_EMULATION.
inline constexpr DWORD kNewestDocumentMode = 11001;

inline constexpr const wchar_t* kFeatureControlKey = L"Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\";

// Sets FEATURE_BROWSER_EMULATION and FEATURE_GPU_RENDERING for the program
// named `executable` (a file name, "varnek.exe") under HKEY_CURRENT_USER;
// false when either could not be written.
[[nodiscard]] bool RequestNewestDocumentMode(std::wstring_view executable);

// The running program's own file name, or nullopt when it cannot be read.
[[nodiscard]] std::optional<std::wstring> ExecutableFileName();

}  // namespace web
