// The definition steps of the application's start-up: the check of the tag-database library,
// the I/O unit type columns and the loading of every definition file.

#include "application/NxLumenApp.h"

#include "core/MessageService.h"
#include "core/NxFileName.h"
#include "database/TagVault.h"
#include "definitions/NxDefinitionLists.h"
#include "definitions/NxEventReactionDefinitionFiles.h"
#include "definitions/VerifyCheckWord.h"
#include "platform/strings/NxStrings.h"
#include "platform/system/NxProgramFolders.h"
#include "platform/text/NxAscii.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxTextFileReader.h"

#include <QDir>
#include <QFileInfo>

#include <functional>
#include <string>

namespace {

constexpr const char* kUnitTypeFile = "boards.zel.def";
// The version text of the library holds at most this many characters.
constexpr size_t kMaxVersionTextLength = 9;
// Longest column name of the unit type file's header; a longer word is not a column name.
constexpr int kMaxColumnNameLength = 79;

// Failure messages of the load steps (string table ids).
constexpr int kUnitInterfaceFailure = 2067;
constexpr int kTrelmModuleFailure = 2159;

// Texts of our own for the files whose failure the string table has no text for.
constexpr const char* kSerialModuleFailure = "Fatal Error: Unable to load serial module definitions.";
constexpr const char* kEventFailure = "Fatal Error: Unable to load event definitions.";
constexpr const char* kReactionFailure = "Fatal Error: Unable to load reaction definitions.";

// One step of the load: the file (or file pattern) in the definition folder, its reader, the
// message when it cannot be loaded, and whether it carries a check word.
struct LoadStep {
    const char* file;
    std::function<int(const QString&)> read;
    std::string failure;
    bool checked;
};

std::string StringText(int id) {
    return NxStrings::Get(id);
}

// The native path of a file (or pattern) of the definition folder; the names are ASCII and may
// name a subfolder with either separator.
QString InFolder(const QString& folder, const char* name) {
    QString path = QDir::fromNativeSeparators(folder);
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    path += NxAscii::ToQString(name).replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::toNativeSeparators(path);
}

} // namespace

QString NxLumenApp::GetDefinitionFolder() const {
    return GetProgramFolder() + QStringLiteral("def/");
}

int NxLumenApp::LoadStartupDefinitions(const QString& folder) {
    if (!CheckTagDatabaseVersion())
        return 0;
    if (!ReadUnitTypeColumns(folder)) {
        NxMessageBox(kUnitInterfaceFailure, MB_OK);
        return 0;
    }
    return LoadDefinitionFiles(folder);
}

int NxLumenApp::CheckTagDatabaseVersion() {
    NxLumenString found = TagVault::GetVersionText();
    if (found.size() > kMaxVersionTextLength)
        found.resize(kMaxVersionTextLength);
    if (found == TagVault::BuiltForVersion)
        return 1;
    NxMessageBox(NxFormat(StringText(3111).c_str(), found.c_str(), TagVault::BuiltForVersion),
                 MB_OK | MB_ICONSTOP);
    return 0;
}

int NxLumenApp::ReadUnitTypeColumns(const QString& folder) {
    NxTextFileReader file;
    if (!file.Open(InFolder(folder, kUnitTypeFile)))
        return 0;
    uint32_t checkWord = 0;
    if (!file.ScanHex(checkWord))
        return 0;
    file.SkipWhitespace();
    int32_t columns = 0;
    if (!file.ScanInt(columns))
        return 0;
    file.SkipWhitespace();
    m_nUnitColumnCount = static_cast<uint16_t>(columns);
    m_UnitColumnNames.assign(m_nUnitColumnCount, NxLumenString());
    for (NxLumenString& name : m_UnitColumnNames) {
        std::string word;
        if (!file.ScanWord(word, kMaxColumnNameLength + 1))
            break; // the file ends: the remaining names stay empty
        if (word.size() > static_cast<size_t>(kMaxColumnNameLength))
            return 0;
        name = word;
        file.SkipWhitespace();
    }
    return 1;
}

int NxLumenApp::LoadDefinitionFiles(const QString& folder) {
    NxDefinitionLists& lists = *m_pDefinitionLists;
    // The channel types of the dictionary, looked up by the module readers; released when the
    // load ends, whichever way.
    NxChannelDescriptionList channelTypes;
    using namespace NxEventReactionDefinitionFiles;
    const int digital = NxDefinitionLists::DigitalUnitPair;
    const int analog = NxDefinitionLists::AnalogUnitPair;

    const LoadStep steps[] = {
        {kUnitTypeFile, [&](const QString& p) { return lists.m_IoUnits.ReadFile(p, /*hasCheckWord=*/1); },
         StringText(kUnitInterfaceFailure), true},
        {"channel-type-dictionary.json",
         [&](const QString& p) { return lists.m_TLMChannels.ReadDictionary(p, channelTypes); },
         StringText(kUnitInterfaceFailure), false},
        {"tlm-d9*.json", [&](const QString& p) { return lists.m_RemoteUnits.ReadFiles(p, channelTypes); },
         StringText(kUnitInterfaceFailure), false},
        {"tlm\\tlm-*.json", [&](const QString& p) { return lists.m_TLMModules.ReadFiles(p, channelTypes); },
         StringText(kTrelmModuleFailure), false},
        {"ains.zel.def",
         [&](const QString& p) { return lists.m_AnalogInputs.ReadFile(p, /*hasCheckWord=*/0); },
         StringText(2068), false},
        {"aouts.zel.def",
         [&](const QString& p) { return lists.m_AnalogOutputs.ReadFile(p, /*hasCheckWord=*/0); },
         StringText(2069), false},
        {"dins.zel.def",
         [&](const QString& p) { return lists.m_DigitalInputs.ReadFile(p, /*hasCheckWord=*/0); },
         StringText(2070), false},
        {"douts.zel.def",
         [&](const QString& p) { return lists.m_DigitalOutputs.ReadFile(p, /*hasCheckWord=*/0); },
         StringText(2071), false},
        {"dinfeat.zel.def",
         [&](const QString& p) { return lists.m_InputFeatures.ReadFile(p, /*hasCheckWord=*/1); },
         StringText(2072), true},
        {"doutfeat.zel.def",
         [&](const QString& p) { return lists.m_OutputFeatures.ReadFile(p, /*hasCheckWord=*/1); },
         StringText(2073), true},
        {"SerialModules.zel.def",
         [&](const QString& p) { return lists.m_SerialModules.ReadFile(p, /*hasCheckWord=*/0); },
         kSerialModuleFailure, false},
        {"bitmskid.zel.def",
         [&](const QString& p) { return lists.m_TypeMasks.ReadFile(p, /*hasCheckWord=*/1); },
         StringText(2082), true},
        {"actions.zel.def",
         [&](const QString& p) { return lists.m_Actions.ReadDefinitionFile(p, /*hasRequirementField=*/1); },
         StringText(2083), true},
        {"conds.zel.def",
         [&](const QString& p) {
             return lists.m_Conditions.ReadDefinitionFile(p, /*hasRequirementField=*/1);
         },
         StringText(2084), true},
        {"agroups.zel.def",
         [&](const QString& p) { return lists.m_ActionGroups.ReadFile(p, /*hasCheckWord=*/0); },
         StringText(2085), false},
        {"cgroups.zel.def",
         [&](const QString& p) { return lists.m_ConditionGroups.ReadFile(p, /*hasCheckWord=*/0); },
         StringText(2086), false},
        {EventFileName,
         [&](const QString& p) {
             return NxReadEventReactionDefinitionFile(p, lists.m_Events[digital], lists.m_Events[analog]);
         },
         kEventFailure, false},
        {ReactionFileName,
         [&](const QString& p) {
             return NxReadEventReactionDefinitionFile(p, lists.m_Reactions[digital],
                                                      lists.m_Reactions[analog]);
         },
         kReactionFailure, false},
    };

    for (const LoadStep& step : steps) {
        const QString path = InFolder(folder, step.file);
        if (!step.read(path)) {
            NxMessageBox(step.failure, MB_OK);
            return 0;
        }
        // Only a file whose records were all read is checked, so a file both damaged and
        // altered reports the damage.
        if (step.checked && !VerifyCheckWord(path)) {
            NxMessageBox(NxFormat("The %s file is invalid. It may not be modified.", step.file),
                         MB_OK | MB_ICONSTOP);
            return 0;
        }
    }
    return 1;
}

// ---- The script editor's language ----

QString NxLumenApp::GetScriptLanguagePath() const {
    const QString common = GetCommonAppDataFolderPath();
    if (!common.isEmpty()) {
        const QString shared =
            common + QStringLiteral("/Velkor/Zel Project/") + NxAscii::ToQString(NxScriptLanguage::kFileName);
        if (QFileInfo::exists(shared))
            return shared;
    }
    return GetDefinitionFolder() + NxAscii::ToQString(NxScriptLanguage::kFileName);
}

void NxLumenApp::LoadScriptLanguage() {
    std::string error;
    if (m_ScriptLanguage.Load(GetScriptLanguagePath(), error))
        return;
    // Our text: the editor works on without colours.
    NxMessageBox(NxFormat("The VelkScript language file cannot be read: %s.\n\nScript blocks are edited "
                          "without colours.",
                          error.c_str()),
                 MB_OK | MB_ICONEXCLAMATION);
}
