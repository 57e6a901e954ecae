// The compiled dialog templates, read back through the resource index and
// the template parser.
#include "platform/win/user/DialogTemplate.h"
#include "platform/win/user/WinUser.h"
#include "res/Version.h"
#include "res/resource.h"
#include "tests/res/ResourceBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

using restest::resourceBytes;

namespace {

constexpr WORD kButton = 0x0080;
constexpr WORD kStatic = 0x0082;
// The tables leave these two bits out of Control::style and the comparison puts them back, so a
// control compiled without WS_VISIBLE fails the style check.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

struct Control {
    LONG id;
    WORD windowClass;
    // The alternative held decides which form of title is expected. WORD{IDI_APP} selects the
    // ordinal, which is how an SS_ICON static names its icon, while a u"" literal selects the
    // string.
    std::variant<std::u16string, WORD> text;  // a string, or an ordinal
    short x, y, cx, cy;
    DWORD style;  // on top of WS_CHILD | WS_VISIBLE
};

struct Dialog {
    WORD id;
    WORD language;
    DWORD style;
    DWORD exStyle;
    short x, y, cx, cy;
    std::u16string caption;
    WORD weight;
    BYTE charset;
    std::vector<Control> controls;
};

// Positions and sizes are in dialog units, not pixels. Controls stand in template order because
// the test pairs them by index, so a control moved within its template needs the same move here.
const Dialog kDialogs[] = {
    {IDD_ABOUT,
     0x0409,
     WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SHELLFONT,
     0,
     0,
     0,
     170,
     62,
     u"About VARNEK",
     0,
     1,
     {
         {-1, kStatic, WORD{IDI_APP}, 14, 14, 20, 20, SS_ICON},
         {-1, kStatic, u"Quorvane登陆器, Version 1.0", 42, 14, 114, 8, WS_GROUP | SS_LEFT | SS_NOPREFIX},
         {-1, kStatic, u"" VARNEK_ABOUT_VERSION_LINE, 42, 26, 114, 8, WS_GROUP | SS_LEFT},
         {IDOK, kButton, u"OK", 113, 41, 50, 14, WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON},
     }},
    {IDD_LAUNCHER,
     0x0409,
     WS_POPUP | WS_VISIBLE | WS_SYSMENU | DS_SHELLFONT,
     WS_EX_APPWINDOW,
     0,
     0,
     348,
     201,
     u"",
     0,
     1,
     {
         {IDOK, kButton, u"OK", 239, 180, 50, 14, WS_TABSTOP | BS_DEFPUSHBUTTON | BS_BITMAP},
         {IDCANCEL, kButton, u"Cancel", 291, 180, 50, 14, WS_TABSTOP | BS_PUSHBUTTON | BS_BITMAP},
         {-1, kStatic, u"Start page", 10, 96, 300, 8, WS_GROUP | SS_CENTER},
     }},
    {IDD_SERVERLIST,
     0x0804,
     WS_POPUP | WS_SYSMENU | DS_SHELLFONT,
     WS_EX_APPWINDOW,
     0,
     0,
     319,
     208,
     u"",
     0,
     0,
     {
         {IDOK, kButton, u"", 209, 187, 21, 14, WS_TABSTOP | BS_DEFPUSHBUTTON | BS_BITMAP},
         {IDCANCEL, kButton, u"", 262, 187, 25, 14, WS_TABSTOP | BS_PUSHBUTTON | BS_BITMAP},
         {-1, kStatic, u"Servers", 21, 31, 19, 8, WS_GROUP | SS_LEFT},
     }},
    {IDD_GAME,
     0x0409,
     WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | DS_SHELLFONT,
     0,
     0,
     0,
     235,
     158,
     u"Quorvane",
     400,
     0,
     {
         {-1, kStatic, u"Game", 13, 9, 90, 8, WS_GROUP | SS_LEFT},
     }},
};

TEST(DialogResources, TemplatesMatchTheirTables)
{
    for (const Dialog& want : kDialogs) {
        SCOPED_TRACE(want.id);
        // A non-zero language is an exact request: a dialog compiled under another language comes
        // back empty here instead of being found by fallback.
        auto bytes = resourceBytes(RT_DIALOG, want.id, want.language);
        ASSERT_FALSE(bytes.empty()) << "not found in its language";
        auto parsed = win::ParseDialogTemplate(bytes);
        ASSERT_TRUE(parsed);
        const win::DialogTemplate& d = *parsed;
        EXPECT_TRUE(d.extended);
        EXPECT_EQ(d.helpId, 0u);
        EXPECT_EQ(d.style, want.style);
        EXPECT_EQ(d.exStyle, want.exStyle);
        EXPECT_EQ(d.x, want.x);
        EXPECT_EQ(d.y, want.y);
        EXPECT_EQ(d.cx, want.cx);
        EXPECT_EQ(d.cy, want.cy);
        EXPECT_TRUE(d.menu.empty());
        EXPECT_TRUE(d.windowClass.empty());
        EXPECT_EQ(d.caption, want.caption);
        // A template carries font fields only when its style has DS_SETFONT, which DS_SHELLFONT
        // includes; each table entry sets it.
        EXPECT_EQ(d.pointSize, 8);
        EXPECT_EQ(d.weight, want.weight);
        EXPECT_EQ(d.italic, 0);
        EXPECT_EQ(d.charset, want.charset);
        EXPECT_EQ(d.typeface, u"MS Shell Dlg");

        // Has to stop the test on a mismatch: the loop runs over the parsed items and indexes
        // want.controls with the same i, so a surplus item would read past the table.
        ASSERT_EQ(d.items.size(), want.controls.size());
        for (std::size_t i = 0; i < d.items.size(); ++i) {
            SCOPED_TRACE(i);
            const win::DialogItemTemplate& item = d.items[i];
            const Control& c = want.controls[i];
            EXPECT_EQ(item.id, c.id);
            EXPECT_EQ(item.helpId, 0u);
            EXPECT_EQ(item.exStyle, 0u);
            // For the icon in the About box this is WS_CHILD | WS_VISIBLE | SS_ICON, or 0x40000000
            // + 0x10000000 + 3 = 0x50000003.
            EXPECT_EQ(item.style, kChild | c.style);
            EXPECT_EQ(item.x, c.x);
            EXPECT_EQ(item.y, c.y);
            EXPECT_EQ(item.cx, c.cx);
            EXPECT_EQ(item.cy, c.cy);
            EXPECT_TRUE(item.windowClass.isOrdinal);
            EXPECT_EQ(item.windowClass.ordinal, c.windowClass);
            if (const auto* ordinal = std::get_if<WORD>(&c.text)) {
                EXPECT_TRUE(item.title.isOrdinal);
                EXPECT_EQ(item.title.ordinal, *ordinal);
            } else {
                EXPECT_FALSE(item.title.isOrdinal);
                EXPECT_EQ(item.title.name, std::get<std::u16string>(c.text));
            }
            EXPECT_TRUE(item.creationData.empty());
        }
    }
}

// In the three windows with a browser, the id -1 static is the only
// control of that id: it is the placeholder the browser replaces.
TEST(DialogResources, BrowserWindowsHaveOnePlaceholder)
{
    // IDD_ABOUT is left out because three of its statics share the id -1. No language is passed,
    // so a template in any language will do.
    for (WORD id : {IDD_LAUNCHER, IDD_SERVERLIST, IDD_GAME}) {
        auto parsed = win::ParseDialogTemplate(resourceBytes(RT_DIALOG, id));
        ASSERT_TRUE(parsed) << id;
        int placeholders = 0;
        for (const auto& item : parsed->items)
            placeholders += item.id == -1;
        EXPECT_EQ(placeholders, 1) << id;
    }
}

// Tries each proper prefix, from no bytes up to one short of the whole. The full template is
// parsed first, so a refusal can only come from the cut. The test also needs the compiled resource
// to end without bytes the parser could do without.
TEST(DialogResources, EveryTruncationOfACompiledTemplateIsRefused)
{
    auto bytes = resourceBytes(RT_DIALOG, IDD_ABOUT);
    ASSERT_FALSE(bytes.empty());
    ASSERT_TRUE(win::ParseDialogTemplate(bytes));
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        // A copy of exactly this length puts the end of the allocation at the cut; a view into the
        // resource would leave the bytes after it readable and hide an overread.
        std::vector<BYTE> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_FALSE(win::ParseDialogTemplate(cut)) << "length " << length;
    }
}

}  // namespace
