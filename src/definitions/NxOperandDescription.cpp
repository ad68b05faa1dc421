/*
 * Stores, loads, copies and compares an operand description. Both directions of Serialize must
 * handle the same fields in the same order, because the archive data is read back by position.
 * Storing also mirrors the fields to an XML dump; loading does not.
 */
#include "definitions/NxOperandDescription.h"

#include "core/NxXmlDump.h"
#include "platform/archive/NxArchive.h"

// Loading branches on this schema number, so a change to the stored fields needs a higher number
// and a matching branch in Serialize.
NX_IMPLEMENT_SERIAL(NxOperandDescription, NxObject, 3 | NxVersionableSchema)

void NxOperandDescription::Serialize(NxArchive& ar) {
    if (ar.IsStoring()) {
        NxXmlDump::OpenObject("<NxOperandDescription>");
        ar.SerializeClass(NX_RUNTIME_CLASS(NxTypeMask));
        m_TypeMask.Serialize(ar);
        ar << m_byForthConversiontype << m_strPrompt << m_strForthPrefix << m_strForthSuffix;
        NxXmlDump::WriteField(&m_byForthConversiontype, "m_byForthConversiontype");
        NxXmlDump::WriteText(&m_strPrompt, "m_strPrompt");
        NxXmlDump::WriteText(&m_strForthPrefix, "m_strForthPrefix");
        NxXmlDump::WriteText(&m_strForthSuffix, "m_strForthSuffix");
        NxXmlDump::CloseObject("</NxOperandDescription>");
        return;
    }
    const uint32_t schema = ar.GetObjectSchema();
    ar.SerializeClass(NX_RUNTIME_CLASS(NxTypeMask));
    m_TypeMask.Serialize(ar);
    ar >> m_byForthConversiontype;
    m_strPrompt = ar.ReadString();
    // Data of schema 2 or lower holds no prefix or suffix, so both are emptied first to keep
    // earlier values from surviving the load.
    m_strForthPrefix.clear();
    m_strForthSuffix.clear();
    if (schema > 2) {
        m_strForthPrefix = ar.ReadString();
        m_strForthSuffix = ar.ReadString();
    }
}

std::unique_ptr<NxOperandDescription> NxOperandDescription::Clone() const {
    return std::make_unique<NxOperandDescription>(*this);
}

bool NxOperandDescription::operator==(const NxOperandDescription& other) const {
    return m_TypeMask == other.m_TypeMask && m_byForthConversiontype == other.m_byForthConversiontype &&
           m_strPrompt == other.m_strPrompt && m_strForthPrefix == other.m_strForthPrefix &&
           m_strForthSuffix == other.m_strForthSuffix;
}
