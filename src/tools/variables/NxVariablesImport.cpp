/*
 * Takes each line through ReadVariableLine, looks its name up in the strategy scope and then adds
 * the item, matches it with the stored one or refuses it. One Importer carries the report, the
 * counts and the document pointers through a run. In both Add and Match the item must have its id
 * before its groups are numbered, and the groups are merged last, once their numbers are final.
 * ImportVariables wraps this run with the file reading, the document flags and the summary.
 */
#include "tools/variables/NxVariablesImport.h"

#include "core/NxRichTextDocument.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "database/NxStrategyDocumentSeam.h"
#include "items/NxPublicAccessDocumentSeam.h"
#include "items/NxPublicAccessNumbering.h"
#include "items/NxPublicAccessRepresentationList.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxTextFileReader.h"
#include "tools/variables/NxVariableLine.h"

#include <algorithm>

namespace {

using Representations = std::vector<std::unique_ptr<NxPublicAccessRepresentation>>;

// Without a strategy document the heading ends after the fixed words.
NxLumenString HeaderTitle(const NxStrategyDocumentSeam* strategy) {
    return "Variables Imported to Strategy " + (strategy ? strategy->GetTitle() : std::string());
}

class Importer {
public:
    // Members are initialised in the order they are declared, so m_app must stay ahead of
    // m_strategy, and m_strategy ahead of m_publicAccess. A dynamic_cast of null gives null, so
    // without a database both document pointers are null.
    explicit Importer(NxImportReport& report)
        : m_app(NxGetAppDatabase()), m_strategy(m_app ? m_app->GetStrategyDoc() : nullptr),
          m_publicAccess(dynamic_cast<NxPublicAccessDocumentSeam*>(m_strategy)), m_report(report) {}

    void Report(const NxLumenString& text) { m_report.Append(text, HeaderTitle(m_strategy)); }
    void ImportLine(std::string_view line);
    // Every line of the text (line ends "\n"), empty lines passed over.
    void ImportLines(std::string_view text);

    // Lines that match without a change, or are refused, raise neither count.
    NxVariablesImportCounts m_counts;

private:
    void Match(NxVariableLine& read, const NxLumenVariable& old);
    void Add(NxVariableLine& read);
    // Gives every unnumbered group a number above all numbers the item has used: its counter,
    // its representations in the strategy and the numbers the line gives.
    void NumberGroups(NxLumenVariable& item, Representations& groups) const;
    NxPublicAccessRepresentationList* List(bool make);
    // Hands the groups to the owner: a group replaces the owner's representation of the same
    // number and kind, or joins the strategy's list. True when the list changed.
    bool MergeGroups(Representations& groups, int ownerId);

    NxAppDatabase* m_app;
    NxStrategyDocumentSeam* m_strategy;
    // Null when there is no strategy document or it does not offer this interface; List then gives
    // null and MergeGroups changes nothing.
    NxPublicAccessDocumentSeam* m_publicAccess;
    NxImportReport& m_report;
};

// Creates the missing list only when make is set; the result can still be null, so callers must
// test it.
NxPublicAccessRepresentationList* Importer::List(bool make) {
    if (!m_publicAccess)
        return nullptr;
    if (!m_publicAccess->GetPublicAccessList() && make)
        m_publicAccess->SetPublicAccessList(std::make_unique<NxPublicAccessRepresentationList>());
    return m_publicAccess->GetPublicAccessList();
}

void Importer::NumberGroups(NxLumenVariable& item, Representations& groups) const {
    // Without groups the item keeps its counter, so Match sees no difference there.
    if (groups.empty())
        return;
    // With a counter of 3, a stored group numbered 5 and a line group numbered 4, last ends at 5.
    uint32_t last = item.GetLastRepresentationNumber();
    const auto raise = [&last](const NxPublicAccessRepresentation& entry) {
        if (entry.IsNumbered())
            last = std::max(last, static_cast<uint32_t>(entry.m_nRepresentationNumber));
        return 1;
    };
    if (const NxPublicAccessRepresentationList* list =
            m_publicAccess ? m_publicAccess->GetPublicAccessList() : nullptr)
        list->VisitOwnedBy(item.GetId(), item.GetTypeMask(), raise);
    for (const auto& group : groups)
        raise(*group);
    // The raised counter has to be in the item before the loop below, because
    // NumberNewRepresentation is given the item and not last.
    item.SetLastRepresentationNumber(last);
    for (auto& group : groups)
        if (!group->IsNumbered())
            NumberNewRepresentation(*group, item);
}

// Groups that join the list are moved out and leave null pointers behind, so the caller must not
// read the groups afterwards.
bool Importer::MergeGroups(Representations& groups, int ownerId) {
    // A line without groups never causes a list to be created.
    NxPublicAccessRepresentationList* list = groups.empty() ? nullptr : List(true);
    if (!list)
        return false;
    bool changed = false;
    for (auto& group : groups) {
        group->m_IdOfOwner = ownerId;
        NxPublicAccessRepresentation* same = nullptr;
        // The search runs again for each group, so a second group with the same number finds the
        // first one already in the list and is merged into it.
        for (size_t i = 0; i < list->GetCount() && !same; ++i) {
            NxPublicAccessRepresentation* entry = list->GetAt(i);
            if (entry->m_nRepresentationNumber == group->m_nRepresentationNumber &&
                entry->m_IdOfOwner == ownerId &&
                entry->m_OwnerTypeMask.GetWord(3) == group->m_OwnerTypeMask.GetWord(3))
                same = entry;
        }
        if (!same) {
            list->AddTail(std::move(group));
            changed = true;
        } else if (same->IsNotEqual(*group)) {
            // Overwrites the entry in place, so it keeps its position in the list.
            same->CopyFrom(*group);
            changed = true;
        }
    }
    return changed;
}

void Importer::Match(NxVariableLine& read, const NxLumenVariable& old) {
    NxLumenVariable& item = *read.item;
    // What the stored item has beyond the line: its id, tree node, security and references.
    item.SetId(old.GetId());
    item.SetTreeItem(old.GetTreeItem());
    item.SetSecurity(old.GetSecurity());
    item.CopyReferencesFrom(old);
    // Must come before NumberGroups, which counts on from this value. Without it, numbers whose
    // groups are no longer in the list could be given out again.
    item.SetLastRepresentationNumber(old.GetLastRepresentationNumber());
    NumberGroups(item, read.representations);

    bool modified = false;
    // The description counts too: a file that only changes descriptions changes them.
    if (!item.IsEqualTo(old) || item.GetDescription() != old.GetDescription() ||
        item.GetLastRepresentationNumber() != old.GetLastRepresentationNumber())
        modified = m_app->GetDataDude().UpdateItem(item, m_strategy, /*treeFlag=*/1, NxScopeStrategy, -1,
                                                   /*scriptFlag=*/0, /*forceFlag=*/0) != 0;

    // Runs even when the item itself is equal, since a line may differ from the strategy in its
    // groups alone.
    if (MergeGroups(read.representations, old.GetId()))
        modified = true;
    // A line counts once, whether the item, its groups or both changed.
    if (modified)
        ++m_counts.modified;
    Report(NxFormat(modified ? "%s: Modified" : "%s: Matched", item.GetNameRef().c_str()));
}

void Importer::Add(NxVariableLine& read) {
    NxLumenVariable& item = *read.item;
    NxDataDude& database = m_app->GetDataDude();
    const NxLumenString refused =
        NxFormat("%s could not be added to the strategy", item.GetNameRef().c_str());
    // Either a false return or an id still at -1 is treated as a refusal.
    int id = -1;
    if (!database.AllocateItemId(id, item.GetTypeMask(), NxScopeStrategy, -1) || id == -1) {
        Report(refused);
        return;
    }
    item.SetId(id);
    // Needs the id set above, because stored groups are looked up by their owner's id.
    NumberGroups(item, read.representations);
    if (!database.AddItem(item, m_strategy, /*treeFlag=*/1, NxScopeStrategy, -1, /*scriptFlag=*/0)) {
        Report(refused);
        return;
    }
    // The representations follow their item only once it is stored.
    MergeGroups(read.representations, id);
    ++m_counts.added;
    Report(NxFormat("%s: Added", item.GetNameRef().c_str()));
}

void Importer::ImportLine(std::string_view line) {
    if (!m_app)
        return;
    NxVariableLine read =
        ReadVariableLine(line, m_app->GetDataDude(), [this](const NxLumenString& text) { Report(text); });
    // The reader has already reported why it rejected the line.
    if (!read.item)
        return;
    std::unique_ptr<NxLumenItem> found;
    // The search covers every kind, so a name held by a different kind of item is caught below
    // instead of being added a second time.
    m_app->GetDataDude().FindItemByNameAnyKind(found, read.item->GetNameRef(), NxScopeStrategy, -1);
    if (!found) {
        Add(read);
        return;
    }
    // Points into found, which must therefore live until Match has returned.
    const auto* old = dynamic_cast<const NxLumenVariable*>(found.get());
    if (!old || old->GetTypeMask() != read.item->GetTypeMask()) {
        // Never written into: the name belongs to another kind of item.
        Report(NxFormat("The variable name belongs to an item of another type - %s, %s",
                        read.item->GetNameRef().c_str(), std::string(line).c_str()));
        return;
    }
    Match(read, *old);
}

void Importer::ImportLines(std::string_view text) {
    while (!text.empty()) {
        // The last line needs no line end: with npos the substr takes all that is left and the
        // loop then stops. "A\n\nB" gives "A", an empty piece that is passed over, and "B".
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty())
            ImportLine(line);
    }
}

} // namespace

NxVariablesImportCounts ImportVariablesText(std::string_view text, NxImportReport& report) {
    Importer importer(report);
    importer.ImportLines(text);
    return importer.m_counts;
}

NxVariablesImportCounts ImportVariables(const QString& path, NxImportReport& report) {
    Importer importer(report);
    NxTextFileReader file;
    if (file.Open(path))
        importer.ImportLines(file.GetContent());
    else
        importer.Report(NxFormat("The file could not be read - %s",
                                 NxCodePage::FromQStringLossy(file.GetErrorText()).c_str()));
    const NxVariablesImportCounts counts = importer.m_counts;

    NxAppDatabase* app = NxGetAppDatabase();
    NxStrategyDocumentSeam* strategy = app ? app->GetStrategyDoc() : nullptr;
    // A run that changed nothing leaves the document's flags as they were.
    if ((counts.added > 0 || counts.modified > 0) && strategy) {
        strategy->SetModifiedFlag(1);
        strategy->SetNeedsCompile(1);
    }
    // Also written after an unreadable file, with both counts 0.
    importer.Report(NxFormat("\nNumber Added: %d\nNumber Modified: %d", counts.added, counts.modified));
    if (NxRichTextDocument* document = report.GetDocument()) {
        // The summary was appended last, so the caret goes back to the start before the report is
        // shown.
        document->SetCaretPosition(0);
        document->ShowFrame();
    }
    return counts;
}
