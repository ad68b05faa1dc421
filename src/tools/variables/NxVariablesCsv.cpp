/*
 * Visits the strategy scope once per kind mask, in the order of the table below, and turns each
 * variable found into one line of text. Names of items that cannot be written are collected during
 * the same pass. The file step formats the whole text before it opens the file.
 */
#include "tools/variables/NxVariablesCsv.h"

#include "core/NxTypeMaskWords.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "items/NxLumenVariable.h"
#include "platform/text/NxTextFileWriter.h"

using namespace NxTypeMaskWords;

namespace {

constexpr uint32_t kCategories[] = {kNumericVariables, kStringVariable, kCommunicationHandle, kNumericTables,
                                    kStringTable,      kPointer,        kPointerTable};

} // namespace

// Without a database the text is empty and skipped stays as it was.
std::string FormatVariablesExport(std::vector<NxLumenString>* skipped) {
    std::string text;
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app)
        return text;
    for (uint32_t category : kCategories) {
        app->GetDataDude().VisitItems(
            NxTypeMask(0, 0, 0, category, 0), NxScopeStrategy, -1, [&](NxLumenItem& item) {
                const auto* variable = dynamic_cast<const NxLumenVariable*>(&item);
                // An item that is no variable is passed over and not named in skipped.
                if (!variable)
                    return true;
                const NxLumenString description = variable->GetDescription();
                if (description.find('"') != std::string::npos) {
                    // skipped may be null; the item is left out all the same.
                    if (skipped)
                        skipped->push_back(variable->GetName());
                    return true;
                }
                NxLumenString fields;
                variable->FormatExportFields(fields);
                text += variable->GetTypeMask().GetTypeKeyword() + ", " + variable->GetName() + ", \"" +
                        description + "\", " + fields + "\n";
                return true;
            });
    }
    return text;
}

NxVariablesExport ExportVariables(const QString& path) {
    NxVariablesExport result;
    const std::string text = FormatVariablesExport(&result.skipped);
    NxTextFileWriter file;
    // The chain stops at the first step that fails, and a failed Close also counts as not written.
    result.written = file.Open(path) && file.Write(text) && file.Close();
    if (!result.written)
        result.errorText = file.GetErrorText();
    return result;
}
