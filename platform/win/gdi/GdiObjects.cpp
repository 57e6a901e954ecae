#include "platform/win/gdi/GdiObjects.h"

#include "platform/win/base/GdiObserver.h"

#include <cassert>
#include <cstdint>
#include <unordered_map>

namespace win::gdi {

namespace {

struct Table {
    std::unordered_map<std::uintptr_t, std::unique_ptr<GdiObject>> objects;
    // Handle values step by 4 from a base that no small integer (stock
    // indexes, system colour brushes) or null can reach.
    std::uintptr_t next = 0x10000;
};

// Never destroyed: the process may end (exit from a button handler) with any
// object alive, and static destruction must not run object destructors that
// look up the table they are being erased from. What is alive then stays
// reachable until the process is gone.
Table& TheTable()
{
    static Table& table = *new Table;
    return table;
}

int* Counter(ObjectKind kind)
{
    GdiLiveCounts& c = LiveCounts();
    switch (kind) {
    case ObjectKind::Bitmap:
        return &c.bitmaps;
    case ObjectKind::Dc:
        return &c.dcs;
    case ObjectKind::Region:
        return &c.regions;
    case ObjectKind::Brush:
        return &c.brushes;
    case ObjectKind::Font:
        return &c.fonts;
    case ObjectKind::Icon:
        return &c.icons;
    }
    return nullptr;
}

}  // namespace

void* InsertObject(std::unique_ptr<GdiObject> object)
{
    assert(object);
    Table& t = TheTable();
    std::uintptr_t h = t.next;
    t.next += 4;
    if (!object->permanent)
        ++*Counter(object->kind);
    t.objects.emplace(h, std::move(object));
    return reinterpret_cast<void*>(h);
}

bool EraseObject(void* handle, ObjectKind kind)
{
    Table& t = TheTable();
    auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == t.objects.end() || it->second->kind != kind || it->second->permanent || it->second->selections > 0)
        return false;
    // Detach first: destroying the object may look up others (a context
    // releasing what it had selected), which must not see a half-erased table.
    std::unique_ptr<GdiObject> doomed = std::move(it->second);
    t.objects.erase(it);
    --*Counter(kind);
    doomed.reset();
    return true;
}

GdiObject* FindObject(const void* handle)
{
    Table& t = TheTable();
    auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    return it == t.objects.end() ? nullptr : it->second.get();
}

}  // namespace win::gdi
