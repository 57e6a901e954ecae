// Scoped owners of the GDI objects the platform's own drawing makes, so that
// every way out of a drawing routine gives them back: a memory DC, a created
// object (bitmap, brush, region), and an object selected into a DC for the
// length of a scope. The launcher's own classes keep their explicit calls.
#pragma once

#include "platform/win/gdi/WinGdi.h"

#include <memory>
#include <type_traits>

namespace win::gdi {

struct DcDeleter {
    void operator()(HDC dc) const { DeleteDC(dc); }
};

struct ObjectDeleter {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};

// A handle is a pointer to its own opaque type, so a unique_ptr owns it.
using ScopedDc = std::unique_ptr<std::remove_pointer_t<HDC>, DcDeleter>;
template <class Handle>
using ScopedObject = std::unique_ptr<std::remove_pointer_t<Handle>, ObjectDeleter>;

// Selects an object into a DC and puts the DC's previous object of that
// kind back at the end of the scope, whatever else was selected meanwhile.
// Declared after the owners of the DC and the object, so that the object
// leaves the DC before either is deleted.
class ScopedSelection {
public:
    ScopedSelection(HDC dc, HGDIOBJ object) : m_dc(dc), m_previous(SelectObject(dc, object)) {}
    ~ScopedSelection()
    {
        if (m_previous)
            SelectObject(m_dc, m_previous);
    }
    ScopedSelection(const ScopedSelection&) = delete;
    ScopedSelection& operator=(const ScopedSelection&) = delete;

    // False when the object could not be selected.
    explicit operator bool() const { return m_previous != nullptr; }

private:
    HDC m_dc;
    HGDIOBJ m_previous;
};

}  // namespace win::gdi
