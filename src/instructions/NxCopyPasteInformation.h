#pragma once
// The package in which chart content travels through the clipboard: either chart graphics or
// the instructions of one block, the literals and strategy items the content refers to, and a
// record of where it was copied from. A plain record with public fields.
//
// Whoever builds a package supplies its containers: the content list that m_bHasInstructions
// chooses, both literal lists and an item lists manager of configuration 2. The clipboard users
// write (and read and match) the class record themselves and then call Serialize.
//
// Clipboard layout after the class record: the source path, block kind, source kind and
// source id; the content (the instruction list, or the graphic list); the numeric literal list;
// the string literal list; then sixteen of the manager's item lists in a fixed order (every
// list but the serial channels). Every list is written, empty or not. A loaded list whose kinds
// do not fit its place, or that holds an item of another kind, is an archive error.

#include "core/NxInstructionObjectList.h"
#include "core/NxItemListsManager.h"
#include "core/NxLumenGraphic.h"
#include "core/NxLumenGraphicList.h"
#include "core/NxLumenItemList.h"
#include "core/NxLumenString.h"
#include "core/NxNumericLiteral.h"
#include "core/NxTypeMask.h"
#include "platform/archive/NxObject.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class NxInstruction;

class NxCopyPasteInformation : public NxObject {
    NX_DECLARE_SERIAL(NxCopyPasteInformation)
public:
    // Kinds of block an instruction package comes from.
    enum BlockKind : int32_t { actionBlock = 0, conditionBlock = 1, continueBlock = 2 };
    // Kinds of flowchart a package comes from.
    enum SourceKind : int32_t { fromChart = 1, fromSubroutine = 2 };

    // The manager's lists the archive holds, in archive order, each by the mask that selects it.
    static const std::array<NxTypeMask, 16>& ArchivedListMasks();

    // An instruction package from no source, with no containers.
    NxCopyPasteInformation();
    // Deletes the containers present: instructions, graphics, numeric literals, string
    // literals, item lists.
    ~NxCopyPasteInformation() override;
    NxCopyPasteInformation(const NxCopyPasteInformation&) = delete;
    NxCopyPasteInformation& operator=(const NxCopyPasteInformation&) = delete;

    // Stores or loads the package body into the containers it holds. A package without the
    // containers it needs raises NxArchiveException before anything is read or written. A load
    // that fails leaves what was read in the containers.
    void Serialize(NxArchive& ar) override;

    // 1: the content is m_pInstructions; 0: m_pGraphics. Not archived: the clipboard format
    // tells the reader which.
    int32_t m_bHasInstructions = 1;
    // The strategy's path for content from a chart, the subroutine's path for one from a
    // subroutine.
    NxLumenString m_strSourcePath;
    int32_t m_nBlockKind = actionBlock; // 0 in graphics packages
    int32_t m_nSourceKind = fromChart;
    int32_t m_IdOfSource = -1; // the chart or subroutine the content came from

    std::unique_ptr<NxInstructionObjectList<NxInstruction>> m_pInstructions;
    std::unique_ptr<NxLumenGraphicList<NxLumenGraphic>> m_pGraphics;
    // Both literal lists are built with an empty mask, unsorted. String literals are items of
    // the string literal class (see NxStringLiteralValue).
    std::unique_ptr<NxLumenItemList<NxNumericLiteral>> m_pNumericLiterals;
    std::unique_ptr<NxLumenItemList<NxLumenItem>> m_pStringLiterals;
    // The strategy items the content refers to (configuration 2).
    std::unique_ptr<NxItemListsManager> m_pItemLists;

private:
    // Raises NxArchiveException naming the first container the package lacks for an archive.
    void CheckContainers(NxArchive& ar) const;
};
