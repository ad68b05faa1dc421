/*
 * Keeps a single used flag for the block's exit and derives the text box and number position from
 * the bounding rectangle. The flag is only a marker: the destination is searched for when it is
 * asked for.
 */
#include "charts/NxSingleExitBlock.h"

#include "core/NxXmlDump.h"
#include "platform/archive/NxArchive.h"
#include "platform/gdi/NxPainter.h"

int NxSingleExitBlock::HasFreeExit() const {
    return m_bIsExitUsed ? 0 : 1;
}

// With the exit already used, or an exit number other than 1, nothing changes and the answer is 0.
int NxSingleExitBlock::SetExit(int exit) {
    if (exit != 1 || m_bIsExitUsed)
        return 0;
    m_bIsExitUsed = 1;
    return 1;
}

int NxSingleExitBlock::ClearExit(int exit) {
    if (exit != 1 || !m_bIsExitUsed)
        return 0;
    m_bIsExitUsed = 0;
    return 1;
}

NxRect NxSingleExitBlock::GetTextRect() const {
    NxRect text = m_rectBounding;
    text.InflateRect(-1, -1);
    return text;
}

void NxSingleExitBlock::DrawBlockId(NxPainter& painter, float zoom, int originX, int originY) {
    NxRect box = m_rectBounding;
    // The inset is virtual: a left edge at 100 puts the number at 103, or at 111 for a script
    // block.
    box.left += BlockIdLeftInset();
    box.top += 3;
    DrawBlockIdAt(painter, zoom, originX, originY, box, DT_SINGLELINE);
}

std::unique_ptr<NxLumenGraphic> NxSingleExitBlock::GetExitBlock() const {
    if (!m_bIsExitUsed)
        return nullptr;
    return FindExitDestination(0);
}

void NxSingleExitBlock::SerializeExitFlagPart(NxArchive& ar, const char* openTag, const char* closeTag) {
    if (ar.IsStoring()) {
        ar << m_bIsExitUsed;
        NxXmlDump::OpenObject(openTag);
        NxXmlDump::WriteField(&m_bIsExitUsed, "m_bIsExitUsed");
    } else {
        ar.GetObjectSchema(); // every schema holds the same field
        ar >> m_bIsExitUsed;
    }
    // The base part follows the flag in both directions; when storing, it falls inside the XML
    // object opened above, which is closed last.
    ar.SerializeClass(NX_RUNTIME_CLASS(NxInstructionBlock));
    NxInstructionBlock::Serialize(ar);
    if (ar.IsStoring())
        NxXmlDump::CloseObject(closeTag);
}
