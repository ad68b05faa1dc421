/*
 * Writes I/O units as tag records. WriteTagFile handles opening, failure and closing, and each
 * export hands it a function that fills the open file and answers 1 or 0. One export walks the
 * strategy's units, the other looks a single unit up by name.
 */
#include "tools/tags/NxTagDatabaseExport.h"

#include "core/NxFileName.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "io/NxIoUnit.h"
#include "io/NxIoUnitKinds.h"
#include "platform/text/NxTextFileWriter.h"
#include "tools/tags/NxTagDatabaseFile.h"
#include "tools/tags/NxTagDatabaseWriter.h"

#include <functional>
#include <memory>

namespace {

// Opens the ".vtg" file of the path, has write fill it and makes it visible only when write
// answered 1 and every byte reached the disk; 0 otherwise (the old file stays).
int WriteTagFile(const NxLumenString& path, const std::function<int(NxTextFileWriter&, NxDataDude&)>& write) {
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app)
        return 0;
    NxFileName target(path);
    target.RenameExtension(NxTagFile::kExtension);
    NxTextFileWriter file;
    if (!file.Open(target.ToNativePath()))
        return 0;
    // Returning here skips Close, the step that puts the new file in place of the old one.
    if (!write(file, app->GetDataDude()) || file.HasError())
        return 0;
    return file.Close() ? 1 : 0;
}

// Takes the item over. A null item or one of another kind gives null, and the item is destroyed
// with the parameter; ownership is released only after the type test has passed.
std::unique_ptr<NxIoUnit> AsUnit(std::unique_ptr<NxLumenItem> item) {
    if (!dynamic_cast<NxIoUnit*>(item.get()))
        return nullptr;
    return std::unique_ptr<NxIoUnit>(static_cast<NxIoUnit*>(item.release()));
}

} // namespace

int ExportTagDatabase(const NxLumenString& path) {
    return WriteTagFile(path, [](NxTextFileWriter& file, NxDataDude& database) {
        const NxTypeMask units = NxIoUnitKinds::AllUnits();
        // Answering 1 without writing leaves an empty file, which counts as success.
        if (!database.HasItemsOfKind(units, NxScopeStrategy, -1, /*scopeOnly=*/1))
            return 1;
        int count = 0;
        database.CountItems(count, units, NxScopeStrategy, -1, /*typeTest=*/0, /*scopeOnly=*/1);
        std::unique_ptr<NxLumenItem> item;
        database.GetFirstItem(item, units, NxScopeStrategy, -1, /*typeTest=*/0);
        int result = 1;
        // The walk ends at the count taken beforehand or when no item follows, whichever comes
        // first.
        for (int i = 0; i < count && item; ++i) {
            // Read before GetItemAfter replaces the item.
            const int id = item->GetId();
            if (const auto* unit = dynamic_cast<const NxIoUnit*>(item.get()))
                result = WriteIoUnitTags(file, *unit);
            database.GetItemAfter(item, id, units, NxScopeStrategy, -1, /*typeTest=*/0);
        }
        return result;
    });
}

int ExportUnitTagDatabase(const NxLumenString& unitName, const NxLumenString& path) {
    return WriteTagFile(path, [&unitName](NxTextFileWriter& file, NxDataDude& database) {
        const NxTypeMask units = NxIoUnitKinds::AllUnits();
        if (!database.HasItemsOfKind(units, NxScopeStrategy, -1, /*scopeOnly=*/1))
            return 1;
        std::unique_ptr<NxLumenItem> item;
        // The lookup accepts any kind of item, so AsUnit has to turn away one that merely shares
        // the name.
        database.FindItemByNameAnyKind(item, unitName, NxScopeStrategy, -1);
        const std::unique_ptr<NxIoUnit> unit = AsUnit(std::move(item));
        return unit ? WriteIoUnitTags(file, *unit) : 0;
    });
}
