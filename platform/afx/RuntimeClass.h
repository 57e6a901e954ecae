// Run-time class information: every framework class that declares itself
// DYNAMIC carries one static CRuntimeClass record naming the class and its
// base, so code can ask an object for its class (GetRuntimeClass) and test
// it against a class or any of its bases (IsKindOf). The records form a tree
// rooted at CObject's, whose base is null.
#pragma once

#include "platform/win/base/WinDef.h"

class CObject;

struct CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;
    CObject* (*m_pfnCreateObject)();  // null unless the class is DYNCREATE
    CRuntimeClass* m_pBaseClass;      // null only for CObject

    // True iff this class is pBaseClass or derives from it.
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
    // A new object of the class, or null when it cannot be created that way.
    CObject* CreateObject() const;
};

#define RUNTIME_CLASS(class_name) (const_cast<CRuntimeClass*>(&class_name::class##class_name))

#define DECLARE_DYNAMIC(class_name)                                                                                    \
public:                                                                                                                \
    static const CRuntimeClass class##class_name;                                                                      \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name)                                                                                  \
    DECLARE_DYNAMIC(class_name)                                                                                        \
    static CObject* CreateObject();

#define AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, pfnNew)                                                \
    const CRuntimeClass class_name::class##class_name = {#class_name, static_cast<int>(sizeof(class_name)), 0xFFFF,    \
                                                         pfnNew, RUNTIME_CLASS(base_class_name)};                      \
    CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, nullptr)

// class_name is a type name here, which parentheses would not take.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                                               \
    CObject* class_name::CreateObject() { return new class_name; }                                                     \
    AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, &class_name::CreateObject)
// NOLINTEND(bugprone-macro-parentheses)

class CObject {
public:
    static const CRuntimeClass classCObject;
    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;

    // True iff the object's class is pClass or derives from it.
    BOOL IsKindOf(const CRuntimeClass* pClass) const;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

// The object as class_name*, or null when it is not of that class.
// class_name is a type name, which parentheses would not take.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define DYNAMIC_DOWNCAST(class_name, object)                                                                           \
    (static_cast<class_name*>(AfxDynamicDownCast(RUNTIME_CLASS(class_name), (object))))
// NOLINTEND(bugprone-macro-parentheses)

CObject* AfxDynamicDownCast(CRuntimeClass* pClass, CObject* pObject);
