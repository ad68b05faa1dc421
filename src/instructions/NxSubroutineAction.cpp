/*
 * Stores, loads and copies the instructions that call a command by name. Each Serialize handles
 * its own fields first and then passes the archive to its base class, so an external action is
 * stored as file path, then name and operand count, then the NxAction part. Loading has to take
 * the fields in exactly the order they were stored.
 */
#include "instructions/NxSubroutineAction.h"

#include "core/NxXmlDump.h"
#include "platform/archive/NxArchive.h"

NX_IMPLEMENT_SERIAL(NxSubroutineAction, NxAction, 2 | NxVersionableSchema)
NX_IMPLEMENT_SERIAL(NxExternalDefAction, NxSubroutineAction, 2 | NxVersionableSchema)
NX_IMPLEMENT_SERIAL(NxExternalDefCondition, NxCondition, 2 | NxVersionableSchema)

void NxSubroutineAction::Serialize(NxArchive& ar) {
    if (ar.IsStoring()) {
        NxXmlDump::OpenObject("<NxSubroutineAction>");
        ar << m_strExternalInstructionName << m_byNumberOfOperands;
        NxXmlDump::WriteText(&m_strExternalInstructionName, "m_strExternalInstructionName");
        NxXmlDump::WriteField(&m_byNumberOfOperands, "m_byNumberOfOperands");
    } else {
        // The schema number is fetched but not used: every schema is read with the same layout.
        ar.GetObjectSchema();
        m_strExternalInstructionName = ar.ReadString();
        ar >> m_byNumberOfOperands;
    }
    ar.SerializeClass(NX_RUNTIME_CLASS(NxAction));
    NxAction::Serialize(ar);
    if (ar.IsStoring())
        NxXmlDump::CloseObject("</NxSubroutineAction>");
}

std::unique_ptr<NxInstruction> NxSubroutineAction::Clone() const {
    // Copies through the copy constructor, which takes the name and count too; the assignment
    // operator would carry over only the NxAction part.
    return std::make_unique<NxSubroutineAction>(*this);
}

void NxExternalDefAction::Serialize(NxArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_strExternalDefFile;
    } else {
        ar.GetObjectSchema();
        m_strExternalDefFile = ar.ReadString();
    }
    ar.SerializeClass(NX_RUNTIME_CLASS(NxSubroutineAction));
    NxSubroutineAction::Serialize(ar);
}

std::unique_ptr<NxInstruction> NxExternalDefAction::Clone() const {
    return std::make_unique<NxExternalDefAction>(*this);
}

void NxExternalDefCondition::Serialize(NxArchive& ar) {
    if (ar.IsStoring()) {
        // The path comes last here, whereas NxExternalDefAction stores it first.
        ar << m_strExternalInstructionName << m_byNumberOfOperands << m_strExternalDefFile;
    } else {
        ar.GetObjectSchema();
        m_strExternalInstructionName = ar.ReadString();
        ar >> m_byNumberOfOperands;
        m_strExternalDefFile = ar.ReadString();
    }
    ar.SerializeClass(NX_RUNTIME_CLASS(NxCondition));
    NxCondition::Serialize(ar);
}

std::unique_ptr<NxInstruction> NxExternalDefCondition::Clone() const {
    return std::make_unique<NxExternalDefCondition>(*this);
}
