/*
 * Answers class questions by walking the chain of base records and comparing addresses, so names
 * and sizes play no part in a match.
 */
#include "platform/afx/RuntimeClass.h"

const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr, nullptr};

CRuntimeClass* CObject::GetRuntimeClass() const { return RUNTIME_CLASS(CObject); }

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const { return GetRuntimeClass()->IsDerivedFrom(pClass); }

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    for (const CRuntimeClass* pClass = this; pClass != nullptr; pClass = pClass->m_pBaseClass) {
        if (pClass == pBaseClass) {
            return TRUE;
        }
    }
    return FALSE;
}

CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject != nullptr ? m_pfnCreateObject() : nullptr; }

CObject* AfxDynamicDownCast(CRuntimeClass* pClass, CObject* pObject)
{
    // The null test comes first because IsKindOf makes a virtual call; a match returns the same
    // pointer, still typed CObject*.
    return pObject != nullptr && pObject->IsKindOf(pClass) ? pObject : nullptr;
}
