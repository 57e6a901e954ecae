// Message maps: per class, a static table binding window messages and
// command identifiers to handler members.
//
// A class's map is its own table of entries, searched in table order, and a
// link to its base class's map, searched next; CCmdTarget's map ends the
// chain. The first entry that matches handles the message. Each entry holds
// a thunk that decodes wParam/lParam for one handler signature (the crackers
// in MsgCrackers.h) and calls the member. A table ends with an entry whose
// thunk is null.
//
// The macros only spell the table:
//
//   BEGIN_MESSAGE_MAP(CMyDlg, CDialogEx)
//       ON_WM_PAINT()
//       ON_COMMAND(IDOK, &CMyDlg::OnClose)
//   END_MESSAGE_MAP()
#pragma once

#include "platform/win/user/WinUser.h"

#include <span>

class CCmdTarget;

#define afx_msg

// Decodes wParam/lParam, calls the bound handler on pTarget and gives the
// message's result.
typedef LRESULT (*AFX_PMSG)(CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam);

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;  // the window message; WM_COMMAND for command entries
    UINT nCode;     // command entries: the notification code (0 for ON_COMMAND and BN_CLICKED)
    UINT nID;       // command entries: the first command or control id
    UINT nLastID;   // command entries: the last id of the range
    AFX_PMSG pfn;   // null ends the table
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();  // null for the root of the chain
    const AFX_MSGMAP_ENTRY* lpEntries;
};

namespace afx {

// The class's own entries, in table order, without the end marker.
[[nodiscard]] std::span<const AFX_MSGMAP_ENTRY> OwnEntries(const AFX_MSGMAP& map);

// The first entry for a window message (not a command) in the map or its
// bases, or null.
[[nodiscard]] const AFX_MSGMAP_ENTRY* FindMessageEntry(const AFX_MSGMAP* pMap, UINT nMessage);

// The first command entry for (nID, nCode) in the map or its bases, or null.
[[nodiscard]] const AFX_MSGMAP_ENTRY* FindCommandEntry(const AFX_MSGMAP* pMap, UINT nID, UINT nCode);

}  // namespace afx

#define CN_COMMAND 0

#define DECLARE_MESSAGE_MAP()                                                                                          \
public:                                                                                                                \
    const AFX_MSGMAP* GetMessageMap() const override;                                                                  \
                                                                                                                       \
protected:                                                                                                             \
    static const AFX_MSGMAP* GetThisMessageMap();

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                                         \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }                                  \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                                                    \
    {                                                                                                                  \
        using ThisClass [[maybe_unused]] = theClass;                                                                   \
        using TheBaseClass = baseClass;                                                                                \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                                                              \
    {                                                                                                                  \
        0, 0, 0, 0, nullptr                                                                                            \
    }                                                                                                                  \
    }                                                                                                                  \
    ;                                                                                                                  \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]};                      \
    return &messageMap;                                                                                                \
    }

// A handler member (a pointer to member of the map's class or a base) as a
// thunk taking the decoded arguments; see MsgCrackers.h for each signature.
#define AFX_THUNK(cracker, memberFxn) (&::afx::crack::cracker<memberFxn>)

// void memberFxn()
#define ON_COMMAND(id, memberFxn)                                                                                      \
    {WM_COMMAND, CN_COMMAND, (UINT)(WORD)(id), (UINT)(WORD)(id), AFX_THUNK(Void, memberFxn)},
// void memberFxn(); ids idFirst..idLast
#define ON_COMMAND_RANGE(idFirst, idLast, memberFxn)                                                                   \
    {WM_COMMAND, CN_COMMAND, (UINT)(WORD)(idFirst), (UINT)(WORD)(idLast), AFX_THUNK(Void, memberFxn)},
// void memberFxn(); a control's notification wNotifyCode
#define ON_CONTROL(wNotifyCode, id, memberFxn)                                                                         \
    {WM_COMMAND, (UINT)(wNotifyCode), (UINT)(WORD)(id), (UINT)(WORD)(id), AFX_THUNK(Void, memberFxn)},
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
// LRESULT memberFxn(WPARAM wParam, LPARAM lParam)
#define ON_MESSAGE(message, memberFxn) {(UINT)(message), 0, 0, 0, AFX_THUNK(Message, memberFxn)},
