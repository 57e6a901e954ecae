// CCmdTarget: the root of everything that has a message map. It routes
// command messages (WM_COMMAND) through its map with OnCmdMsg.
#pragma once

#include "platform/afx/MessageMap.h"
#include "platform/afx/RuntimeClass.h"

struct AFX_CMDHANDLERINFO;

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)

public:
    CCmdTarget() = default;
    ~CCmdTarget() override = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    // Handles command nID with notification code nCode when the map or one
    // of its bases binds it: TRUE when a handler ran.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    virtual const AFX_MSGMAP* GetMessageMap() const;

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
};
