// The included instructions: relinking the calls of a chart or subroutine just read, and the
// propagation of a changed subroutine into the open charts.

#include "strategy/NxIncludedInstructions.h"

#include "charts/CChartDoc.h"
#include "charts/NxActionBlock.h"
#include "charts/NxConditionBlock.h"
#include "core/CursorService.h"
#include "core/NxRichTextDocument.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "instructions/NxOperandForms.h"
#include "instructions/NxSubroutineAction.h"
#include "instructions/NxSubroutineInfo.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxFormat.h"
#include "strategy/CStrategyDoc.h"
#include "strategy/NxIncludedInstructionsSupport.h"

namespace {

// String table ids. The last three are used as formats, so the argument order of the NxFormat
// calls below has to match their placeholders: a text, the block id and the call name for the
// reference line, the same plus the file for the defined-in line, and block id, name and file for
// the types line.
constexpr int kCannotPatchReferenceText = 716;
constexpr int kCannotPatchParametersText = 717;
constexpr int kInvalidReferenceMarker = 718;
constexpr int kReferenceLine = 2833;
constexpr int kDefinedInLine = 2834;
constexpr int kInvalidTypesLine = 2835;

// A description shorter than the marker compares unequal, so it counts as unmarked.
bool BeginsWithMarker(const NxLumenString& description, const NxLumenString& marker) {
    return description.compare(0, marker.size(), marker) == 0;
}

// Marks a call at most once: relinking the same broken call again finds the marker already in
// front and leaves the description alone, so markers do not pile up.
void PutMarker(NxInstruction& call, const NxLumenString& marker) {
    const NxLumenString description = call.GetDescription();
    if (!BeginsWithMarker(description, marker))
        call.SetDescription(marker + description);
}

// Undoes PutMarker when a call fits again; a description without the marker in front stays
// untouched.
void RemoveMarker(NxInstruction& call, const NxLumenString& marker) {
    const NxLumenString description = call.GetDescription();
    if (BeginsWithMarker(description, marker))
        call.SetDescription(NxLumenString(description.substr(marker.size())));
}

// Each usage element takes the id of the included entry of its name, -1 without one.
template <class Entries> void RelinkUsageList(NxLumenObjectList<NxLumenObject>& usage, Entries* entries) {
    // Ids change with each load of a file while names persist, so the name is the key. A null
    // entries list sets every element to -1, the same as a name that is not found.
    for (size_t i = 0; i < usage.GetCount(); ++i) {
        NxLumenObject* element = usage.GetAt(i);
        const NxLumenItem* entry = entries ? entries->FindByName(element->GetName()) : nullptr;
        element->SetId(entry ? entry->GetId() : -1);
    }
}

// The walk over a scope's graphics: each graphic a copy, the next found after the current one's
// id so that writing a graphic back cannot end the walk.
// Hands the step a copy of each graphic of the scope that wanted accepts, in the list's order
// (the step updates the database with it). wanted sees the list's own graphics under the lock,
// so the many graphics a step leaves alone are not copied one by one.
template <class Wanted, class Step> void ForEachGraphic(int kind, int scopeId, Wanted wanted, Step step) {
    NxDataDude& database = NxGetAppDatabase()->GetDataDude();
    // Two passes: the ids are gathered under the lock, then each graphic is fetched again by id
    // with this lock released. The step may therefore write to the database without disturbing a
    // list that is being walked.
    std::vector<int> ids;
    {
        const auto lock = database.Lock();
        // The strategy itself has no graphics, so the null list makes the loop below run zero
        // times.
        const NxDataDude::GraphicList* graphics =
            kind == NxScopeStrategy ? nullptr : database.GetScopeGraphics(kind, scopeId);
        for (size_t i = 0; graphics && i < graphics->GetCount(); ++i)
            if (wanted(*graphics->GetAt(i)))
                ids.push_back(graphics->GetAt(i)->GetId());
    }
    for (const int id : ids) {
        NxDataDude::GraphicCopy graphic;
        // A graphic that has gone since the first pass is skipped. The step gets a copy, so its
        // changes are lost unless it stores the graphic itself.
        if (database.FindGraphicById(graphic, id, kind, scopeId) && graphic)
            step(*graphic);
    }
}

// An action or condition block with a subroutine call or an external condition: what relinking
// works on.
bool CallsIncludedInstruction(const NxLumenGraphic& graphic) {
    // Runs on the list's own graphics under the lock, so it only reads. One matching instruction
    // is enough to select the whole block; the step then sorts out the instructions one by one.
    const auto* block = dynamic_cast<const NxInstructionBlock*>(&graphic);
    if (!block ||
        !(dynamic_cast<const NxActionBlock*>(block) || dynamic_cast<const NxConditionBlock*>(block)))
        return false;
    const auto& instructions = block->GetInstructionList();
    for (size_t i = 0; i < instructions.GetCount(); ++i) {
        const NxInstruction* call = instructions.GetAt(i);
        if (dynamic_cast<const NxSubroutineAction*>(call) ||
            dynamic_cast<const NxExternalDefCondition*>(call))
            return true;
    }
    return false;
}

// The report relinking writes into instead of the document's own, while redirected.
bool g_relinkRedirected = false;
// Borrowed, not owned: the report must outlive the redirection. Null while redirected means that
// messages are dropped, not that they go to the document's report.
NxRichTextDocument* g_relinkReport = nullptr;

} // namespace

void NxIncludedInstructions::SetRelinkReport(bool redirect, NxRichTextDocument* report) {
    g_relinkRedirected = redirect;
    // Ending the redirection also clears the pointer, so no reference to the caller's report is
    // kept.
    g_relinkReport = redirect ? report : nullptr;
}

NxLumenString NxIncludedInstructions::InvalidReferenceMarker() {
    return NxStrings::Get(kInvalidReferenceMarker);
}

// Updates the usage lists first, then walks the blocks that hold included calls. Each call is
// looked up by name in the owner's lists and checked against the catalogue definition for operand
// count and types. It ends either with the entry's id and no marker, or with id -1, the marker and
// a result of 1.
int NxIncludedInstructions::RelinkExternalInstructions(int ownerKind, int documentId) {
    const NxWaitCursor wait;
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app)
        return 0;
    SetInstructionContext(ownerKind, documentId);
    // A copy, because s_Context is shared and the next selection made anywhere would replace it
    // during the walk.
    const Context context = s_Context;
    if (NxFlowchartDocument* document = context.document) {
        RelinkUsageList(document->GetUsedActionFiles(), context.actions);
        RelinkUsageList(document->GetUsedConditionFiles(), context.conditions);
        RelinkUsageList(document->GetUsedSubroutines(), context.subroutines);
    }
    NxRichTextDocument* report = g_relinkRedirected ? g_relinkReport
                                 : context.document ? context.document->GetInvalidRefReport()
                                                    : nullptr;
    const NxLumenString marker = InvalidReferenceMarker();
    auto& actions = NxCatalogueActions();
    auto& conditions = NxCatalogueConditions();
    int result = 0;

    ForEachGraphic(ownerKind, documentId, CallsIncludedInstruction, [&](NxLumenGraphic& graphic) {
        auto* block = dynamic_cast<NxInstructionBlock*>(&graphic);
        if (!block || !(dynamic_cast<NxActionBlock*>(block) || dynamic_cast<NxConditionBlock*>(block)))
            return;
        // Set for every included call, fitting or not, since name, file, id and marker may all be
        // rewritten. The block is then stored once, after its last instruction.
        bool changed = false;
        auto& instructions = block->GetInstructionList();
        for (size_t i = 0; i < instructions.GetCount(); ++i) {
            NxInstruction& call = *instructions.GetAt(i);
            auto* externalAction = dynamic_cast<NxExternalDefAction*>(&call);
            auto* externalCondition = dynamic_cast<NxExternalDefCondition*>(&call);
            auto* subroutineCall = dynamic_cast<NxSubroutineAction*>(&call);
            // An external action gets past this test only if it is also an NxSubroutineAction.
            // That is why the lookup below asks for externalAction before it falls back to the
            // subroutine list.
            if (!subroutineCall && !externalCondition)
                continue;
            changed = true;
            const NxLumenString name = call.GetExternalInstructionName();
            NxExternalDefInfo* entry = nullptr;
            NxSubroutineInfo* subroutine = nullptr;
            if (externalAction)
                entry = context.actions ? context.actions->FindByName(name) : nullptr;
            else if (externalCondition)
                entry = context.conditions ? context.conditions->FindByName(name) : nullptr;
            else
                entry = subroutine = context.subroutines ? context.subroutines->FindByName(name) : nullptr;

            // A call without an entry gets a single space as its file, replacing whatever file it
            // named before.
            NxLumenString fileText(" ");
            if (entry) {
                if (subroutineCall)
                    subroutineCall->SetExternalInstructionName(entry->GetName());
                else
                    externalCondition->SetExternalInstructionName(entry->GetName());
                fileText = entry->GetFileName();
            }
            if (externalAction)
                externalAction->SetExternalDefFile(fileText);
            else if (externalCondition)
                externalCondition->SetExternalDefFile(fileText);

            std::string lines;
            bool inError = false;
            const NxLumenString callName = call.GetExternalInstructionName();
            // A misfit further down clears the entry's check flag. Later calls of the same entry
            // then take this branch: they are reported as references that cannot be patched,
            // without comparing operands.
            if (!entry || !entry->GetCheckDefinitions()) {
                lines += NxFormat(NxStrings::Get(kReferenceLine).c_str(),
                                  NxStrings::Get(kCannotPatchReferenceText).c_str(), block->GetId(),
                                  callName.c_str());
                inError = true;
            } else {
                // The catalogue is searched by the entry's id, not by the id stored in the call,
                // which may stem from an earlier load.
                const NxInstructionDefinition* definition =
                    externalCondition
                        ? static_cast<const NxInstructionDefinition*>(conditions.FindById(entry->GetId()))
                        : actions.FindById(entry->GetId());
                const int callCount = externalCondition ? externalCondition->GetNumberOfOperands()
                                                        : subroutineCall->GetNumberOfOperands();
                // -1 means the count is unknown and is not compared. A subroutine's count comes
                // from its entry, so it is known even without a catalogue definition.
                int expected = -1;
                if (subroutine)
                    expected = static_cast<int>(subroutine->GetOperands().GetCount());
                else if (definition)
                    expected = definition->GetOperandCount();
                if (!definition) {
                    lines += NxFormat(NxStrings::Get(kReferenceLine).c_str(),
                                      NxStrings::Get(kCannotPatchReferenceText).c_str(), block->GetId(),
                                      callName.c_str());
                    inError = true;
                }
                // With 3 operands expected and 2 in the call, the call is reported here. If a
                // subroutine's definition is missing as well, the call gets both lines, the one
                // above and this one.
                if (expected != -1 && expected != callCount) {
                    lines += NxFormat(NxStrings::Get(kDefinedInLine).c_str(),
                                      NxStrings::Get(kCannotPatchParametersText).c_str(), block->GetId(),
                                      callName.c_str(), fileText.c_str());
                    entry->SetCheckDefinitions(0);
                    inError = true;
                } else if (expected > 0 && definition) {
                    const auto& descriptions = definition->GetOperands();
                    const auto& operands = call.GetOperandList();
                    // Bounded by both lists, because for a subroutine the matching count was taken
                    // from the entry and not from these descriptions.
                    for (size_t k = 0; k < descriptions.GetCount() && k < operands.GetCount(); ++k) {
                        NxTypeMask accepted = descriptions.GetAt(k)->GetTypeMask();
                        // Definitions from subroutine files describe parameters, so their mask is
                        // first turned into the mask of the arguments a call may pass.
                        if (definition->GetOrigin() == NxInstructionDefinition::FromSubroutineFile)
                            accepted = GetSubroutineArgumentMask(accepted);
                        // One shared type is enough; the masks need not be equal. The first
                        // operand without one ends the check, so a call gets at most one types
                        // line.
                        if (!accepted.Intersects(operands.GetAt(k)->GetTypeMask())) {
                            lines += NxFormat(NxStrings::Get(kInvalidTypesLine).c_str(), block->GetId(),
                                              callName.c_str(), fileText.c_str());
                            entry->SetCheckDefinitions(0);
                            inError = true;
                            break;
                        }
                    }
                }
            }
            if (report && !lines.empty())
                report->AppendString(NxLumenString(lines));
            if (inError) {
                PutMarker(call, marker);
                call.SetIdOfDefinition(-1);
                result = 1;
            } else {
                // The entry cannot be null here, since a missing one has set inError.
                call.SetIdOfDefinition(entry->GetId());
                RemoveMarker(call, marker);
            }
        }
        // The graphic is a copy, so without this the relinked calls would be lost.
        if (changed)
            NxFlowchartDocument::StoreGraphicIn(graphic, ownerKind, documentId);
    });
    return result;
}

// Works on the open charts only and writes no report. Unlike relinking, it takes the id straight
// from the given entry and lets each call judge its own fit.
void NxIncludedInstructions::PropagateSubroutineChange(const NxSubroutineInfo& entry) {
    const NxWaitCursor wait;
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app)
        return;
    const NxLumenString marker = InvalidReferenceMarker();
    for (CChartDoc* chart : NxOpenChartDocs()) {
        // The usage list serves as a quick test: a chart without an element of this name is
        // skipped without walking its graphics.
        NxLumenObject* element = chart->GetUsedSubroutines().FindByName(entry.GetName());
        if (!element)
            continue;
        element->SetId(entry.GetId());
        bool chartChanged = false;
        const auto isAction = [](const NxLumenGraphic& graphic) {
            return dynamic_cast<const NxActionBlock*>(&graphic) != nullptr;
        };
        ForEachGraphic(NxScopeChart, chart->GetId(), isAction, [&](NxLumenGraphic& graphic) {
            auto* block = dynamic_cast<NxActionBlock*>(&graphic);
            if (!block)
                return;
            bool changed = false;
            auto& instructions = block->GetInstructionList();
            for (size_t i = 0; i < instructions.GetCount(); ++i) {
                auto* call = dynamic_cast<NxSubroutineAction*>(instructions.GetAt(i));
                // Case is ignored in the match, and the call then takes over the entry's spelling.
                if (!call || call->GetExternalInstructionName().CompareNoCase(entry.GetName()) != 0)
                    continue;
                // Id and name are set before MatchesDefinition, so that the fit is judged against
                // the new entry and not the old one.
                call->SetIdOfDefinition(entry.GetId());
                call->SetExternalInstructionName(entry.GetName());
                if (call->MatchesDefinition()) {
                    RemoveMarker(*call, marker);
                } else if (call->GetIdOfDefinition() != -1) {
                    // Reached only when the entry has a real id but the call does not fit. For a
                    // removed subroutine the id is already -1, and a call that does not match
                    // keeps its description as it is.
                    call->SetIdOfDefinition(-1);
                    PutMarker(*call, marker);
                }
                changed = true;
            }
            if (!changed)
                return;
            // Only blocks with a matching call get here; the filter above lets every action block
            // through.
            chart->StoreGraphic(graphic, NxFlowchartDocument::editStoreOnly);
            chartChanged = true;
        });
        if (chartChanged) {
            // Set once per chart after the walk, and only if a block was stored, so a chart whose
            // blocks hold no such call keeps its flags.
            chart->SetModifiedFlag(1);
            chart->SetNeedsCompile(1);
        }
    }
}

// ---- The strategy document's part ----

int CStrategyDoc::RelinkExternalInstructions(int ownerKind, int documentId) {
    return NxIncludedInstructions::RelinkExternalInstructions(ownerKind, documentId);
}

void CStrategyDoc::PropagateSubroutineChange(const NxSubroutineInfo& entry) {
    NxIncludedInstructions::PropagateSubroutineChange(entry);
}
