// The name a download is offered under: a plain file name in the chosen
// folder whatever the page suggested.
#include "platform/webkit/WebKitDownloadNotice.h"
#include "platform/webkit/WebKitDownloads.h"

#include <gtest/gtest.h>

namespace {

TEST(WebKitDownloads, SuggestedNamesBecomePlainFileNames)
{
    // `suggested` is what the page asks for, `name` what is offered in its place.
    struct Case {
        const char* what;
        std::string suggested;
        std::string name;
    };
    // Folders go first in effect: only the part after the last slash or backslash counts, so
    // "folder/" leaves nothing and falls back to "download". Of an escape sequence only the
    // control bytes go, which is why "[31m" stays in the name.
    const Case cases[] = {
        {"a plain name stays", "patch-notes.txt", "patch-notes.txt"},
        {"Chinese stays", "补丁说明.txt", "补丁说明.txt"},
        {"folders are dropped", "../../.config/autostart/x.desktop", "x.desktop"},
        {"backslash folders too", "..\\..\\evil.exe", "evil.exe"},
        {"a name of dots only", "..", "download"},
        {"a trailing slash leaves nothing", "folder/", "download"},
        {"leading dots would hide the file", "...bashrc", "bashrc"},
        {"blanks and dots at the ends go", "  notes.txt. ", "notes.txt"},
        {"control characters go", "a\x01\x1b[31mb\n.txt\x7f", "a[31mb.txt"},
        {"line separators go", "a\u2028b.txt", "ab.txt"},
        {"invalid UTF-8 is replaced", "a\xff.txt", "a\uFFFD.txt"},
        {"empty", "", "download"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(web::SafeDownloadName(c.suggested), c.name) << c.what;
}

TEST(WebKitDownloads, LongNamesAreCutAtACharacterBoundary)
{
    std::string suggested;
    // 300 bytes in all, well over the limit of 200. As 200 is not a multiple of three, a cut at
    // exactly that byte would split a character; the longest whole-character prefix is 198 bytes.
    for (int i = 0; i < 100; ++i)
        suggested += "补";  // three bytes each
    const std::string name = web::SafeDownloadName(suggested);
    EXPECT_LE(name.size(), 200u);
    EXPECT_EQ(name.size() % 3, 0u);
    // The cut may only shorten the name, not alter what is kept.
    EXPECT_EQ(name, suggested.substr(0, name.size()));
}

// Looks for fragments rather than whole texts, so the wording around them can change without
// breaking the test.
TEST(WebKitDownloads, TheNoticeNamesTheFileAndWhereItWentOrWhyNot)
{
    const auto saved = web::DownloadNotice(web::DownloadEnd::Finished, "补丁说明.txt", "/home/p/Downloads", "");
    EXPECT_NE(saved.title.find("Download finished"), std::string::npos);
    EXPECT_NE(saved.body.find("补丁说明.txt"), std::string::npos);
    EXPECT_NE(saved.body.find("/home/p/Downloads"), std::string::npos);

    // The folder is passed for a failure too, so the notice has to choose by the end it is given.
    const auto failed = web::DownloadNotice(web::DownloadEnd::Failed, "notes.txt", "/proc", "Permission denied");
    EXPECT_NE(failed.title.find("Download failed"), std::string::npos);
    EXPECT_NE(failed.body.find("notes.txt"), std::string::npos);
    EXPECT_NE(failed.body.find("Permission denied"), std::string::npos);
    EXPECT_EQ(failed.body.find("Saved in"), std::string::npos) << "a failed file is not said to be saved";
}

}  // namespace
