// A headless world for framework tests: a fresh window system, and a
// resource module of test dialog templates that the framework loads from
// (AfxSetResourceHandle) for as long as the fixture lives.
#pragma once

#include "platform/afx/Afx.h"
#include "platform/win/base/ResourceModule.h"
#include "tests/dialog/DialogBuilder.h"
#include "tests/res/ResBuilder.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace afxtest {

// Template ids of the fixture's module.
enum : UINT {
    IDD_TWO_BUTTONS = 200,  // visible popup: default IDOK, IDCANCEL, both tab stops
    IDD_HIDDEN = 201,       // like IDD_TWO_BUTTONS, not visible at creation
    IDD_MISSING = 299,      // not in the module
};

inline dlgtest::Dialog TwoButtons(bool visible)
{
    dlgtest::Dialog dialog;
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SHELLFONT | (visible ? WS_VISIBLE : 0);
    dialog.cx = 160;
    dialog.cy = 80;
    dialog.caption = u"Test";
    dialog.items.push_back(dlgtest::Item()
                               .Id(IDOK)
                               .Text(u"OK")
                               .Style(WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON)
                               .X(10)
                               .Y(10)
                               .Cx(50)
                               .Cy(14));
    dialog.items.push_back(
        dlgtest::Item().Id(IDCANCEL).Text(u"Cancel").Style(WS_VISIBLE | WS_TABSTOP).X(70).Y(10).Cx(50).Cy(14));
    return dialog;
}

// A .res file holding the given dialog templates, English (US), after the
// resource compiler's empty first entry.
inline std::vector<BYTE> DialogRes(const std::map<WORD, std::vector<BYTE>>& templates)
{
    restest::ResBuilder res;
    for (const auto& [name, data] : templates)
        res.entry(WORD{5}, name, 0x0409, data);
    return res.bytes();
}

class AfxWorld : public ::testing::Test {
protected:
    AfxWorld()
    {
        m_hModule = win::LoadModuleFromResBytes(DialogRes({
            {IDD_TWO_BUTTONS, dlgtest::Build(TwoButtons(true))},
            {IDD_HIDDEN, dlgtest::Build(TwoButtons(false))},
        }));
        AfxSetResourceHandle(m_hModule);
    }
    ~AfxWorld() override
    {
        AfxSetResourceHandle(nullptr);
        win::UnloadModule(m_hModule);
    }

    test::HeadlessWorld m_world;
    HMODULE m_hModule = nullptr;
};

// Appends to a shared log, so tests can check the order of calls across
// several objects.
using Log = std::vector<std::string>;

}  // namespace afxtest
