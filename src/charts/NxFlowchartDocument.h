#pragma once
// The document base shared by chart and subroutine documents: the flowchart id (a chart's id,
// 0 or more; a subroutine's id, below -1), the document's file and the operations that the
// strategy database asks of an open flowchart. The defaults stand for a document without
// blocks, views or file; the chart and subroutine documents override them.

#include "core/NxFileName.h"
#include "core/NxLumenString.h"
#include "core/NxTypeMask.h"
#include "database/NxFlowchartDocumentSeam.h"
#include "platform/archive/NxArchiveDocument.h"

#include <cstdint>

class NxFlowchartDocument : public NxArchiveDocument, public NxFlowchartDocumentSeam {
public:
    explicit NxFlowchartDocument(int id) : m_Id(id) {}
    NxFlowchartDocument(const NxFlowchartDocument&) = delete;
    NxFlowchartDocument& operator=(const NxFlowchartDocument&) = delete;
    ~NxFlowchartDocument() override;

    int GetId() const { return m_Id; }
    int GetFlowchartId() const override { return m_Id; }
    // The path of the document's file.
    const NxFileName& GetPathName() const override { return m_strPathName; }
    void SetPathName(NxFileName path) { m_strPathName = std::move(path); }

    // Creates a block of type 0 (action), 1 (condition) or 2 (continue) with the document's
    // defaults at (x, y), gives it the next graphic id and the name and adds it to the
    // document's scope; 1 when a block was made, 0 for any other type.
    int AddBlock(const NxLumenString& name, int blockType, int x, int y) override;
    // When the document has a view, centres its first view on the block with id 0.
    void CenterFirstViewOnFirstBlock() override;
    // Every instruction block gives the operands that refer to the item the new kind, and
    // every graphic of the scope is written back; 1 when any block changed.
    int RetypeItemReferences(const NxLumenItem& item, NxTypeMask newMask) override;
    void SetNeedsCompile(int needsCompile) override;
    void SetModifiedFlag(int modified) override;
    // Saves the document to the path; nonzero on success.
    int OnSaveDocument(const NxFileName& path) override;
    // Closes the document, which may delete it: nothing may touch it afterwards.
    void OnCloseDocument() override;

protected:
    int32_t m_Id;
    NxFileName m_strPathName;
};
