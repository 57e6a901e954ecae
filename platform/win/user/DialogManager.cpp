/*
 * Builds dialogs from binary templates and gives them their keyboard, focus and default-button
 * behaviour. The public creators end in CreateFromTemplate, which makes the hidden window, then
 * its controls, then sends WM_INITDIALOG, and only after that shows it. Messages reach
 * DefDlgProcW, which asks the dialog procedure first and falls back to DefaultDialogProcessing,
 * while IsDialogMessageW turns keys into focus moves and WM_COMMAND before dispatch. These paths
 * share no globals: flags, default id, saved focus, font and end result live in the window's own
 * long slots. EndDialog only records a result and hides the window, for IsDialogEnded to read.
 */
#include "platform/win/user/DialogManager.h"

#include "platform/win/user/ControlFaces.h"
#include "platform/win/user/DialogTemplate.h"
#include "platform/win/base/WinBase.h"
#include "platform/win/gdi/WinGdi.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace win {
namespace {

// Marks an ordinal where a string could stand, and in the second WORD of a template it marks the
// extended format.
constexpr WORD kOrdinalMarker = 0xFFFF;
constexpr WORD kDialogClassAtom = 0x8002;
constexpr const WCHAR* kDialogClassName = u"#32770";

LONG_PTR DialogFlagsOf(HWND hDlg) { return GetWindowLongPtrW(hDlg, kDwlFlags); }

// Adds to the flags already set; nothing here clears one, so an ended dialog stays ended.
void SetDialogFlag(HWND hDlg, LONG_PTR flag) { SetWindowLongPtrW(hDlg, kDwlFlags, DialogFlagsOf(hDlg) | flag); }

LONG_PTR StyleOf(HWND hwnd) { return GetWindowLongPtrW(hwnd, GWL_STYLE); }

// A snapshot in sibling order, which is also the tab and group order. Callers that send messages
// while looping are not upset by a control being added or destroyed on the way.
std::vector<HWND> ChildrenOf(HWND hDlg)
{
    std::vector<HWND> children;
    for (HWND child = GetWindow(hDlg, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    return children;
}

// The child of hDlg that is hCtl or holds it; nullptr when hCtl is not inside hDlg.
HWND DirectChildOf(HWND hDlg, HWND hCtl)
{
    while (hCtl && hCtl != hDlg) {
        HWND parent = GetParent(hCtl);
        if (parent == hDlg)
            return hCtl;
        // For a window without WS_CHILD, GetParent gives the owner, so climbing further would
        // leave the child tree and follow owners instead.
        if (!(StyleOf(hCtl) & WS_CHILD))
            return nullptr;
        hCtl = parent;
    }
    return nullptr;
}

// Judged by the control's own style bits, so that a dialog that is still
// hidden (during WM_INITDIALOG) finds its controls all the same.
bool CanTakeFocus(HWND hCtl)
{
    LONG_PTR style = StyleOf(hCtl);
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// A horizontal unit is a quarter of the base unit, a vertical one an eighth. MulDiv rounds to
// nearest instead of cutting off: with a base of 6, 7 units are 10.5 and become 11.
int UnitsToPixelsX(int x) { return MulDiv(x, kDialogBaseUnitX, 4); }

int UnitsToPixelsY(int y) { return MulDiv(y, kDialogBaseUnitY, 8); }

// An ordinal other than these two gives nullopt, which makes CreateFromTemplate refuse the whole
// dialog.
std::optional<std::u16string> ControlClassName(const NameOrOrdinal& windowClass)
{
    if (!windowClass.isOrdinal)
        return windowClass.name;
    switch (windowClass.ordinal) {
    case WC_BUTTON_ATOM:
        return u"Button";
    case WC_STATIC_ATOM:
        return u"Static";
    default:
        return std::nullopt;
    }
}

// An ordinal title travels to the control as 0xFFFF followed by the ordinal,
// the way a static with SS_ICON expects its icon number.
std::u16string ControlTitle(const NameOrOrdinal& title)
{
    if (title.isOrdinal)
        return std::u16string{static_cast<char16_t>(kOrdinalMarker), static_cast<char16_t>(title.ordinal)};
    return title.name;
}

// Creation data reaches the control as the template holds it: a WORD with
// its length, then the bytes.
std::vector<BYTE> CreationBlock(const std::vector<BYTE>& data)
{
    std::vector<BYTE> block(sizeof(WORD) + data.size());
    // The stored length counts its own two bytes: 3 bytes of data make a 5-byte block that starts
    // with the value 5.
    WORD length = static_cast<WORD>(block.size());
    std::memcpy(block.data(), &length, sizeof length);
    std::copy(data.begin(), data.end(), block.begin() + sizeof(WORD));
    return block;
}

// Borrows the item from the DialogTemplate, so it must not outlive the template being created
// from.
struct ResolvedItem {
    const DialogItemTemplate* item;
    std::u16string className;
};

POINT DialogOrigin(const DialogTemplate& dialog, const RECT& frame, HWND hWndParent)
{
    // The frame was grown around a client area at (0, 0), so its left and top are zero or
    // negative. Adding them puts the client corner, not the frame's, at the template's position: x
    // at 20 pixels with frame.left at -8 gives a window at 12.
    POINT origin{UnitsToPixelsX(dialog.x) + frame.left, UnitsToPixelsY(dialog.y) + frame.top};
    // A child's position is relative to its parent's client area, so neither the owner's offset
    // nor the screen's work area applies to it.
    if (dialog.style & WS_CHILD)
        return origin;
    if (hWndParent && !(dialog.style & DS_ABSALIGN)) {
        POINT ownerOrigin{0, 0};
        if (ClientToScreen(hWndParent, &ownerOrigin)) {
            origin.x += ownerOrigin.x;
            origin.y += ownerOrigin.y;
        }
    }
    // A template at (0, 0) would put a captioned frame above and left of
    // the screen; keep the frame's corner inside the work area.
    RECT work{};
    // Only the top-left corner is held in; a dialog larger than the work area may still run past
    // its right or bottom edge.
    if (SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) {
        origin.x = std::max<LONG>(origin.x, work.left);
        origin.y = std::max<LONG>(origin.y, work.top);
    }
    return origin;
}

// Returns nullptr on failure. The messages sent here run the dialog procedure, which may destroy
// the dialog, so the handle is tested again after WM_SETFONT, after WM_INITDIALOG and before it is
// returned.
HWND CreateFromTemplate(HINSTANCE hInstance, const DialogTemplate& dialog, HWND hWndParent, DLGPROC lpDialogFunc,
                        LPARAM dwInitParam)
{
    // Every class is settled before the first window exists, so an unknown
    // atom costs nothing to refuse.
    std::vector<ResolvedItem> items;
    items.reserve(dialog.items.size());
    for (const DialogItemTemplate& item : dialog.items) {
        auto className = ControlClassName(item.windowClass);
        if (!className || className->empty())
            return nullptr;
        items.push_back({&item, std::move(*className)});
    }

    // Keeps the class name alive for the pointer in dialogClass, which is still in use at
    // CreateWindowExW. An empty name or the dialog atom leaves the standard dialog class; another
    // ordinal is passed on as an atom.
    std::u16string dialogClassName;
    LPCWSTR dialogClass = kDialogClassName;
    if (dialog.windowClass.isOrdinal) {
        if (dialog.windowClass.ordinal != kDialogClassAtom)
            dialogClass = MAKEINTRESOURCEW(dialog.windowClass.ordinal);
    } else if (!dialog.windowClass.name.empty()) {
        dialogClassName = dialog.windowClass.name;
        dialogClass = dialogClassName.c_str();
    }

    // The template's rectangle is the client area; the frame the style asks
    // for goes around it.
    RECT frame{0, 0, UnitsToPixelsX(dialog.cx), UnitsToPixelsY(dialog.cy)};
    // Counted without a menu, in step with the null menu handed to CreateWindowExW.
    AdjustWindowRectEx(&frame, dialog.style, FALSE, dialog.exStyle);
    POINT origin = DialogOrigin(dialog, frame, hWndParent);

    // Created hidden and shown after WM_INITDIALOG, so the dialog procedure
    // lays the dialog out before anything of it is seen.
    HWND hDlg = CreateWindowExW(dialog.exStyle, dialogClass, dialog.caption.c_str(), dialog.style & ~WS_VISIBLE,
                                origin.x, origin.y, frame.right - frame.left, frame.bottom - frame.top, hWndParent,
                                nullptr, hInstance, nullptr);
    if (!hDlg)
        return nullptr;
    // Messages sent during CreateWindowExW come too early for the dialog procedure, and
    // DefDlgProcW treats them as having none. It has to be in place before WM_SETFONT and
    // WM_INITDIALOG.
    SetWindowLongPtrW(hDlg, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(lpDialogFunc));

    HFONT font = nullptr;
    if (dialog.style & DS_SETFONT) {
        font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
        // Stored directly as well as sent, so WM_GETFONT has its answer even when the dialog
        // procedure handles WM_SETFONT itself. A stock font needs no deleting, so nothing here
        // owns it.
        SetWindowLongPtrW(hDlg, kDwlFont, reinterpret_cast<LONG_PTR>(font));
        SendMessageW(hDlg, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (!IsWindow(hDlg))
            return nullptr;
    }

    for (const ResolvedItem& resolved : items) {
        const DialogItemTemplate& item = *resolved.item;
        std::u16string title = ControlTitle(item.title);
        std::vector<BYTE> block;
        if (!item.creationData.empty())
            block = CreationBlock(item.creationData);
        // WS_CHILD is forced whatever the template says, and WS_EX_NOPARENTNOTIFY spares the
        // dialog a WM_PARENTNOTIFY for a control made before WM_INITDIALOG. Without creation data
        // the control gets a null parameter, not an empty block.
        HWND hCtl = CreateWindowExW(
            item.exStyle | WS_EX_NOPARENTNOTIFY, resolved.className.c_str(), title.c_str(), item.style | WS_CHILD,
            UnitsToPixelsX(item.x), UnitsToPixelsY(item.y), UnitsToPixelsX(item.cx), UnitsToPixelsY(item.cy), hDlg,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(item.id)), hInstance, block.empty() ? nullptr : block.data());
        if (!hCtl) {
            // With DS_NOFAILCREATE the dialog goes on without this control. Otherwise destroying
            // the dialog takes the controls already made with it.
            if (dialog.style & DS_NOFAILCREATE)
                continue;
            DestroyWindow(hDlg);
            return nullptr;
        }
        if (font)
            SendMessageW(hCtl, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }

    HWND firstTabStop = GetNextDlgTabItem(hDlg, nullptr, FALSE);
    LRESULT wantsFocus = SendMessageW(hDlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(firstTabStop), dwInitParam);
    if (!IsWindow(hDlg))
        return nullptr;
    // Zero means the dialog procedure has dealt with the focus itself, so it is left alone.
    if (wantsFocus) {
        // Looked up again: the dialog procedure may have replaced controls.
        HWND focus = GetNextDlgTabItem(hDlg, nullptr, FALSE);
        if (focus) {
            // Recorded before the focus moves, so that when showing the dialog activates it,
            // RestoreFocus comes back to this control.
            SetWindowLongPtrW(hDlg, kDwlSavedFocus, reinterpret_cast<LONG_PTR>(focus));
            SetFocus(focus);
        }
    }
    // The creation style had WS_VISIBLE removed, so the template's own bit decides. A dialog ended
    // during WM_INITDIALOG must stay hidden, and one its procedure has already shown is not shown
    // again.
    if ((dialog.style & WS_VISIBLE) && !(DialogFlagsOf(hDlg) & kDialogEnded) && !IsWindowVisible(hDlg))
        ShowWindow(hDlg, SW_SHOWNORMAL);
    return IsWindow(hDlg) ? hDlg : nullptr;
}

// The length of a template given only by its address, found by walking its
// fields. As with Win32 the caller vouches that the address holds a whole
// template; callers that know the length use CreateDialogFromBytes.
class TemplateWalker {
public:
    explicit TemplateWalker(const BYTE* start) : m_start(start) {}

    // Good for one call per walker, as it starts from wherever m_offset stands. Offsets count from
    // the template's start, which is also what the item alignment is measured from.
    std::size_t Length()
    {
        WORD version = Word();
        WORD signature = Word();
        bool extended = signature == kOrdinalMarker;
        DWORD style = 0;
        if (extended) {
            Skip(2 * sizeof(DWORD));  // help id, extended style
            style = Dword();
        } else {
            // In the plain format the two WORDs just read were the halves of the style, so the
            // walk goes back and reads them as one DWORD.
            m_offset = 0;
            style = Dword();
            Skip(sizeof(DWORD));  // extended style
        }
        WORD count = Word();
        Skip(4 * sizeof(short));
        NameOrOrdinal();  // menu
        NameOrOrdinal();  // class
        String();         // caption
        // The font fields exist only with DS_SETFONT: a point size, in the extended format also a
        // weight WORD and two single bytes, then the face name. Misjudging this would put every
        // later offset out.
        if (style & DS_SETFONT) {
            Skip(sizeof(WORD));
            if (extended)
                Skip(sizeof(WORD) + 2);
            String();
        }
        // Anything but version 1 of the extended format is refused by the
        // parser from the first bytes; its items are not walked.
        if (extended && version != 1)
            return m_offset;
        for (WORD i = 0; i < count; ++i) {
            // Each item starts on a DWORD boundary: offset 45 moves up to 48, and 48 stays.
            m_offset = (m_offset + 3) / 4 * 4;
            // The fixed part of an item is 24 bytes in the extended format, whose id is a DWORD,
            // and 18 in the plain one, whose id is a WORD.
            Skip(extended ? 3 * sizeof(DWORD) + 4 * sizeof(short) + sizeof(DWORD)
                          : 2 * sizeof(DWORD) + 4 * sizeof(short) + sizeof(WORD));
            NameOrOrdinal();
            NameOrOrdinal();
            Skip(Word());
        }
        return m_offset;
    }

private:
    WORD Word()
    {
        WORD value;
        // Copied instead of read through a cast pointer, as the field may not be aligned for its
        // type.
        std::memcpy(&value, m_start + m_offset, sizeof value);
        m_offset += sizeof value;
        return value;
    }

    DWORD Dword()
    {
        DWORD value;
        std::memcpy(&value, m_start + m_offset, sizeof value);
        m_offset += sizeof value;
        return value;
    }

    void Skip(std::size_t count) { m_offset += count; }

    void String()
    {
        while (Word() != 0) {
        }
    }

    // Takes one of three forms: a lone 0 for nothing, 0xFFFF and an ordinal, or a string whose
    // first character has just been read. After a lone 0 String must not run, or it would swallow
    // the next field.
    void NameOrOrdinal()
    {
        WORD first = Word();
        if (first == kOrdinalMarker)
            Skip(sizeof(WORD));
        else if (first != 0)
            String();
    }

    const BYTE* m_start;
    std::size_t m_offset = 0;
};

// An id set through DM_SETDEFID wins, then the first child that calls itself the default push
// button, then IDOK. The answer is packed as DM_GETDEFID returns it, id in the low word and
// DC_HASDEFID in the high one.
LRESULT DefaultButtonId(HWND hDlg)
{
    if (DialogFlagsOf(hDlg) & kDialogHasDefId)
        return MAKELONG(GetWindowLongPtrW(hDlg, kDwlDefId), DC_HASDEFID);
    for (HWND child : ChildrenOf(hDlg)) {
        if (SendMessageW(child, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)
            return MAKELONG(GetDlgCtrlID(child), DC_HASDEFID);
    }
    return MAKELONG(IDOK, DC_HASDEFID);
}

void SetButtonStyleFor(HWND hCtl, LONG_PTR type)
{
    // Only push buttons answer with these codes. Without the test BM_SETSTYLE would turn a check
    // box or radio button into a push button.
    if (!hCtl || !(SendMessageW(hCtl, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
        return;
    SendMessageW(hCtl, BM_SETSTYLE, static_cast<WPARAM>(type), TRUE);
}

void SetDefaultButtonId(HWND hDlg, int id)
{
    // Must be asked before the new id is stored, or the old default button could not be found and
    // would keep its default look.
    LRESULT previous = DefaultButtonId(hDlg);
    // The id came back as 16 bits; the cast to short restores a negative one, so 0xFFFF is -1
    // again and GetDlgItem can match it.
    int previousId = static_cast<short>(LOWORD(previous));
    if (previousId != id)
        SetButtonStyleFor(GetDlgItem(hDlg, previousId), BS_PUSHBUTTON);
    SetButtonStyleFor(GetDlgItem(hDlg, id), BS_DEFPUSHBUTTON);
    SetWindowLongPtrW(hDlg, kDwlDefId, id);
    // A separate flag tells a stored id of 0 from none having been set.
    SetDialogFlag(hDlg, kDialogHasDefId);
}

// When the focus is outside the dialog the earlier saved control is kept, not cleared.
void SaveFocus(HWND hDlg)
{
    HWND focus = GetFocus();
    if (focus && IsChild(hDlg, focus))
        SetWindowLongPtrW(hDlg, kDwlSavedFocus, reinterpret_cast<LONG_PTR>(focus));
}

void RestoreFocus(HWND hDlg)
{
    HWND saved = reinterpret_cast<HWND>(GetWindowLongPtrW(hDlg, kDwlSavedFocus));
    // The saved handle may be out of date: the control can have been destroyed, moved to another
    // parent, hidden or disabled since. Then the first tab stop takes its place, and with no tab
    // stop the focus stays where it is.
    if (saved && IsWindow(saved) && IsChild(hDlg, saved) && CanTakeFocus(saved)) {
        SetFocus(saved);
        return;
    }
    if (HWND first = GetNextDlgTabItem(hDlg, nullptr, FALSE))
        SetFocus(first);
}

void NextDialogControl(HWND hDlg, WPARAM wParam, LPARAM lParam)
{
    // A nonzero low word of lParam means wParam is the control's handle; otherwise wParam is the
    // direction, nonzero for backwards. The IsChild test below turns away a handle from outside
    // the dialog.
    HWND target = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                                 : GetNextDlgTabItem(hDlg, GetFocus(), wParam != 0 ? TRUE : FALSE);
    if (target && IsChild(hDlg, target))
        SetFocus(target);
}

// Messages whose dialog-procedure result is the answer itself, not DWLP_MSGRESULT.
bool ReturnsResultDirectly(UINT message)
{
    switch (message) {
    case WM_INITDIALOG:
    case WM_QUERYDRAGICON:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
        return true;
    default:
        return false;
    }
}

LRESULT DefaultDialogProcessing(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND: {
        RECT client{};
        GetClientRect(hDlg, &client);
        FillDialogBackground(reinterpret_cast<HDC>(wParam), client);
        return 1;
    }
    case WM_CLOSE: {
        HWND cancel = GetDlgItem(hDlg, IDCANCEL);
        // A disabled Cancel button blocks closing. With no Cancel button the command is still
        // posted, with a null handle.
        if (cancel && !IsWindowEnabled(cancel))
            return 0;
        // Posted, not sent, so the dialog procedure gets the command after WM_CLOSE has returned.
        PostMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    case DM_GETDEFID:
        return DefaultButtonId(hDlg);
    case DM_SETDEFID:
        SetDefaultButtonId(hDlg, static_cast<int>(wParam));
        return TRUE;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE)
            SaveFocus(hDlg);
        else
            RestoreFocus(hDlg);
        return 0;
    case WM_SETFOCUS:
        RestoreFocus(hDlg);
        return 0;
    case WM_SHOWWINDOW:
        // Only hiding saves the focus; showing has nothing to record.
        if (!wParam)
            SaveFocus(hDlg);
        return DefWindowProcW(hDlg, message, wParam, lParam);
    case WM_NEXTDLGCTL:
        NextDialogControl(hDlg, wParam, lParam);
        return 0;
    case WM_SETFONT:
        SetWindowLongPtrW(hDlg, kDwlFont, static_cast<LONG_PTR>(wParam));
        return 0;
    case WM_GETFONT:
        return GetWindowLongPtrW(hDlg, kDwlFont);
    case WM_INITDIALOG:
        // Reached when the dialog procedure returned 0 for WM_INITDIALOG. Passing FALSE on tells
        // CreateFromTemplate to leave the focus alone.
        return FALSE;
    default:
        return DefWindowProcW(hDlg, message, wParam, lParam);
    }
}

// Sends the command a button would send when clicked; nothing when the
// control exists and is disabled.
void SendButtonCommand(HWND hDlg, int id)
{
    HWND button = GetDlgItem(hDlg, id);
    if (button && !IsWindowEnabled(button))
        return;
    // A missing button still gives a command, with a null handle, so Enter works as IDOK in a
    // dialog without an OK button.
    SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

bool IsKeyMessage(UINT message) { return message >= WM_KEYFIRST && message <= WM_KEYLAST; }

}  // namespace

HWND CreateDialogFromBytes(HINSTANCE hInstance, std::span<const BYTE> bytes, HWND hWndParent, DLGPROC lpDialogFunc,
                           LPARAM dwInitParam)
{
    // The parsed template lives in this frame for the whole creation, which the borrowed items in
    // CreateFromTemplate rely on.
    auto dialog = ParseDialogTemplate(bytes);
    if (!dialog)
        return nullptr;
    return CreateFromTemplate(hInstance, *dialog, hWndParent, lpDialogFunc, dwInitParam);
}

// False both for a running dialog and for a window that no longer exists, and then *result is left
// untouched. A caller that waits on this must test IsWindow as well.
bool IsDialogEnded(HWND hDlg, INT_PTR* result)
{
    if (!IsWindow(hDlg) || !(DialogFlagsOf(hDlg) & kDialogEnded))
        return false;
    if (result)
        *result = GetWindowLongPtrW(hDlg, kDwlEndResult);
    return true;
}

}  // namespace win

using namespace win;

HWND CreateDialogIndirectParamW(HINSTANCE hInstance, LPCVOID lpTemplate, HWND hWndParent, DLGPROC lpDialogFunc,
                                LPARAM dwInitParam)
{
    if (!lpTemplate)
        return nullptr;
    const BYTE* start = static_cast<const BYTE*>(lpTemplate);
    std::size_t length = TemplateWalker(start).Length();
    return CreateDialogFromBytes(hInstance, std::span<const BYTE>(start, length), hWndParent, lpDialogFunc,
                                 dwInitParam);
}

HWND CreateDialogParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                        LPARAM dwInitParam)
{
    HRSRC info = FindResourceW(hInstance, lpTemplateName, RT_DIALOG);
    if (!info)
        return nullptr;
    HGLOBAL data = LoadResource(hInstance, info);
    const void* bytes = data ? LockResource(data) : nullptr;
    if (!bytes)
        return nullptr;
    // The resource's own size bounds the parse, so this route needs no TemplateWalker. Resource
    // memory stays with the module and is not freed here.
    std::span<const BYTE> view(static_cast<const BYTE*>(bytes), SizeofResource(hInstance, info));
    return CreateDialogFromBytes(hInstance, view, hWndParent, lpDialogFunc, dwInitParam);
}

LRESULT DefDlgProcW(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    auto dialogProc = reinterpret_cast<DLGPROC>(GetWindowLongPtrW(hDlg, DWLP_DLGPROC));
    // With no dialog procedure, TRUE for WM_INITDIALOG lets CreateFromTemplate focus the first tab
    // stop.
    if (!dialogProc)
        return Msg == WM_INITDIALOG ? TRUE : DefaultDialogProcessing(hDlg, Msg, wParam, lParam);
    INT_PTR handled = dialogProc(hDlg, Msg, wParam, lParam);
    if (handled) {
        if (ReturnsResultDirectly(Msg))
            return handled;
        // For other messages the procedure's return value says only that it handled the message;
        // the answer is what it stored in DWLP_MSGRESULT.
        return GetWindowLongPtrW(hDlg, DWLP_MSGRESULT);
    }
    // The procedure may have destroyed the dialog, and the default processing needs a live window.
    if (!IsWindow(hDlg))
        return 0;
    return DefaultDialogProcessing(hDlg, Msg, wParam, lParam);
}

// TRUE means the message has been dealt with, dispatching included, so the caller must not
// translate or dispatch it again. FALSE leaves a message for another window to the caller.
BOOL IsDialogMessageW(HWND hDlg, LPMSG lpMsg)
{
    if (!hDlg || !lpMsg || !IsWindow(hDlg))
        return FALSE;
    if (lpMsg->hwnd != hDlg && !IsChild(hDlg, lpMsg->hwnd))
        return FALSE;

    LRESULT code = 0;
    if (IsKeyMessage(lpMsg->message) || lpMsg->message == WM_CHAR)
        code = SendMessageW(lpMsg->hwnd, WM_GETDLGCODE, lpMsg->wParam, reinterpret_cast<LPARAM>(lpMsg));

    // A control that answers DLGC_WANTMESSAGE gets the key itself, Enter and Escape included.
    // DLGC_WANTTAB and DLGC_WANTARROWS claim only their own keys, which then break out to the
    // normal dispatch below.
    if (lpMsg->message == WM_KEYDOWN && !(code & DLGC_WANTMESSAGE)) {
        switch (lpMsg->wParam) {
        case VK_TAB:
            if (!(code & DLGC_WANTTAB)) {
                BOOL back = GetKeyState(VK_SHIFT) < 0 ? TRUE : FALSE;
                if (HWND next = GetNextDlgTabItem(hDlg, GetFocus(), back))
                    SetFocus(next);
                return TRUE;
            }
            break;
        case VK_RETURN: {
            // Sent through the window, so a dialog procedure can give its own default id. IDOK
            // stands in when that answer lacks DC_HASDEFID.
            LRESULT defId = SendMessageW(hDlg, DM_GETDEFID, 0, 0);
            int id = HIWORD(defId) == DC_HASDEFID ? static_cast<short>(LOWORD(defId)) : IDOK;
            SendButtonCommand(hDlg, id);
            return TRUE;
        }
        case VK_ESCAPE:
            SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(hDlg, IDCANCEL)));
            return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if (!(code & DLGC_WANTARROWS)) {
                BOOL back = lpMsg->wParam == VK_LEFT || lpMsg->wParam == VK_UP ? TRUE : FALSE;
                HWND focus = GetFocus();
                // With the focus outside the dialog there is no group to move in, but the arrow
                // key is still used up.
                if (focus && IsChild(hDlg, focus)) {
                    if (HWND next = GetNextDlgGroupItem(hDlg, focus, back); next && next != focus)
                        SetFocus(next);
                }
                return TRUE;
            }
            break;
        default:
            break;
        }
    }
    TranslateMessage(lpMsg);
    DispatchMessageW(lpMsg);
    return TRUE;
}

// Does not destroy the window; whoever ran the dialog does that after reading the result. Called
// during WM_INITDIALOG, its flag keeps CreateFromTemplate from showing the dialog.
BOOL EndDialog(HWND hDlg, INT_PTR nResult)
{
    if (!IsWindow(hDlg))
        return FALSE;
    // Stored before the flag, so whoever sees the dialog as ended also finds its result.
    SetWindowLongPtrW(hDlg, kDwlEndResult, nResult);
    SetDialogFlag(hDlg, kDialogEnded);
    ShowWindow(hDlg, SW_HIDE);
    // Wakes a modal loop that is waiting, so it sees the end at once.
    PostMessageW(hDlg, WM_NULL, 0, 0);
    return TRUE;
}

BOOL MapDialogRect(HWND hDlg, LPRECT lpRect)
{
    if (!lpRect || !IsWindow(hDlg))
        return FALSE;
    // Each edge is rounded on its own. With a vertical base of 13, a bottom of 14 units is 22.75
    // and becomes 23.
    lpRect->left = UnitsToPixelsX(lpRect->left);
    lpRect->right = UnitsToPixelsX(lpRect->right);
    lpRect->top = UnitsToPixelsY(lpRect->top);
    lpRect->bottom = UnitsToPixelsY(lpRect->bottom);
    return TRUE;
}

LONG GetDialogBaseUnits() { return MAKELONG(kDialogBaseUnitX, kDialogBaseUnitY); }

HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious)
{
    if (!IsWindow(hDlg))
        return nullptr;
    std::vector<HWND> children = ChildrenOf(hDlg);
    const std::size_t count = children.size();
    if (count == 0)
        return nullptr;
    // A control nested deeper counts as the direct child that holds it, so tabbing moves on from
    // the whole container.
    HWND start = DirectChildOf(hDlg, hCtl);
    auto found = std::find(children.begin(), children.end(), start);
    // With no starting control the walk begins just outside the list, so
    // that its first step lands on the first (or, backwards, last) child.
    std::size_t index =
        found != children.end() ? static_cast<std::size_t>(found - children.begin()) : (bPrevious ? 0 : count - 1);
    // The last of the count steps comes back to the start, so a lone tab stop gives itself, and
    // nullptr means no child qualifies.
    for (std::size_t step = 0; step < count; ++step) {
        index = bPrevious ? (index + count - 1) % count : (index + 1) % count;
        HWND candidate = children[index];
        if ((StyleOf(candidate) & WS_TABSTOP) && CanTakeFocus(candidate))
            return candidate;
    }
    return nullptr;
}

// Unlike tabbing this needs no WS_TABSTOP and does not leave the group. A control that is not in
// the dialog counts as the first child.
HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious)
{
    if (!IsWindow(hDlg))
        return nullptr;
    std::vector<HWND> children = ChildrenOf(hDlg);
    if (children.empty())
        return nullptr;
    HWND start = DirectChildOf(hDlg, hCtl);
    auto found = std::find(children.begin(), children.end(), start);
    std::size_t index = found != children.end() ? static_cast<std::size_t>(found - children.begin()) : 0;

    // A group runs from a control with WS_GROUP up to the next such control.
    std::size_t first = index;
    // Stops at the first child even when it lacks WS_GROUP. With WS_GROUP on children 0, 2 and 5,
    // starting from 3 gives first 2 and last 5, so the group is 2 to 4.
    while (first > 0 && !(StyleOf(children[first]) & WS_GROUP))
        --first;
    std::size_t last = index + 1;
    while (last < children.size() && !(StyleOf(children[last]) & WS_GROUP))
        ++last;
    const std::size_t size = last - first;
    std::size_t position = index - first;
    for (std::size_t step = 0; step < size; ++step) {
        // Adding size - 1 steps back without the unsigned position going below zero. In that group
        // position 1 goes forward to 2, child 4, then wraps to 0, child 2.
        position = bPrevious ? (position + size - 1) % size : (position + 1) % size;
        HWND candidate = children[first + position];
        if (CanTakeFocus(candidate))
            return candidate;
    }
    // When nothing in the group can take the focus the starting child comes back, not nullptr, so
    // a caller has to compare it with where it was.
    return children[index];
}

LRESULT SendDlgItemMessageW(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    HWND hCtl = GetDlgItem(hDlg, nIDDlgItem);
    // A missing control gives 0, which a caller cannot tell from a control that answered 0.
    return hCtl ? SendMessageW(hCtl, Msg, wParam, lParam) : 0;
}
