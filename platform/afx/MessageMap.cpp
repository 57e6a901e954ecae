/*
 * Searches a class's table in order, then its base's, until an entry matches or the chain ends.
 * The message and command searches share this walk and differ in the test they pass.
 */
#include "platform/afx/MessageMap.h"

namespace afx {

namespace {

const AFX_MSGMAP* BaseOf(const AFX_MSGMAP* pMap)
{
    return pMap->pfnGetBaseMap != nullptr ? pMap->pfnGetBaseMap() : nullptr;
}

template <class Match>
const AFX_MSGMAP_ENTRY* Find(const AFX_MSGMAP* pMap, Match match)
{
    for (; pMap != nullptr; pMap = BaseOf(pMap)) {
        for (const AFX_MSGMAP_ENTRY& entry : OwnEntries(*pMap)) {
            if (match(entry)) {
                return &entry;
            }
        }
    }
    return nullptr;
}

}  // namespace

std::span<const AFX_MSGMAP_ENTRY> OwnEntries(const AFX_MSGMAP& map)
{
    std::size_t nCount = 0;
    while (map.lpEntries[nCount].pfn != nullptr) {
        ++nCount;
    }
    return {map.lpEntries, nCount};
}

const AFX_MSGMAP_ENTRY* FindMessageEntry(const AFX_MSGMAP* pMap, UINT nMessage)
{
    // Every command entry carries WM_COMMAND, so matching the message alone would pick one
    // regardless of id and code.
    if (nMessage == WM_COMMAND) {
        return nullptr;
    }
    return Find(pMap, [nMessage](const AFX_MSGMAP_ENTRY& entry) { return entry.nMessage == nMessage; });
}

const AFX_MSGMAP_ENTRY* FindCommandEntry(const AFX_MSGMAP* pMap, UINT nID, UINT nCode)
{
    return Find(pMap, [nID, nCode](const AFX_MSGMAP_ENTRY& entry) {
        // Both ends count: a range of 100 to 105 takes 105 but not 106.
        return entry.nMessage == WM_COMMAND && entry.nCode == nCode && nID >= entry.nID && nID <= entry.nLastID;
    });
}

}  // namespace afx
