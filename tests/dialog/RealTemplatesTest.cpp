// The launcher's own dialog templates, created from the embedded resources.
#include "tests/dialog/DialogFixture.h"

#include "res/resource.h"

namespace dlgtest {
namespace {

// The dialogs give several controls the same id, -1, so controls are matched by their position in
// the list and not by id. style is compared with the whole GWL_STYLE value, so one extra or
// missing bit fails the test.
struct ExpectedControl {
    int id;
    const char16_t* className;
    DWORD style;
    RECT rect;  // pixels
};

// exStyle stands for the WS_EX_APPWINDOW bit alone: the test masks every other extended bit away
// before comparing. controls has to be in template order, because the test walks the real children
// alongside it.
struct ExpectedDialog {
    int templateId;
    const char16_t* caption;
    bool visible;
    DWORD exStyle;
    SIZE client;
    std::vector<ExpectedControl> controls;
};

TEST_F(DialogTest, LauncherTemplatesMakeTheirWindows)
{
    const DWORD kChild = WS_CHILD | WS_VISIBLE;
    const ExpectedDialog dialogs[] = {
        {IDD_ABOUT,
         u"About VARNEK",
         false,
         0,
         {255, 101},
         {{-1, u"Static", kChild | SS_ICON, {21, 23, 51, 56}},
          {-1, u"Static", kChild | WS_GROUP | SS_LEFT | SS_NOPREFIX, {63, 23, 234, 36}},
          {-1, u"Static", kChild | WS_GROUP | SS_LEFT, {63, 42, 234, 55}},
          {IDOK, u"Button", kChild | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, {170, 67, 245, 90}}}},
        {IDD_LAUNCHER,
         u"",
         true,
         WS_EX_APPWINDOW,
         {522, 327},
         {{IDOK, u"Button", kChild | WS_TABSTOP | BS_DEFPUSHBUTTON | BS_BITMAP, {359, 293, 434, 316}},
          {IDCANCEL, u"Button", kChild | WS_TABSTOP | BS_PUSHBUTTON | BS_BITMAP, {437, 293, 512, 316}},
          {-1, u"Static", kChild | WS_GROUP | SS_CENTER, {15, 156, 465, 169}}}},
        {IDD_SERVERLIST,
         u"",
         false,
         WS_EX_APPWINDOW,
         {479, 338},
         {{IDOK, u"Button", kChild | WS_TABSTOP | BS_DEFPUSHBUTTON | BS_BITMAP, {314, 304, 346, 327}},
          {IDCANCEL, u"Button", kChild | WS_TABSTOP | BS_PUSHBUTTON | BS_BITMAP, {393, 304, 431, 327}},
          {-1, u"Static", kChild | WS_GROUP | SS_LEFT, {32, 50, 61, 63}}}},
        {IDD_GAME,
         u"Quorvane",
         false,
         0,
         {353, 257},
         {{-1, u"Static", kChild | WS_GROUP | SS_LEFT, {20, 15, 155, 28}}}},
    };
    const HMODULE module = GetModuleHandleW(nullptr);
    for (const ExpectedDialog& want : dialogs) {
        SCOPED_TRACE(want.templateId);
        m_seen.clear();
        // With no dialog procedure, nothing but the template can set the caption or show the
        // window, so the checks below see the resource itself.
        HWND hDlg = CreateDialogParamW(module, MAKEINTRESOURCEW(want.templateId), nullptr, nullptr, 0);
        ASSERT_NE(hDlg, nullptr);
        EXPECT_EQ(TextOf(hDlg), want.caption);
        EXPECT_EQ(IsWindowVisible(hDlg) != FALSE, want.visible);
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrW(hDlg, GWL_EXSTYLE)) & WS_EX_APPWINDOW, want.exStyle);
        EXPECT_TRUE(GetWindowLongPtrW(hDlg, GWL_STYLE) & DS_SETFONT);
        RECT client{};
        // A client rectangle starts at 0, 0, so right and bottom are its width and height.
        GetClientRect(hDlg, &client);
        EXPECT_EQ(client.right, want.client.cx);
        EXPECT_EQ(client.bottom, want.client.cy);

        // Dialog controls are created in template order, each behind the one before. GW_CHILD
        // therefore gives the first control, and GW_HWNDNEXT the following ones.
        HWND hCtl = GetWindow(hDlg, GW_CHILD);
        for (const ExpectedControl& control : want.controls) {
            ASSERT_NE(hCtl, nullptr);
            EXPECT_EQ(GetDlgCtrlID(hCtl), control.id);
            EXPECT_EQ(ClassOf(hCtl), control.className);
            EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrW(hCtl, GWL_STYLE)), control.style);
            EXPECT_EQ(ChildRect(hDlg, hCtl), control.rect);
            hCtl = GetWindow(hCtl, GW_HWNDNEXT);
        }
        // The loop stops after the expected controls, so this is what catches a template with one
        // control too many.
        EXPECT_EQ(hCtl, nullptr);
        DestroyWindow(hDlg);
    }
}

TEST_F(DialogTest, AboutBoxIconComesFromTheDialogsInstanceByNumber)
{
    const HMODULE module = GetModuleHandleW(nullptr);
    HWND hDlg = CreateDialogParamW(module, MAKEINTRESOURCEW(IDD_ABOUT), nullptr, nullptr, 0);
    ASSERT_NE(hDlg, nullptr);
    // hIcon is the window of the static control, the first child. The icon's own handle is what
    // STM_GETICON returns.
    HWND hIcon = GetWindow(hDlg, GW_CHILD);
    const LRESULT icon = SendMessageW(hIcon, STM_GETICON, 0, 0);
    EXPECT_NE(icon, 0);
    // LoadIconW hands out a shared icon, so loading the same resource from the same module again
    // gives the same handle, and the two can be compared directly.
    EXPECT_EQ(icon, reinterpret_cast<LRESULT>(LoadIconW(module, MAKEINTRESOURCEW(IDI_APP))));
    EXPECT_EQ(TextOf(GetWindow(hIcon, GW_HWNDNEXT)), u"Quorvane\u767b\u9646\u5668, Version 1.0");
}

TEST_F(DialogTest, LauncherTemplateFocusesAndDefaultsToTheCloseButton)
{
    HWND hDlg = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_LAUNCHER), nullptr, &Proc, 0);
    ASSERT_NE(hDlg, nullptr);
    EXPECT_EQ(GetFocus(), GetDlgItem(hDlg, IDOK));
    // DM_GETDEFID answers with the id in the low word and DC_HASDEFID in the high word, so a
    // comparison with IDOK alone would fail.
    EXPECT_EQ(SendMessageW(hDlg, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
    EXPECT_EQ(SeenOf(WM_INITDIALOG).size(), 1u);
    EXPECT_EQ(CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(999), nullptr, nullptr, 0), nullptr);
}

}  // namespace
}  // namespace dlgtest
