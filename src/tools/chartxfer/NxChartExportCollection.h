#pragma once
// What a chart export collects into its transfer lists: every strategy item the chart's
// instructions and scripts name, and what those items need in turn, each item once (by id).
//
// The rule of an item, by the first kind of its mask that applies:
//   pointer variable            its initial target
//   digital or analog point     its I/O unit
//   serial channel              its I/O unit
//   32/64-bit integer variable, 32/64-bit integer, float or string table (kPublicAccessKinds)
//                               no item; its own public-access representations (owner id and
//                               mask equal) go into the export's representation list, once
//   PID loop                    its I/O unit and the analog points of its input, setpoint and output
//   event/reaction group        its I/O unit
//   event/reaction              its I/O unit and the items its event and reaction name
// The items an item needs are looked up in the strategy scope; one that is gone is passed over.

#include "core/NxLumenItem.h"
#include "core/NxLumenString.h"

#include <memory>

class NxInstructionBlock;
class NxItemListsManager;
class NxPublicAccessRepresentationList;
class NxScriptBlock;

class NxChartExportCollection {
public:
    // The "Set Communication Handle Value" command of the action catalogue: a string literal
    // operand that names a handle ("@Handle5:...") brings that handle too.
    static constexpr int kSetCommunicationHandleValue = 40;

    // Collects into the lists and the representation list, which stay the caller's. The
    // strategy's representations are read from the open strategy document.
    NxChartExportCollection(NxItemListsManager& lists, NxPublicAccessRepresentationList& representations);

    // Takes a copy of an item into the list of its kind and collects what it needs: 1 when
    // taken (item is then null: the lists own it), 0 when the list already holds an item with
    // its id or no list takes its kind (item is left to the caller).
    int CollectReferencedItems(std::unique_ptr<NxLumenItem>& item);

    // Every graphic of the chart in the strategy database, by id: action and condition blocks
    // bring the items of their operands, script blocks the items their text names.
    void CollectChartItems(int chartId);
    // The item of every operand of every instruction (global operands in the strategy scope,
    // the others in the chart's); the first string-literal operand of a Set Communication
    // Handle Value instruction also brings the handle it names.
    void CollectBlockItems(const NxInstructionBlock& block, int chartId);
    // The items the script names, and the handles named by the literal argument of its
    // SetCommunicationHandleValue calls, each looked up in any list of the strategy scope.
    void CollectScriptItems(const NxScriptBlock& block);

private:
    void CollectByName(const NxLumenString& name);
    void CollectRepresentations(const NxLumenItem& item);

    NxItemListsManager& m_lists;
    NxPublicAccessRepresentationList& m_representations;
};
