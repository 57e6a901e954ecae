// The cookie store is checked before the engine opens it: a damaged one is
// moved aside under a dated name, never deleted, and a data folder that
// cannot be written is said so.
#include "platform/webkit/CookieStoreCheck.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>

namespace {

namespace fs = std::filesystem;

// 2027-01-03 05:30:00 UTC, given to the check so the names are known.
constexpr std::time_t kNow = 1798954200;

class CookieStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("TZ", "UTC", 1);
        tzset();
        // A folder of its own under TMPDIR, never in the build tree.
        std::string pattern = (fs::temp_directory_path() / "varnek-cookie-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr) << pattern;
        m_root = pattern;
    }
    void TearDown() override
    {
        if (HasFailure()) {
            std::cerr << "work folder kept: " << m_root << "\n";
            return;
        }
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    // A sound store holding one row, as the engine's cookie library keeps them.
    void MakeSoundStore() const
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(Store().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TABLE moz_cookies (id INTEGER PRIMARY KEY, name TEXT, value TEXT);"
                               "INSERT INTO moz_cookies (name, value) VALUES ('varnek_login', 'demo');",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // Pages enough that cutting the file loses some.
        for (int i = 0; i < 200; ++i)
            sqlite3_exec(db, "INSERT INTO moz_cookies (name, value) VALUES ('filler', hex(randomblob(200)));", nullptr,
                         nullptr, nullptr);
        sqlite3_close(db);
    }

    std::string Folder() const { return m_root + "/data/varnek"; }
    std::string Store() const { return Folder() + "/cookies.sqlite"; }

    std::string m_root;
};

TEST_F(CookieStore, AbsentOrSoundStoresAreLeftAlone)
{
    const web::CookieStoreCheck absent = web::CheckCookieStore(Folder(), "cookies.sqlite", kNow);
    EXPECT_EQ(absent.state, web::CookieStoreState::Usable);
    EXPECT_EQ(absent.message, "");
    EXPECT_TRUE(fs::is_directory(Folder())) << "the folder is made for the engine";
    EXPECT_EQ(fs::status(Folder()).permissions() & fs::perms::all, fs::perms::owner_all);

    MakeSoundStore();
    const auto size = fs::file_size(Store());
    const web::CookieStoreCheck sound = web::CheckCookieStore(Folder(), "cookies.sqlite", kNow);
    EXPECT_EQ(sound.state, web::CookieStoreState::Usable) << sound.message;
    EXPECT_EQ(fs::file_size(Store()), size);
}

TEST_F(CookieStore, DamagedStoresAreMovedAsideUnderADatedName)
{
    struct Case {
        const char* what;
        void (*damage)(const std::string& store);
    };
    const Case cases[] = {
        {"random bytes",
         [](const std::string& store) {
             std::mt19937 bytes(21);
             std::ofstream out(store, std::ios::binary | std::ios::trunc);
             for (int i = 0; i < 8192; ++i)
                 out.put(static_cast<char>(bytes()));
         }},
        {"cut short", [](const std::string& store) { fs::resize_file(store, fs::file_size(store) / 3); }},
        {"a folder in its place",
         [](const std::string& store) {
             fs::remove(store);
             fs::create_directories(store + "/inside");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(m_root);
        fs::create_directories(Folder());
        MakeSoundStore();
        c.damage(Store());
        const web::CookieStoreCheck check = web::CheckCookieStore(Folder(), "cookies.sqlite", kNow);
        EXPECT_EQ(check.state, web::CookieStoreState::MovedAside);
        EXPECT_EQ(check.movedTo, Store() + ".damaged-20270103-053000");
        EXPECT_TRUE(fs::exists(check.movedTo)) << "kept, never deleted";
        EXPECT_FALSE(fs::exists(Store())) << "the place is free for a new store";
        EXPECT_NE(check.message.find(Store()), std::string::npos) << check.message;
        EXPECT_NE(check.message.find(check.movedTo), std::string::npos) << check.message;
        EXPECT_EQ(check.message.find('\n'), std::string::npos);

        // Damaged again the same second: the first one moved aside stays.
        MakeSoundStore();
        cases[0].damage(Store());
        const web::CookieStoreCheck again = web::CheckCookieStore(Folder(), "cookies.sqlite", kNow);
        EXPECT_EQ(again.movedTo, Store() + ".damaged-20270103-053000-2");
        EXPECT_TRUE(fs::exists(check.movedTo));
    }
}

TEST_F(CookieStore, AFolderThatCannotBeWrittenIsSaidSo)
{
    // The data folder's parent is a file (XDG_DATA_HOME pointing at one).
    std::ofstream(m_root + "/data") << "not a folder";
    const web::CookieStoreCheck check = web::CheckCookieStore(Folder(), "cookies.sqlite", kNow);
    EXPECT_EQ(check.state, web::CookieStoreState::NotWritable);
    EXPECT_NE(check.message.find(Folder()), std::string::npos) << check.message;
    EXPECT_NE(check.message.find("logins will not be kept"), std::string::npos) << check.message;
    EXPECT_TRUE(fs::is_regular_file(m_root + "/data")) << "the file is left as it was";
}

}  // namespace
