// Cut, copy and paste of whole instructions between the action or condition blocks of one
// strategy (or one subroutine).

#include "application/NxLumenApp.h"
#include "charts/CChartDoc.h"
#include "charts/CSubroutineDoc.h"
#include "charts/NxInstructionBlock.h"
#include "core/MessageService.h"
#include "instructions/NxClipboardPackage.h"
#include "platform/text/NxNoCase.h"
#include "strategy/CStrategyDoc.h"
#include "ui/blocks/NxDlgDetails.h"
#include "ui/blocks/NxInstructionClipboard.h"
#include "ui/blocks/NxInstructionLB.h"
#include "ui/blocks/NxInstructionLines.h"
#include "ui/blocks/NxInstructionListModel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

constexpr int kOtherSourceString = 378;
constexpr int kOtherOwnerKindString = 379;
constexpr int kOtherBlockKindString = 380;
constexpr int kNoPackageString = 61731;

// The path a package names its source by: the subroutine's file for a subroutine's block, else
// the strategy's.
NxLumenString SourcePath(int ownerKind, int ownerId) {
    NxLumenApp* app = NxGetApp();
    if (!app)
        return {};
    if (ownerKind == NxInstructionBlock::ownerSubroutine) {
        const CSubroutineDoc* subroutine = app->FindSubroutineDoc(ownerId);
        return subroutine ? NxLumenString(subroutine->GetPathName()) : NxLumenString();
    }
    const CStrategyDoc* strategy = app->GetStrategyDoc();
    return strategy ? NxLumenString(strategy->GetPathName()) : NxLumenString();
}

} // namespace

void NxDlgDetails::CopySelected() {
    const std::vector<int> rows = GetSelectedInstructions();
    std::unique_ptr<NxInstructionBlock> block = FetchBlock();
    if (rows.empty() || !block || IsDebugUse())
        return;
    std::unique_ptr<NxCopyPasteInformation> package =
        NxClipboardPackage::MakePackage(NxClipboardPackage::Content::Instructions);
    std::vector<const NxInstruction*> copied;
    const auto& instructions = block->GetInstructionList();
    for (int row : rows) {
        if (static_cast<size_t>(row) >= instructions.GetCount())
            continue;
        const NxInstruction& instruction = *instructions.GetAt(static_cast<size_t>(row));
        package->m_pInstructions->AddTail(instruction.Clone());
        instruction.AddToCopyPackage(*package, m_nOwnerKind, m_nOwnerId);
        instruction.CollectReferencedItems(*package->m_pItemLists, m_nOwnerKind, m_nOwnerId);
        copied.push_back(&instruction);
    }
    package->m_strSourcePath = SourcePath(m_nOwnerKind, m_nOwnerId);
    package->m_nBlockKind = m_nBlockKind;
    package->m_nSourceKind = m_nOwnerKind;
    package->m_IdOfSource = m_nOwnerId;
    const std::string text =
        NxInstructionLines::InstructionsText(copied, m_nBlockKind, m_nOwnerKind, m_nOwnerId);
    QGuiApplication::clipboard()->setMimeData(
        NxInstructionClipboard::MakeMimeData(NxClipboardPackage::WritePackage(*package), text).release());
}

void NxDlgDetails::CutSelected() {
    if (IsDebugUse())
        return;
    CopySelected();
    DeleteSelected(/*confirm=*/false);
}

void NxDlgDetails::PasteInstructions() {
    std::unique_ptr<NxInstructionBlock> block = FetchBlock();
    NxLumenApp* app = NxGetApp();
    if (!block || !app || IsDebugUse() || !NxInstructionClipboard::HoldsInstructions())
        return;
    // The whole package is read before anything changes.
    std::unique_ptr<NxCopyPasteInformation> package = NxClipboardPackage::ReadPackage(
        NxInstructionClipboard::ClipboardPackage(), NxClipboardPackage::Content::Instructions);
    if (!package) {
        NxMessageBox(kNoPackageString, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (!NxEqualsNoCase(package->m_strSourcePath, SourcePath(m_nOwnerKind, m_nOwnerId))) {
        NxMessageBox(kOtherSourceString, MB_OK);
        return;
    }
    if (package->m_nSourceKind != m_nOwnerKind) {
        NxMessageBox(kOtherOwnerKindString, MB_OK);
        return;
    }
    if (package->m_nBlockKind != m_nBlockKind) {
        NxMessageBox(kOtherBlockKindString, MB_OK);
        return;
    }
    const int line = CaretLine();
    m_pList->selectionModel()->clearSelection();
    auto& instructions = block->GetInstructionList();
    // The pasted instructions go in front of the caret line (after the last one on the blank
    // line), in their copied order.
    const size_t at = m_pModel->IsBlankLine(line)
                          ? instructions.GetCount()
                          : std::min(static_cast<size_t>(line), instructions.GetCount());
    auto& pasted = *package->m_pInstructions;
    for (size_t i = pasted.GetCount(); i-- > 0;) {
        std::unique_ptr<NxInstruction> instruction = pasted.GetAt(i)->Clone();
        instruction->PasteFromCopyPackage(m_nOwnerKind, m_nOwnerId, *package);
        instruction->UpdateReferenceCounts(m_nOwnerKind, m_nOwnerId, /*add=*/1);
        if (instruction->GetIdOfDefinition() < 0)
            app->AddInstructionReference(m_nOwnerKind, m_nOwnerId, *instruction, 1);
        instructions.InsertAt(at, std::move(instruction));
        InsertInstructionLine(static_cast<int>(at), *block);
    }
    SelectLine(static_cast<int>(at));
    m_nCurrentLine = static_cast<int>(at);
    UpdateButtons();
    WriteBack(*block);
    MarkChanged();
    UpdateLineKinds(*block);
}
