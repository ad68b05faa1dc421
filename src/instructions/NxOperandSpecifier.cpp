/*
 * Stores, loads and copies an operand's reference: its kind mask, object id and global flag. Both
 * branches of Serialize keep one order, mask first, then id, then flag, since the archive's values
 * are read back by position.
 */
#include "instructions/NxOperandSpecifier.h"

#include "core/NxXmlDump.h"
#include "platform/archive/NxArchive.h"

NX_IMPLEMENT_SERIAL(NxOperandSpecifier, NxObject, 2 | NxVersionableSchema)

void NxOperandSpecifier::Serialize(NxArchive& ar) {
    if (ar.IsStoring()) {
        NxXmlDump::OpenObject("<NxOperandSpecifier>");
        ar.SerializeClass(NX_RUNTIME_CLASS(NxTypeMask));
        m_TypeMask.Serialize(ar);
        ar << m_OperandId << m_bIsGlobal;
        NxXmlDump::WriteField(&m_OperandId, "m_OperandId");
        NxXmlDump::WriteField(&m_bIsGlobal, "m_bIsGlobal");
        NxXmlDump::CloseObject("</NxOperandSpecifier>");
        return;
    }
    // Every schema holds the same fields.
    ar.GetObjectSchema();
    ar.SerializeClass(NX_RUNTIME_CLASS(NxTypeMask));
    m_TypeMask.Serialize(ar);
    ar >> m_OperandId >> m_bIsGlobal;
}

NxOperandSpecifier& NxOperandSpecifier::operator=(const NxOperandSpecifier& other) {
    m_TypeMask = other.m_TypeMask;
    m_OperandId = other.m_OperandId;
    m_bIsGlobal = other.m_bIsGlobal;
    return *this;
}

// The caller owns the copy. A derived class must override this, or its clone holds just the base
// part.
std::unique_ptr<NxOperandSpecifier> NxOperandSpecifier::Clone() const {
    return std::make_unique<NxOperandSpecifier>(*this);
}
