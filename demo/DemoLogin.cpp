/*
 * Works out which user a request's cookies name and writes that user into the start page.
 * LoggedInUser looks up each cookie with CookieValue and passes the value through CookieSafe;
 * StartPageFor filters the name once more before Replace puts it into the markup. No state is kept
 * between calls: the cookies are the whole login.
 */
#include "demo/DemoLogin.h"

#include <cctype>

namespace demo {

namespace {

// The value of cookie `name` in a Cookie header ("a=1; b=2"), if it is there.
std::string_view CookieValue(std::string_view header, std::string_view name)
{
    // Each turn cuts one pair off the front, so the loop ends when the header is used up. The
    // returned view points into the header's text.
    while (!header.empty()) {
        const std::size_t end = header.find(';');
        std::string_view pair = header.substr(0, end);
        header = end == std::string_view::npos ? std::string_view{} : header.substr(end + 1);
        while (!pair.empty() && pair.front() == ' ')
            pair.remove_prefix(1);
        const std::size_t equals = pair.find('=');
        // The name must match everything before the first '=', and later '=' signs stay in the
        // value: "a=b=c" gives "b=c".
        if (equals != std::string_view::npos && pair.substr(0, equals) == name)
            return pair.substr(equals + 1);
    }
    return {};
}

void Replace(std::string& text, std::string_view placeholder, const std::string& with)
{
    // The search resumes behind the inserted text, so a placeholder inside the replacement is not
    // expanded again.
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + with.size())) {
        text.replace(at, placeholder.size(), with);
    }
}

}  // namespace

std::string CookieSafe(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        // The cast is needed because isalnum is undefined for negative char values.
        if (std::isalnum(static_cast<unsigned char>(c)) && out.size() < 32)
            out += c;
    }
    return out;
}

std::string LoggedInUser(std::string_view cookieHeader)
{
    std::string user = CookieSafe(CookieValue(cookieHeader, "varnek_session"));
    // A session value without any letter or digit counts as absent too.
    if (user.empty())
        user = CookieSafe(CookieValue(cookieHeader, "varnek_login"));
    return user;
}

std::string StartPageFor(std::string page, const std::string& user)
{
    const std::string safe = CookieSafe(user);
    if (safe.empty()) {
        Replace(page, "{{greeting}}", "欢迎 · Welcome");
        Replace(page, "{{account}}", "<a id=\"account\" href=\"login.html\">登录 · Log in</a>");
    } else {
        Replace(page, "{{greeting}}", "欢迎回来 · Welcome back");
        Replace(page, "{{account}}",
                "<span id=\"user\">" + safe +
                    "</span> 已登录 · logged in · <a id=\"account\" href=\"logout\">退出 Log out</a>");
    }
    return page;
}

}  // namespace demo
