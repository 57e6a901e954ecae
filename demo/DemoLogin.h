// The demo site's login state: who the request's cookies say is logged in,
// and the start page showing it, so a player can tell a login that stuck
// from one that did not.
#pragma once

#include <string>
#include <string_view>

namespace demo {

// A user name as the demo keeps it in a cookie: letters and digits only, at
// most 32, so that no input can add attributes or other cookies to the
// header, nor markup to a page.
[[nodiscard]] std::string CookieSafe(std::string_view text);

// The user a Cookie header logs in: the session cookie's, else the one the
// "remember me" cookie kept; empty when neither names one.
[[nodiscard]] std::string LoggedInUser(std::string_view cookieHeader);

// The start page's text with its login placeholders filled in: a greeting
// and a Log in link when nobody is logged in, else a welcome back, the
// user's name and a Log out link.
[[nodiscard]] std::string StartPageFor(std::string page, const std::string& user);

}  // namespace demo
