/*
 * Checks win::ParseDialogTemplate against templates assembled in memory, without any compiled
 * resource. One good extended template is read back in full, then cut at every length and patched
 * with bad header values to see it refused. Separate byte sequences cover unterminated or overlong
 * data, a template without a font, and the classic layout. Builder calls append in order, so their
 * sequence is the layout under test, and each item must be preceded by alignment to a DWORD
 * boundary.
 */
#include "platform/win/user/DialogTemplate.h"

#include "platform/win/user/WinUser.h"
#include "tests/res/TemplateBuilder.h"

#include <gtest/gtest.h>

using restest::TemplateBuilder;

namespace {

// Two items of an About-like box: an icon static (title by ordinal, id -1)
// and a push button with two bytes of creation data. The caption has an odd
// number of characters so the first item needs padding to a DWORD boundary.
std::vector<BYTE> extendedTemplate()
{
    TemplateBuilder b;
    b.word(1).word(0xFFFF);                         // dlgVer, signature
    b.dword(7).dword(WS_EX_APPWINDOW);              // helpId, exStyle
    b.dword(WS_POPUP | WS_CAPTION | DS_SHELLFONT);  // style
    // The count sits at byte 16, after two words and three DWORDs (2 + 2 + 4 + 4 + 4).
    // RefusesMalformedHeaders patches it there, so a field added or removed above moves its
    // target.
    b.word(2);                                      // cDlgItems
    b.rect(1, 2, 170, 62);
    b.word(0);  // no menu
    b.word(0);  // system class
    b.text(u"About");
    // This block belongs here only because the style includes DS_SHELLFONT, which contains the
    // DS_SETFONT bit. The order is point size, weight, italic, charset and typeface.
    b.word(8).word(400).byte(0).byte(1).text(u"MS Shell Dlg");

    // The header ends at byte 74, so two bytes of padding put the first item at 76.
    b.alignDword();
    b.dword(0).dword(0).dword(WS_CHILD | WS_VISIBLE | SS_ICON);
    b.rect(14, 14, 20, 20);
    b.dword(0xFFFFFFFF);  // id -1
    b.ordinal(0x0082).ordinal(128);
    b.word(0);

    // The first item ends at byte 110 and again needs two bytes, so the second starts at 112.
    b.alignDword();
    b.dword(3).dword(0x20).dword(WS_CHILD | BS_DEFPUSHBUTTON);
    b.rect(113, 41, 50, 14);
    b.dword(IDOK);
    b.text(u"MyButton").text(u"OK");
    // The count covers only the bytes after it. They are the last of the template, so even a cut
    // of one byte leaves the count unmet.
    b.word(2).byte(0xAB).byte(0xCD);
    return b.bytes();
}

// The two items differ on purpose: the icon has its class and title as ordinals and no creation
// data, the button has both as strings and two bytes of data. Together they take both forms of
// each field through the parser.
TEST(DialogTemplateParser, ReadsExtendedTemplateWithFontAndItems)
{
    auto bytes = extendedTemplate();
    auto parsed = win::ParseDialogTemplate(bytes);
    ASSERT_TRUE(parsed);
    const win::DialogTemplate& d = *parsed;
    EXPECT_TRUE(d.extended);
    EXPECT_EQ(d.helpId, 7u);
    EXPECT_EQ(d.exStyle, static_cast<DWORD>(WS_EX_APPWINDOW));
    EXPECT_EQ(d.style, static_cast<DWORD>(WS_POPUP | WS_CAPTION | DS_SHELLFONT));
    EXPECT_EQ(d.x, 1);
    EXPECT_EQ(d.y, 2);
    EXPECT_EQ(d.cx, 170);
    EXPECT_EQ(d.cy, 62);
    EXPECT_TRUE(d.menu.empty());
    EXPECT_TRUE(d.windowClass.empty());
    EXPECT_EQ(d.caption, u"About");
    EXPECT_EQ(d.pointSize, 8);
    EXPECT_EQ(d.weight, 400);
    EXPECT_EQ(d.italic, 0);
    EXPECT_EQ(d.charset, 1);
    EXPECT_EQ(d.typeface, u"MS Shell Dlg");
    ASSERT_EQ(d.items.size(), 2u);

    const win::DialogItemTemplate& icon = d.items[0];
    EXPECT_EQ(icon.id, -1);
    EXPECT_EQ(icon.style, static_cast<DWORD>(WS_CHILD | WS_VISIBLE | SS_ICON));
    EXPECT_EQ(icon.x, 14);
    EXPECT_EQ(icon.cy, 20);
    EXPECT_TRUE(icon.windowClass.isOrdinal);
    EXPECT_EQ(icon.windowClass.ordinal, 0x0082);
    EXPECT_TRUE(icon.title.isOrdinal);
    EXPECT_EQ(icon.title.ordinal, 128);
    EXPECT_TRUE(icon.creationData.empty());

    const win::DialogItemTemplate& button = d.items[1];
    EXPECT_EQ(button.helpId, 3u);
    EXPECT_EQ(button.exStyle, 0x20u);
    EXPECT_EQ(button.id, IDOK);
    EXPECT_FALSE(button.windowClass.isOrdinal);
    EXPECT_EQ(button.windowClass.name, u"MyButton");
    EXPECT_EQ(button.title.name, u"OK");
    EXPECT_EQ(button.creationData, (std::vector<BYTE>{0xAB, 0xCD}));
}

// Each byte of the template is needed, padding before an item included, so no shorter length may
// parse.
TEST(DialogTemplateParser, EveryTruncationIsRefused)
{
    auto bytes = extendedTemplate();
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        // A copy of exactly `length` bytes, so a read past it is a real
        // out-of-bounds access that sanitizers and valgrind report.
        std::vector<BYTE> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_FALSE(win::ParseDialogTemplate(cut)) << "length " << length;
    }
}

// Each case overwrites bytes in a fresh copy of the good template without changing its length, so
// the patched value alone is the reason for the refusal.
TEST(DialogTemplateParser, RefusesMalformedHeaders)
{
    struct Case {
        const char* what;
        std::size_t offset;  // byte to overwrite in the good template
        std::vector<BYTE> patch;
    };
    // Words are little-endian: {3, 0} claims three items where two follow, and {0xFF, 0xFF} claims
    // 65535. {2, 0} changes the version to 2 and leaves the 0xFFFF signature after it in place.
    const Case cases[] = {
        {"item count far beyond the bytes", 16, {0xFF, 0xFF}},
        {"one item more than present", 16, {3, 0}},
        {"extended signature with an unknown version", 0, {2, 0}},
    };
    for (const Case& c : cases) {
        auto bytes = extendedTemplate();
        std::copy(c.patch.begin(), c.patch.end(), bytes.begin() + static_cast<std::ptrdiff_t>(c.offset));
        EXPECT_FALSE(win::ParseDialogTemplate(bytes)) << c.what;
    }
}

TEST(DialogTemplateParser, RefusesUnterminatedStrings)
{
    // Caption runs to the end of the bytes without its NUL.
    TemplateBuilder caption;
    // With no items and no DS_SETFONT in the style, the caption is the last thing to read.
    caption.word(1).word(0xFFFF).dword(0).dword(0).dword(WS_POPUP).word(0).rect(0, 0, 10, 10).word(0).word(0);
    // The characters go in as bare words because text() would add the terminator.
    caption.word(u'A').word(u'B');
    EXPECT_FALSE(win::ParseDialogTemplate(caption.bytes()));

    // Creation data count larger than what follows.
    TemplateBuilder data;
    // The header and the item are well formed up to the creation data, where 100 bytes are
    // announced and two follow.
    data.word(1).word(0xFFFF).dword(0).dword(0).dword(WS_POPUP).word(1).rect(0, 0, 10, 10).word(0).word(0).text(u"");
    data.alignDword().dword(0).dword(0).dword(WS_CHILD).rect(0, 0, 1, 1).dword(5).ordinal(0x0080).word(0);
    data.word(100).byte(1).byte(2);
    EXPECT_FALSE(win::ParseDialogTemplate(data.bytes()));
}

// The style is WS_POPUP alone, so the item comes straight after the caption. A parser that
// expected a font there would take the item's bytes for it. The test also covers a menu given by
// ordinal and a dialog class given by name.
TEST(DialogTemplateParser, WithoutSetFontNoFontBlockIsRead)
{
    TemplateBuilder b;
    b.word(1).word(0xFFFF).dword(0).dword(0).dword(WS_POPUP).word(1).rect(0, 0, 10, 10);
    b.ordinal(5).text(u"MyDialogClass").text(u"");
    b.alignDword().dword(0).dword(0).dword(WS_CHILD).rect(1, 2, 3, 4).dword(9).ordinal(0x0080).text(u"Go").word(0);
    auto parsed = win::ParseDialogTemplate(b.bytes());
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(parsed->menu.isOrdinal);
    EXPECT_EQ(parsed->menu.ordinal, 5);
    EXPECT_EQ(parsed->windowClass.name, u"MyDialogClass");
    EXPECT_TRUE(parsed->typeface.empty());
    EXPECT_EQ(parsed->pointSize, 0);
    ASSERT_EQ(parsed->items.size(), 1u);
    EXPECT_EQ(parsed->items[0].id, 9);
    EXPECT_EQ(parsed->items[0].title.name, u"Go");
}

// The classic layout starts with the style, with no version, signature or help id, and its font
// block is only a point size and a typeface.
TEST(DialogTemplateParser, ReadsClassicTemplate)
{
    TemplateBuilder b;
    b.dword(WS_POPUP | DS_SETFONT).dword(0).word(2).rect(0, 0, 100, 50).word(0).word(0).text(u"Old");
    b.word(9).text(u"Tahoma");
    // Classic items put style before exStyle, the reverse of extended ones, and have a 16-bit id.
    // The 0xFFFF here must come back as -1 and not 65535.
    b.alignDword().dword(WS_CHILD).dword(0).rect(1, 1, 20, 10).word(0xFFFF).ordinal(0x0082).text(u"x").word(0);
    b.alignDword().dword(WS_CHILD).dword(0).rect(2, 2, 20, 10).word(IDCANCEL).ordinal(0x0080).text(u"No").word(0);
    auto parsed = win::ParseDialogTemplate(b.bytes());
    ASSERT_TRUE(parsed);
    EXPECT_FALSE(parsed->extended);
    EXPECT_EQ(parsed->caption, u"Old");
    EXPECT_EQ(parsed->pointSize, 9);
    EXPECT_EQ(parsed->typeface, u"Tahoma");
    ASSERT_EQ(parsed->items.size(), 2u);
    EXPECT_EQ(parsed->items[0].id, -1);
    EXPECT_EQ(parsed->items[1].id, IDCANCEL);
    EXPECT_EQ(parsed->items[1].title.name, u"No");
}

}  // namespace
