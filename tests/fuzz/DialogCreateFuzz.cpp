// Dialog creation on the headless backend from arbitrary template bytes.
//
// Input: template bytes. A dialog that is created is shown, painted and
// pumped, then destroyed; the creation must never throw (run this target
// under a memory limit, so that a window asking for an oversized surface is
// found), and once the dialog is gone the window system and GDI hold exactly
// what they held before.
#include "tests/fuzz/FuzzInput.h"

#include "platform/win/Windows.h"
#include "platform/win/user/DialogManager.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/WindowCensus.h"

namespace fuzz {
namespace {

bool SameCensus(const test::WindowCensus& a, const test::WindowCensus& b)
{
    return a.windows == b.windows && a.topLevel == b.topLevel && a.gdi == b.gdi;
}

class DialogCreateFuzz {
public:
    void Run(Input input)
    {
        const test::WindowCensus before = test::TakeWindowCensus();
        HWND dialog = win::CreateDialogFromBytes(GetModuleHandleW(nullptr), input, nullptr, nullptr, 0);
        if (dialog != nullptr) {
            FUZZ_CHECK(IsWindow(dialog));
            ShowWindow(dialog, SW_SHOW);
            UpdateWindow(dialog);
            m_world.Pump();
            FUZZ_CHECK(DestroyWindow(dialog) == TRUE);
            m_world.Pump();
        }
        FUZZ_CHECK(SameCensus(test::TakeWindowCensus(), before));
    }

private:
    test::HeadlessWorld m_world;
};

}  // namespace
}  // namespace fuzz

VARNEK_FUZZ_TARGET(dialog_create, fuzz::DialogCreateFuzz)
