/*
 * Looks a command up in the map that the virtual GetMessageMap supplies, runs the handler found,
 * and ends the chain of maps with a root map that has no base and no handlers.
 */
#include "platform/afx/CmdTarget.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP messageMap = {nullptr, &entries[0]};
    return &messageMap;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void*, AFX_CMDHANDLERINFO*)
{
    const AFX_MSGMAP_ENTRY* pEntry = afx::FindCommandEntry(GetMessageMap(), nID, static_cast<UINT>(nCode));
    if (pEntry == nullptr) {
        return FALSE;
    }
    pEntry->pfn(this, 0, 0);
    return TRUE;
}
