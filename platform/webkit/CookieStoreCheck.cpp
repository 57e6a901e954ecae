/*
 * Prepares the folder of the cookie store and tests the store itself. CheckCookieStore creates the
 * folder and checks access to it, then has DamageOf run SQLite's own check on an existing file. A
 * damaged store is renamed to a name from DatedName, while a folder or file that cannot be used is
 * reported through NotWritable. A default result means that there was nothing to report.
 */
#include "platform/webkit/CookieStoreCheck.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace web {
namespace {

// What is wrong with the SQLite file at `path`, or "" when it is sound.
std::string DamageOf(const std::string& path)
{
    // A failed open usually still yields a handle, which holds the message and must be closed;
    // closing a null one does nothing. Messages are copied into the string first because SQLite
    // owns their memory.
    sqlite3* db = nullptr;
    std::string damage;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        damage = db ? sqlite3_errmsg(db) : "it cannot be opened";
    } else {
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) {
            damage = sqlite3_errmsg(db);
        } else {
            // One row "ok" for a sound file; else a row per problem found.
            const int step = sqlite3_step(check);
            const unsigned char* text = step == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
            if (step != SQLITE_ROW)
                damage = sqlite3_errmsg(db);
            else if (!text || std::strcmp(reinterpret_cast<const char*>(text), "ok") != 0)
                damage = text ? reinterpret_cast<const char*>(text) : "the check found no answer";
        }
        // Must come before the close, which refuses while a statement is open, and after the row's
        // text has been copied, since finalizing frees it. A null statement from a failed prepare
        // is harmless here.
        sqlite3_finalize(check);
    }
    sqlite3_close(db);
    return damage;
}

// If the stamped name is taken, "-2", "-3" and so on are tried. symlink_status does not follow
// links, so even a dangling link counts as taken.
std::string DatedName(const std::string& path, std::time_t now)
{
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", &local);
    std::string name = path + ".damaged-" + stamp;
    // Never over an earlier one.
    for (int n = 2; std::filesystem::symlink_status(name).type() != std::filesystem::file_type::not_found; ++n)
        name = path + ".damaged-" + stamp + "-" + std::to_string(n);
    return name;
}

CookieStoreCheck NotWritable(const std::string& what, const std::string& why)
{
    return {CookieStoreState::NotWritable, "",
            what + " cannot be written (" + why + "); logins will not be kept after the launcher ends"};
}

}  // namespace

CookieStoreCheck CheckCookieStore(const std::string& folder, const std::string& file, std::time_t now)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // An error from creating the folder or from the query is kept as it is; only a clean "no"
    // becomes not_a_directory.
    if (!error && !std::filesystem::is_directory(folder, error) && !error)
        error = std::make_error_code(std::errc::not_a_directory);
    if (error)
        return NotWritable("the data folder " + folder, error.message());
    // Comes before the access test so that an owner who lacked write or search permission regains
    // it; that test then decides, whatever chmod returned.
    chmod(folder.c_str(), 0700);
    if (access(folder.c_str(), W_OK | X_OK) != 0)
        return NotWritable("the data folder " + folder, std::strerror(errno));

    const std::string path = folder + "/" + file;
    struct stat st {};
    // lstat looks at a link itself, so a link at this path counts as not a file and is the thing
    // moved, not its target.
    if (lstat(path.c_str(), &st) != 0)
        return {};
    std::string damage;
    if (!S_ISREG(st.st_mode))
        damage = "it is not a file";
    else if (access(path.c_str(), R_OK | W_OK) != 0)
        return NotWritable("the cookie store " + path, std::strerror(errno));
    else
        damage = DamageOf(path);
    // Missing permissions have already returned above, so they are not taken for damage and the
    // file stays where it is.
    if (damage.empty())
        return {};
    const std::string movedTo = DatedName(path, now);
    // The new name is in the same folder, so this moves the file without copying and leaves the
    // path free for a new store.
    if (std::rename(path.c_str(), movedTo.c_str()) != 0)
        return NotWritable("the damaged cookie store " + path, std::strerror(errno));
    return {CookieStoreState::MovedAside, movedTo,
            "the cookie store " + path + " was damaged (" + damage + "); it was moved to " + movedTo +
                " and a new one made, so earlier logins are gone"};
}

}  // namespace web
