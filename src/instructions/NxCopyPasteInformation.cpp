/*
 * Carries copied chart content through an archive as a fixed sequence: the source record, the
 * instructions or graphics, two literal lists, then sixteen item lists. Serialize first has
 * CheckContainers prove that the containers it will touch are present, then moves the parts in the
 * same order for storing and loading. ArchivedListMasks is the shared key: check, store and load
 * walk the same table, so a position means the same list in all three.
 */
#include "instructions/NxCopyPasteInformation.h"

#include "core/NxItemListsLoad.h"
#include "core/NxTypeMaskWords.h"
#include "instructions/NxInstruction.h"
#include "platform/archive/NxArchive.h"

#include <string>
#include <vector>

NX_IMPLEMENT_SERIAL(NxCopyPasteInformation, NxObject, 3 | NxVersionableSchema)

const std::array<NxTypeMask, 16>& NxCopyPasteInformation::ArchivedListMasks() {
    using namespace NxTypeMaskWords;
    // The position of a mask is part of the archive layout: an entry moved or inserted would no
    // longer fit packages already stored. Error texts count from 1, so index 2, the numeric
    // tables, is reported as list 3.
    static const std::array<NxTypeMask, 16> kMasks = {
        NxTypeMask(0, 0, kAllUnitsLow, 0, kAllUnitsHigh), // I/O units
        NxTypeMask(0, 0, 0, kNumericVariables, 0),
        NxTypeMask(0, 0, 0, kNumericTables, 0),
        NxTypeMask(0, 0, 0, kStringVariable, 0),
        NxTypeMask(0, 0, 0, kStringTable, 0),
        NxTypeMask(kDigitalInputsOrOutputs, 0, 0, 0, 0), // digital points
        NxTypeMask(0, kAnalogInputOrOutput, 0, 0, 0),    // analog points
        NxTypeMask(0, kPidLoops, 0, 0, 0),
        NxTypeMask(0, kEventReactions, 0, 0, 0),
        NxTypeMask(0, 0, 0, kNumericLiterals, 0),
        NxTypeMask(0, 0, 0, kStringLiterals, 0),
        NxTypeMask(0, kEventReactionGroup, 0, 0, 0),
        NxTypeMask(0, kChart, 0, 0, 0),
        NxTypeMask(0, 0, 0, kPointer, 0),
        NxTypeMask(0, 0, 0, kPointerTable, 0),
        NxTypeMask(0, 0, 0, kCommunicationHandle, 0),
    };
    return kMasks;
}

NxCopyPasteInformation::NxCopyPasteInformation() = default;

NxCopyPasteInformation::~NxCopyPasteInformation() {
    // Without these resets the members would be destroyed in reverse order of declaration, item
    // lists first; here the content goes first and the item lists last.
    m_pInstructions.reset();
    m_pGraphics.reset();
    m_pNumericLiterals.reset();
    m_pStringLiterals.reset();
    m_pItemLists.reset();
}

void NxCopyPasteInformation::CheckContainers(NxArchive& ar) const {
    const char* missing = nullptr;
    if (m_bHasInstructions && !m_pInstructions)
        missing = "instruction list";
    else if (!m_bHasInstructions && !m_pGraphics)
        missing = "graphic list";
    else if (!m_pNumericLiterals)
        missing = "numeric literal list";
    else if (!m_pStringLiterals)
        missing = "string literal list";
    else if (!m_pItemLists)
        missing = "item lists";
    if (missing)
        ar.Fail(NxArchiveException::generic, std::string("the copy package has no ") + missing);
    // Reached only when nothing is missing, because Fail raises; m_pItemLists could otherwise be
    // null in the loop.
    const auto& masks = ArchivedListMasks();
    for (size_t i = 0; i < masks.size(); ++i) {
        if (!m_pItemLists->FindListForType(masks[i]))
            ar.Fail(NxArchiveException::generic,
                    "the copy package's item lists lack archived list " + std::to_string(i + 1) + " of 16");
    }
}

void NxCopyPasteInformation::Serialize(NxArchive& ar) {
    CheckContainers(ar);
    if (ar.IsStoring()) {
        ar.WriteString(m_strSourcePath);
        ar << m_nBlockKind << m_nSourceKind << m_IdOfSource;
    } else {
        ar.GetObjectSchema(); // every schema holds the same layout
        m_strSourcePath = ar.ReadString();
        ar >> m_nBlockKind >> m_nSourceKind >> m_IdOfSource;
    }
    if (m_bHasInstructions)
        m_pInstructions->Serialize(ar);
    else
        m_pGraphics->Serialize(ar);
    m_pNumericLiterals->Serialize(ar);
    m_pStringLiterals->Serialize(ar);
    if (ar.IsStoring()) {
        // The lookup needs no null test: CheckContainers has already found a list for the same
        // sixteen masks.
        for (const NxTypeMask& mask : ArchivedListMasks())
            m_pItemLists->FindListForType(mask)->Serialize(ar);
        return;
    }
    // Taken before the first list is loaded, so all sixteen loads are given the same set of kinds.
    const std::vector<NxTypeMask> ownKinds = ItemListKinds(*m_pItemLists);
    const auto& places = ArchivedListMasks();
    for (size_t i = 0; i < places.size(); ++i)
        LoadItemList(*m_pItemLists, ar, places[i], ownKinds,
                     "list " + std::to_string(i + 1) + " of 16 of the copy package");
}
