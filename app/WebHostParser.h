// The syntax of the launcher's one setting, the operator's web host.
//
// A web host is a host name, an IPv4 address or a bracketed IPv6 address,
// with an optional port from 1 to 65535, all in printable ASCII:
//   games.example.net   127.0.0.1:8808   [::1]:9000
// Nothing else: no scheme, path, query, fragment, user information, spaces,
// control characters or other bytes.
//
// The launcher compares the addresses the engine reports with the ones it
// built, code unit by code unit, and the engine reports every address in its
// canonical form. So the parsed host is that form too: the name in lower
// case, the IPv6 address written the way the engine writes it, and port 80,
// the default of http, left out.
//
// This file pair depends on the standard library alone, so that the build's
// configure step and the fuzz target compile it on its own.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The canonical form of `value` as a web host, one UTF-16 code unit per
// ASCII byte; nullopt when `value` is not a web host.
std::optional<std::u16string> ParseWebHost(std::string_view value);

// Why `value` is not a web host (e.g. "the port 0 is not from 1 to 65535"),
// or "" when it is one.
std::string WebHostProblem(std::string_view value);

// The message that refuses `value` as the setting VARNEK_WEB_HOST: it names
// the setting, shows the value as ShownValue does in double quotes, says
// what is wrong and what is accepted. One line, no newline at the end.
std::string BadWebHostMessage(std::string_view value);
