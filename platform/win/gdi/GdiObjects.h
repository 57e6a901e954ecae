// The GDI handle table.
//
// Every bitmap, device context, region, brush, font and icon is one entry,
// found by its handle. Handles are never reused, so a deleted handle stays
// invalid forever and any call made with it, or with a handle of another
// kind, finds nothing and fails without harm. Permanent objects (the stock
// objects, the default bitmap of memory contexts, the shared icons) cannot be
// deleted and are not counted as live. An object selected into a device
// context counts its selections; it is not deleted while any remain.
#pragma once

#include "platform/win/base/WinDef.h"

#include <memory>

namespace win::gdi {

enum class ObjectKind { Bitmap, Dc, Region, Brush, Font, Icon };

struct GdiObject {
    explicit GdiObject(ObjectKind k) : kind(k) {}
    virtual ~GdiObject() = default;
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    const ObjectKind kind;
    bool permanent = false;
    int selections = 0;
};

// Enters an object, counting it live unless it is permanent.
void* InsertObject(std::unique_ptr<GdiObject> object);
// Removes and destroys an object; false when the handle is not a deletable
// object of that kind.
bool EraseObject(void* handle, ObjectKind kind);

GdiObject* FindObject(const void* handle);

template <class T>
T* Find(const void* handle)
{
    GdiObject* o = FindObject(handle);
    return o && o->kind == T::kKind ? static_cast<T*>(o) : nullptr;
}

}  // namespace win::gdi
