#pragma once
// What the strategy database asks of an open chart or subroutine document. The flowchart
// document (charts) implements it; the database never names the document classes themselves.

#include "core/NxFileName.h"
#include "core/NxLumenString.h"
#include "core/NxTypeMask.h"
#include "platform/gdi/NxGdiTypes.h"

class NxLumenItem;

class NxFlowchartDocumentSeam {
public:
    virtual ~NxFlowchartDocumentSeam() = default;

    // The path of the document's file.
    virtual const NxFileName& GetPathName() const = 0;
    // The id of the chart chosen for debugging in a subroutine's window; -1 when none.
    virtual int GetDebugChartId() const { return -1; }
    // Creates the first block of a new flowchart: an action block (kind 0) with the document's
    // defaults at the position, the next graphic id and the name ("Block <id>" when empty),
    // added to the document's scope; answers 1.
    virtual int CreateBlock(const NxLumenString& name, int kind, NxPoint position) = 0;
    // When the document has a view, centres its first view on the block with id 0.
    virtual void CenterFirstViewOnFirstBlock() = 0;
    // Every instruction block gives the operands that refer to the item the new kind, and
    // every graphic of the scope is written back; 1 when any block changed.
    virtual int RetypeItemReferences(const NxLumenItem& item, NxTypeMask newMask) = 0;
    virtual void SetNeedsCompile(int needsCompile) = 0;
    virtual void SetModifiedFlag(int modified) = 0;
    // Saves the document to the path; nonzero on success.
    virtual int OnSaveDocument(const NxFileName& path) = 0;
    // Closes the document, which may delete it: nothing may touch it afterwards.
    virtual void OnCloseDocument() = 0;
};
