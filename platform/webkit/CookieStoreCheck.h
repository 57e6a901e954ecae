// The engine's cookie store is an SQLite file in the launcher's data folder.
// When it is damaged (cut short, overwritten, a folder in its place) the
// engine's cookie library gives up on it without a word to the player, and
// every login of a "Remember me" is lost from then on. So before the engine
// opens it, the launcher checks it: a damaged store is moved aside under a
// dated name beside it (never deleted: it may be worth recovering) and the
// engine makes a fresh one; a data folder that cannot be written is said so,
// since the engine then keeps logins in memory only.
#pragma once

#include <ctime>
#include <optional>
#include <string>

namespace web {

enum class CookieStoreState {
    Usable,       // absent (the engine makes it) or a sound SQLite file
    MovedAside,   // was damaged; now under `movedTo`, the place free
    NotWritable,  // the folder or the store cannot be written: nothing kept
};

struct CookieStoreCheck {
    CookieStoreState state = CookieStoreState::Usable;
    std::string movedTo;
    // One line for standard error, without its newline; empty when Usable.
    std::string message;
};

// Makes `folder` (only the user may enter it) and checks `folder`/`file`;
// `now` dates a damaged store's new name.
[[nodiscard]] CookieStoreCheck CheckCookieStore(const std::string& folder, const std::string& file, std::time_t now);

}  // namespace web
