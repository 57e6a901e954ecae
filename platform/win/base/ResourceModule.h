// Modules and their resources.
//
// A module is a standard .res file (the resource compiler's output) indexed
// by type, name and language. The executable's module, GetModuleHandleW
// (nullptr), holds the .res embedded by linking the varnek_resources target;
// without it the module exists and has no resources, so every look-up fails
// cleanly. Tests make further modules from arbitrary .res bytes.
//
// Handles: an HMODULE is a live module (unknown or unloaded handles fail the
// Win32 way); an HRSRC is an entry of its module's index; the HGLOBAL of
// LoadResource is the entry's first data byte, as on Win32, so LockResource
// returns it unchanged. All three stay valid while their module is loaded,
// which for the executable's module is the whole process.
//
// Names and types are ordinals or text; text matches without regard to ASCII
// case, and "#123" stands for the ordinal 123.
//
// Language: FindResourceW (and FindResourceExW with language 0) takes, among
// the entries of a type and name, the first of LANG_NEUTRAL (0x0000), the
// user default (0x0400), the system default (0x0800), the user's language
// (English (US), 0x0409, the platform's fixed locale), and otherwise the
// entry that comes first in the .res. FindResourceExW with any other
// language finds that language only.
#pragma once

#include "platform/win/base/WinDef.h"

#include <span>

namespace win {

// A new module holding a copy of a .res file's bytes; nullptr when the bytes
// are not a well-formed .res file (a truncated or inconsistent entry
// anywhere refuses the whole file).
[[nodiscard]] HMODULE LoadModuleFromResBytes(std::span<const BYTE> bytes);

// Releases a module made by LoadModuleFromResBytes; FALSE for any other
// handle, the executable's module included.
BOOL UnloadModule(HMODULE hModule);

}  // namespace win
