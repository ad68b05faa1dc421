#pragma once
// The included instructions: subroutine files (.isb) and instruction extension files (.xid)
// whose actions and conditions join the command catalogue while a strategy or a subroutine
// includes them, the lists of them an owner keeps, and the usage lists of the charts and
// subroutines that call them.
//
// Every operation first selects its lists through the instruction context: from an owner kind
// (0 strategy, 1 chart, 2 subroutine) and a document id it picks the owner's included lists
// (subroutines, external actions, external conditions) and the usage lists of the chart or
// subroutine document (none for the strategy itself). The context is process-wide state of the
// main thread that lives until the next selection.
//
// Catalogue ids of the definitions loaded here come from the application's external id
// counter (NxAppDatabase::TakeNextExternalId), so they are never reused while the program runs.

#include "core/NxFileName.h"
#include "core/NxLumenItemList.h"
#include "core/NxLumenObjectList.h"

#include <cstdint>

class CStrategyDoc;
class NxExternalDefInfo;
class NxFlowchartDocument;
class NxInstruction;
class NxRichTextDocument;
class NxSubroutineInfo;

class NxIncludedInstructions {
public:
    using SubroutineList = NxLumenItemList<NxSubroutineInfo>;
    using ExternalDefList = NxLumenItemList<NxExternalDefInfo>;
    using UsageList = NxLumenObjectList<NxLumenObject>;

    // Owner kinds.
    enum OwnerKind { ownerStrategy = 0, ownerChart = 1, ownerSubroutine = 2 };
    // File kinds.
    enum FileKind { extensionFile = 1, subroutineFile = 2 };
    // Images of the usage nodes in the strategy tree.
    static constexpr int kSubroutineImage = 3;
    static constexpr int kConditionImage = 23;
    static constexpr int kActionImage = 24;

    // The lists the last SetInstructionContext selected (each null when the owner has none).
    struct Context {
        int ownerKind = ownerStrategy;
        int documentId = -1;
        SubroutineList* subroutines = nullptr;
        ExternalDefList* actions = nullptr;
        ExternalDefList* conditions = nullptr;
        // The chart or subroutine document whose usage lists are selected; null for none.
        NxFlowchartDocument* document = nullptr;
    };

    static void SetInstructionContext(int ownerKind, int documentId);
    static const Context& GetInstructionContext();

    // ---- Loading ----

    // Loads the .xid or .isb file into the catalogue for the owner: every instruction is
    // checked for clashes, gets a catalogue id and an entry in the owner's included lists.
    // 1 when loaded; 0 after a failure it has reported, with every definition and entry the
    // load added taken away again. The caller adds the path to its included-file list.
    static int LoadInstructionFile(int ownerKind, int documentId, const NxFileName& path);
    // True when the file is already included by another owner.
    static bool IsInstructionFileIncluded(int documentId, const NxFileName& path);
    // True when an instruction of that name is included by another owner (file kind 1
    // extension file, 2 subroutine file).
    static bool IsInstructionNameIncluded(int documentId, const NxLumenString& name, bool isAction,
                                          int fileKind);

    // ---- Usage lists ----

    // One call of a subroutine or external instruction by the open chart (owner kind 1) or
    // subroutine (2): the usage element (made with its tree node when missing) counts it; with
    // addReference the document's reference on the included entry counts too. 1 for a call of
    // one of the three calling classes, else 0.
    static int AddInstructionReference(int ownerKind, int documentId, const NxInstruction& instruction,
                                       int addReference);
    static void RemoveInstructionReference(int ownerKind, int documentId, const NxInstruction& instruction);
    // Takes the instructions of the file out of the owner's lists and, unless another owner
    // includes them, out of the catalogue. Refused (message, 0) while one of them is in use,
    // unless forced. 1 when removed.
    static int RemoveInstructionFile(int ownerKind, int documentId, const NxFileName& path, int force);
    // The definitions of the closing strategy (document id -1) or subroutine leave the
    // catalogue unless another owner includes an instruction of the same name; the entries stay.
    static void UnloadIncludedDefinitions(int documentId);

    // ---- Relinking and propagation ----

    // Re-attaches every call of the chart (1) or subroutine (2) to the current definition by
    // name; calls that no longer fit are reported into the document's invalid-reference report
    // and marked. 1 when a call was marked invalid.
    static int RelinkExternalInstructions(int ownerKind, int documentId);
    // While redirected, relinking writes what it reports into the given report (none when null)
    // instead of the document's own: the chart import collects it in its report.
    static void SetRelinkReport(bool redirect, NxRichTextDocument* report);
    // The calls of the subroutine in the open charts take the entry's id and name (id -1: a
    // removed subroutine); the marker follows whether the call fits.
    static void PropagateSubroutineChange(const NxSubroutineInfo& entry);
    // The text put in front of the description of an invalid call.
    static NxLumenString InvalidReferenceMarker();

    // ---- Resolving and reloading ----

    // Brings the strategy's included subroutines in line with the files on disk; 1 normally, 0
    // when a file could not be read or a subroutine in use changed (the strategy is then saved).
    static int ResolveSubroutineFiles(int reload);
    // At the open of the strategy (0, -1) or a subroutine (2, id): recounts, reloads every
    // extension file the entries name and reports the used instructions not found. 0 when a
    // chart header could not be read; else the resolver's result (strategy) or 1.
    static int ReloadInstructionFiles(int ownerKind, int documentId);

private:
    static Context s_Context;
};
