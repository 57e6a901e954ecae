#include "platform/win/user/PredefinedClasses.h"

#include "platform/win/user/ButtonControl.h"
#include "platform/win/user/MinimizedTitleBar.h"
#include "platform/win/user/StaticControl.h"
#include "platform/win/user/WinUser.h"

namespace win {
namespace {

void Register(LPCWSTR name, WNDPROC proc, UINT style, int extraBytes)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = extraBytes;
    wc.lpszClassName = name;
    RegisterClassExW(&wc);
}

}  // namespace

void RegisterPredefinedClasses()
{
    // The dialog class keeps its name "#32770", the text form of the atom
    // WC_DIALOG stands for, so it is found either way.
    Register(u"#32770", DefDlgProcW, CS_DBLCLKS, DLGWINDOWEXTRA);
    Register(u"Button", ButtonWindowProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, kButtonExtraBytes);
    Register(u"Static", StaticWindowProc, CS_DBLCLKS, kStaticExtraBytes);
    detail::RegisterMinimizedTitleBarClass();
}

}  // namespace win
