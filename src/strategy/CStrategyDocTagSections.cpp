// The tag sections of a build: the persistent file (.per), the declarations (.crn2), the object
// arrays, I/O set-up and initialisation task (.crn3) and the download-time initial values
// (.inc). Every item writes its own words pass by pass; these writers fix which passes run over
// which kinds, in which order and file, and the fixed text around them.

#include "strategy/CStrategyDoc.h"

#include "charts/NxChart.h"
#include "core/LoggingProgressWindow.h"
#include "core/MessageService.h"
#include "core/NxAppCore.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "definitions/NxIoUnitAddressDefinition.h"
#include "io/NxIoUnit.h"
#include "io/NxLumenPort.h"
#include "items/NxFloatTable.h"
#include "items/NxInteger64Table.h"
#include "items/NxInteger64Variable.h"
#include "items/NxIntegerTable.h"
#include "items/NxIntegerVariable.h"
#include "items/NxPublicAccessRepresentationList.h"
#include "items/NxStringTable.h"
#include "items/events/NxEventReaction.h"
#include "items/pid/NxPidLoop.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxTextFileWriter.h"
#include "strategy/NxStrategyKindMasks.h"

#include <QFile>

#include <algorithm>
#include <functional>

namespace words = NxTypeMaskWords;

namespace {

using NxStrategyKinds::kCharts;
using NxStrategyKinds::kEventReactionGroups;
using NxStrategyKinds::kEventReactions;
using NxStrategyKinds::kIoUnits;
using NxStrategyKinds::kNumericTables;
using NxStrategyKinds::kNumericVariables;
using NxStrategyKinds::kPidLoops;

constexpr int kStringQuote = 372;
constexpr int kStringPowerup = 374;
constexpr int kStringInterrupt = 375;
constexpr int kStringCannotOpenRunFile = 2106;
constexpr int kStringCannotPopulateRunFile = 2107;
constexpr int kStringCannotOpenPersistent = 2145;
constexpr int kStringCannotPopulatePersistent = 2146;

// The kinds the sections walk.
const NxTypeMask kDigitalPoints(words::kDigitalInputsOrOutputs, 0, 0, 0, 0);
const NxTypeMask kAnalogPoints(0, words::kAnalogInputOrOutput, 0, 0, 0);
// The argument position selects the mask word. Variables and tables sit in the fourth, which
// GetWord(3) reads because words count from 0.
const NxTypeMask kStringVariables(0, 0, 0, words::kStringVariable, 0);
const NxTypeMask kStreamVariables(0, 0, 0, words::kCommunicationHandle, 0);
const NxTypeMask kPointerVariables(0, 0, 0, words::kPointer, 0);
const NxTypeMask kStringTables(0, 0, 0, words::kStringTable, 0);
const NxTypeMask kPointerTables(0, 0, 0, words::kPointerTable, 0);

// These are bare bits of mask word 3, not a full mask, because IsTimer tests that word directly.
constexpr uint32_t kTimerKinds = words::kDownTimerVariable | words::kUpTimerVariable;
// This bit of m_nFeatureFlags switches the unit check on, changes the first line of the .per file
// and selects a different layout of words in the .crn3 file.
constexpr uint32_t kRedundancyFlag = 0x40;

// Null when there is no application database. Pass and ForEachItem turn that into 0, so their
// callers see it as an ordinary failure.
NxDataDude* Database() {
    NxAppDatabase* app = NxGetAppDatabase();
    return app ? &app->GetDataDude() : nullptr;
}

// Pass p over the kinds of the mask in the strategy scope.
int Pass(NxTextFileWriter& file, int pass, const NxTypeMask& mask) {
    NxDataDude* database = Database();
    return database ? database->WriteItemsCode(file, pass, mask, NxScopeStrategy, -1) : 0;
}

// Passes over several kinds in order, each only while the ones before succeeded.
int Passes(NxTextFileWriter& file, int pass, std::initializer_list<NxTypeMask> masks) {
    for (const NxTypeMask& mask : masks)
        if (!Pass(file, pass, mask))
            return 0;
    return 1;
}

// Calls visit with every item of the mask in database order while it answers 1; the answer
// of the last call (1 for none). The items are the stored ones: the build only reads them.
int ForEachItem(const NxTypeMask& mask, const std::function<bool(NxLumenItem&)>& visit) {
    // A missing database also answers 0. Callers that ignore the answer then behave as if there
    // were no items.
    NxDataDude* database = Database();
    return database && database->VisitItems(mask, NxScopeStrategy, -1, visit) ? 1 : 0;
}

// Timers are visited together with the other numeric variables under kNumericVariables, so writers
// that must treat them apart ask here.
bool IsTimer(const NxLumenItem& item) {
    return (item.GetTypeMask().GetWord(3) & kTimerKinds) != 0;
}

// The message is the text of stringId, the path and the closing kStringQuote text, joined without
// separators, so the first text has to lead straight into the path.
void ShowStop(int stringId, const NxLumenString& path) {
    NxMessageBox(NxStrings::Get(stringId) + path + NxStrings::Get(kStringQuote), MB_OK | MB_ICONSTOP);
}

// How a section body ended: written, failed (the populate message names the file), failed
// after reporting itself, or refused after reporting itself (the file is removed: what it holds
// would pass for a whole section).
enum class SectionResult { written, failed, failedQuietly, refused };

// Writes one section file: a file that cannot be created is reported and nothing is written;
// a failing body closes the file with what it holds.
int WriteSection(const NxLumenString& path, int createMessage, int populateMessage,
                 const std::function<SectionResult(NxTextFileWriter&)>& body) {
    NxTextFileWriter file;
    if (!file.Open(NxFileName(path).ToNativePath(), NxTextFileWriter::Intermediate)) {
        ShowStop(createMessage, path);
        return 0;
    }
    const SectionResult result = body(file);
    // The file is closed before the result is looked at: a refused file is removed below, which
    // needs it closed on Windows, and a failed close turns a written section into a failed one.
    const bool closed = file.Close();
    if (result == SectionResult::refused) {
        // A file left in place would pass for a whole section: one that cannot go is reported.
        const QString target = NxFileName(path).ToNativePath();
        // QFile::remove also answers false when the file is not there, so the second test limits
        // the message to a file that really remains.
        if (!QFile::remove(target) && QFile::exists(target))
            ShowStop(populateMessage, path);
        return 0;
    }
    // The partial file stays on disk here, as it does after an ordinary failure; only a refusal
    // removes it.
    if (result == SectionResult::failedQuietly)
        return 0;
    if (result == SectionResult::failed || !closed) {
        ShowStop(populateMessage, path);
        return 0;
    }
    return 1;
}

SectionResult Ok(int written) {
    return written ? SectionResult::written : SectionResult::failed;
}

// Gives callers a list they can use without a null test. The empty one is shared by every document
// without a list, while a real one still belongs to its document, so the reference must not
// outlive that document.
const NxPublicAccessRepresentationList& PublicAccess(const CStrategyDoc& document) {
    static const NxPublicAccessRepresentationList empty;
    const NxPublicAccessRepresentationList* list = document.GetPublicAccessList();
    return list ? *list : empty;
}

} // namespace

// ---- Persistent file ----

int CStrategyDoc::WritePersistentFile() {
    // Nothing is inserted between folder and stem, so GetStrategyFolder has to end with its own
    // separator. The other section paths are built the same way.
    const NxLumenString path = GetStrategyFolder() + GetStrategyStem() + ".per";
    return WriteSection(path, kStringCannotOpenPersistent, kStringCannotPopulatePersistent,
                        [&](NxTextFileWriter& file) {
                            file.WriteFormat("?EXISTS DL.STAT SWAP DROP .IF %d DL.STAT .THEN\n",
                                             (m_nFeatureFlags & kRedundancyFlag) ? 2 : 1);
                            file.Write("_END NEW $$$.RUN FORGET $$$.RUN\n");
                            NxLumenString stem = GetStrategyStem();
                            std::replace(stem.begin(), stem.end(), ' ', '*');
                            file.WriteFormat("GetPersistentTop  **%s**\n", stem.c_str());
                            // The refusal named the item: a second message would repeat it.
                            if (!CollectPublicTagNames(file))
                                return SectionResult::refused;
                            // CollectPublicTagNames has just cleared and refilled this list, so
                            // the test must stay after that call; earlier it would judge the tags
                            // of a previous build.
                            NxAppCore* app = NxGetAppCore();
                            if (app && !app->GetPublicTags().empty()) {
                                file.Write("-2147483648 IVAR ^i32PrivateTableMarker \n");
                            } else {
                                // Without public tags a one-element table is declared instead,
                                // unless the strategy already has an item of any kind with that
                                // name, which would then be declared twice.
                                std::unique_ptr<NxLumenItem> namesake;
                                if (NxDataDude* database = Database())
                                    database->FindItemByNameAnyKind(namesake, "stPublicListOfStrategyTags",
                                                                    NxScopeStrategy, -1);
                                if (!namesake)
                                    file.Write("1 10 -2147483648 $TABLE {stPublicListOfStrategyTags \n");
                            }
                            if (!Passes(file, 0,
                                        {kNumericVariables, kPointerVariables, kStringVariables,
                                         kStreamVariables, kNumericTables, kStringTables, kPointerTables}))
                                return SectionResult::failed;
                            // Written after the last declaration of pass 0, and only if all of
                            // them succeeded.
                            file.Write("PersistentMAKECHECK\n");
                            return SectionResult::written;
                        });
}

// Runs pass 8 over the points, variables and tables, stopping at the first failure.
// WriteIoInitialisation reads the resulting list in the app core without collecting it again, so
// the persistent file has to be written before the .crn3 file.
int CStrategyDoc::CollectPublicTagNames(NxTextFileWriter& file) {
    // Without this the names of an earlier build would stay in the list and be written again.
    if (NxAppCore* app = NxGetAppCore())
        app->ClearPublicTags();
    const NxPublicAccessRepresentationList& list = PublicAccess(*this);
    if (!Passes(file, 8, {kDigitalPoints, kAnalogPoints}))
        return 0;
    const int variables = ForEachItem(kNumericVariables, [&](NxLumenItem& item) {
        // Timers and floats take the ordinary item writer for pass 8; the integer kinds below also
        // need the public access list, which that call has no parameter for.
        if (IsTimer(item) || (item.GetTypeMask().GetWord(3) & words::kFloatVariable))
            return item.WriteControllerCode(file, 8);
        if (auto* integer = dynamic_cast<NxIntegerVariable*>(&item))
            return integer->AddPublicTagNames(file, 8, list);
        if (auto* integer64 = dynamic_cast<NxInteger64Variable*>(&item))
            return integer64->AddPublicTagNames(file, 8, list);
        // A numeric variable of no kind tested above is passed over; answering 0 would end the
        // visit and refuse the whole file.
        return 1;
    });
    if (!variables || !Pass(file, 8, kStringVariables))
        return 0;
    const int tables = ForEachItem(kNumericTables, [&](NxLumenItem& item) {
        if (auto* floats = dynamic_cast<NxFloatTable*>(&item))
            return floats->AddPublicTagNames(file, 8, list);
        if (auto* integers = dynamic_cast<NxIntegerTable*>(&item))
            return integers->AddPublicTagNames(file, 8, list);
        if (auto* integers64 = dynamic_cast<NxInteger64Table*>(&item))
            return integers64->AddPublicTagNames(file, 8, list);
        return 1;
    });
    if (!tables)
        return 0;
    // The answer of this last visit is the answer of the method. An item that is not an
    // NxStringTable counts as success.
    return ForEachItem(kStringTables, [&](NxLumenItem& item) {
        auto* strings = dynamic_cast<NxStringTable*>(&item);
        return strings ? strings->AddPublicTagNames(file, 8, list) : 1;
    });
}

// Answers 1 at once for a strategy that is not redundant. Otherwise it visits all I/O units and
// answers 0 if one of them shares no bit with the allowed kinds.
int CStrategyDoc::CheckRedundantIoUnits() {
    if (!(m_nFeatureFlags & kRedundancyFlag))
        return 1;
    const uint32_t allowedLow = words::kDigitalRackUnit | words::kMixed64ChannelUnit |
                                words::kMixed64ChannelCompactUnit | words::kDigitalQuadRackUnit |
                                words::kAnalogRackUnit | words::kModularUnits | words::kMixed32ChannelUnit |
                                words::kMixedCompact64ChannelUnit | words::kHighDensityMixedUnit |
                                words::kMixedExtended64ChannelUnit;
    const NxTypeMask allowed(0, 0, allowedLow, 0, words::kAllUnitsHigh);
    int result = 1;
    ForEachItem(kIoUnits, [&](NxLumenItem& item) {
        if (item.GetTypeMask().Intersects(allowed))
            return 1;
        // The verdict is kept outside the visitor, which goes on answering 1, so every unsupported
        // unit is reported and not just the first. It is set before the progress window is looked
        // up, so the check fails even when there is nowhere to report.
        result = 0;
        if (LoggingProgressWindow* progress = GetCompileProgress()) {
            auto* unit = dynamic_cast<NxIoUnit*>(&item);
            const NxIoUnitAddressDefinition* definition = unit ? unit->GetUnitDefinition() : nullptr;
            // A unit without a definition is still reported, with an empty kind in the message.
            const NxLumenString kind = definition ? definition->GetName() : NxLumenString();
            progress->AddError(
                NxFormat("I/O Unit '%s' is a %s, which is not supported in redundant strategies.",
                         item.GetName().c_str(), kind.c_str()));
        }
        return 1;
    });
    return result;
}

// ---- Declarations ----

int CStrategyDoc::WriteTagDeclarations() {
    const NxLumenString path = GetStrategyFolder() + GetStrategyStem() + ".crn2";
    return WriteSection(path, kStringCannotOpenRunFile, kStringCannotPopulateRunFile,
                        [&](NxTextFileWriter& file) {
                            if (m_nFeatureFlags & 0x20)
                                file.Write("ClearInit \n");
                            // The task is only declared here. The .crn3 file gives it its body
                            // with SETTASK and starts it, so these declarations have to be loaded
                            // first.
                            file.Write("0 TASK  &_INIT_IO\n");
                            if (!Passes(file, 2,
                                        {kCharts, kNumericVariables, kStringVariables, kStreamVariables,
                                         kNumericTables, kStringTables, kPointerVariables, kPointerTables}))
                                return SectionResult::failed;
                            file.Write("\n");
                            if (!Pass(file, 2, kIoUnits))
                                return SectionResult::failed;
                            // The quiet result keeps WriteSection from adding its populate message
                            // to what the PID writer has reported.
                            if (!WritePidDeclarations(file))
                                return SectionResult::failedQuietly;
                            // Groups are declared before the reactions, and the reactions run pass
                            // 1 completely before pass 2 begins. The && chain stops at the first
                            // pass that fails.
                            return Ok(Pass(file, 2, kEventReactionGroups) && Pass(file, 1, kEventReactions) &&
                                      Pass(file, 2, kEventReactions));
                        });
}

int CStrategyDoc::WritePidDeclarations(NxTextFileWriter& file) {
    return WritePidLoopDeclarations(file);
}

// ---- I/O initialisation ----

int CStrategyDoc::WriteIoInitialisation() {
    const NxLumenString path = GetStrategyFolder() + GetStrategyStem() + ".crn3";
    const bool redundant = (m_nFeatureFlags & kRedundancyFlag) != 0;
    return WriteSection(
        path, kStringCannotOpenRunFile, kStringCannotPopulateRunFile, [&](NxTextFileWriter& file) {
            if (!WriteObjectArrays(file))
                return SectionResult::failed;
            // CONFIG_PORTS is defined only for a strategy that is not redundant, because only
            // W_INIT_IO below calls it. It has to come first, since a word must be defined before
            // another one uses it.
            if (!redundant && !WriteConfigPorts(file))
                return SectionResult::failed;
            // A redundant strategy gets the work split over separate words, which T_INIT_IO calls
            // one by one. Otherwise everything goes into the single word W_INIT_IO, where the
            // order of writing is the order of execution: ports, unit and PID configuration, unit
            // enables, then event/reaction enables.
            if (redundant) {
                file.Write(": ENABLE_IO_UNITS \n");
                if (!WriteIoUnitEnables(file))
                    return SectionResult::failed;
                file.Write(";\n");
                file.Write(": ENABLE_IO_OBJECTS  \n");
                if (!WriteIoUnitConfig(file) || !WritePidConfig(file) || !WriteEventReactionEnables(file))
                    return SectionResult::failed;
                file.Write(";\n");
                file.Write(": INITIALIZE_IO_OBJECTS\n");
            } else {
                file.Write(": W_INIT_IO\n");
                file.Write("CONFIG_PORTS\n");
                if (!WriteIoUnitConfig(file) || !WritePidConfig(file) || !WriteIoUnitEnables(file) ||
                    !WriteEventReactionEnables(file))
                    return SectionResult::failed;
            }
            // This lands in whichever word is still open: INITIALIZE_IO_OBJECTS when redundant,
            // else W_INIT_IO.
            if (!Pass(file, 5, kIoUnits))
                return SectionResult::failed;
            file.Write(" \" Initializing variables\" *_HSV_INIT_IO $MOVE\n");
            // Blanks the status text, closes INITIALIZE_IO_OBJECTS and opens the word that
            // receives the variables. Without redundancy W_INIT_IO simply stays open and is closed
            // further down.
            if (redundant)
                file.Write(" \" \" *_HSV_INIT_IO $MOVE\n;\n: INITIALIZE_VARIABLES_ON_RUN\n");
            if (!WriteRunInitialValues(file))
                return SectionResult::failed;
            if (NxAppCore* app = NxGetAppCore()) {
                const std::vector<NxLumenString>& tags = app->GetPublicTags();
                // Tags are written from the last to the first, each with its own list position as
                // table index: three tags give the indexes 2, 1, 0. The index is signed so that
                // the loop can end at -1.
                for (int index = static_cast<int>(tags.size()) - 1; index >= 0; --index)
                    file.WriteFormat("\" %s\" %d {stPrivateListOfStrategyTags $TABLE@ $MOVE\n",
                                     tags[index].c_str(), index);
            }
            if (redundant) {
                // The leading semicolon closes INITIALIZE_VARIABLES_ON_RUN. The calls differ from
                // the order of definition: ENABLE_IO_OBJECTS runs before ENABLE_IO_UNITS, so units
                // are configured before they are enabled, as in W_INIT_IO.
                file.Write(";\nT: T_INIT_IO\n\nENABLE_IO_OBJECTS\nENABLE_IO_UNITS \nINITIALIZE_IO_OBJECTS\n"
                           "INITIALIZE_VARIABLES_ON_RUN\n&Powerup START.T DROP\nT;\n&_INIT_IO ' T_INIT_IO  "
                           "SETTASK\n");
                file.Write(": _ON_RUN\n&_INIT_IO START.T DROP\n;\n");
                return SectionResult::written;
            }
            // Clears the status text and closes W_INIT_IO, which must be complete before
            // WriteInitTask writes the task that calls it.
            file.Write(" \" \" *_HSV_INIT_IO $MOVE\n;\n");
            return Ok(WriteInitTask(file));
        });
}

int CStrategyDoc::WriteObjectArrays(NxTextFileWriter& file) {
    // Every array ends with this zero entry, including one without items.
    constexpr std::string_view kEnd = " 0 ,\n";
    file.Write("CREATE T.ARRAY\n");
    if (!Pass(file, 3, kCharts))
        return 0;
    file.Write(kEnd);
    file.Write("CREATE V.ARRAY\n");
    // Numeric variables are divided over two arrays by visiting the same mask twice. With integer
    // A, timer T and float B, V.ARRAY receives A and B here, and TI.ARRAY receives T below.
    if (!ForEachItem(
            kNumericVariables,
            [&](NxLumenItem& item) { return IsTimer(item) ? 1 : item.WriteControllerCode(file, 3); }) ||
        !Pass(file, 3, kStringVariables))
        return 0;
    // These fixed entries stand between the strategy's string variables and its stream variables,
    // all in the same V.ARRAY; the two QA entries join them only when feature bit 0x1 is set.
    file.Write("*_HSV_SEMA ,\n");
    file.Write("*_HSV_TEMP ,\n");
    if (m_nFeatureFlags & 0x1) {
        file.Write("*_HSV_QA1 ,\n");
        file.Write("*_HSV_QA2 ,\n");
    }
    if (!Pass(file, 3, kStreamVariables))
        return 0;
    file.Write(kEnd);
    file.Write("CREATE TI.ARRAY\n");
    if (!ForEachItem(kNumericVariables, [&](NxLumenItem& item) {
            return IsTimer(item) ? item.WriteControllerCode(file, 3) : 1;
        }))
        return 0;
    file.Write(kEnd);
    // The remaining arrays need no special entries, so a table of heading and kinds drives them.
    // Kinds listed together share one array in the order given: TA.ARRAY holds the numeric tables
    // and then the string tables, P.ARRAY the digital points and then the analog ones.
    const struct {
        const char* head;
        std::initializer_list<NxTypeMask> kinds;
    } arrays[] = {
        {"CREATE PTR.ARRAY\n", {kPointerVariables}},
        {"CREATE TA.ARRAY \n", {kNumericTables, kStringTables}},
        {"CREATE PTRTABLE.ARRAY \n", {kPointerTables}},
        {"CREATE B.ARRAY\n", {kIoUnits}},
        {"CREATE P.ARRAY\n", {kDigitalPoints, kAnalogPoints}},
        {"CREATE PID.ARRAY\n", {kPidLoops}},
        {"CREATE E/R.ARRAY\n", {kEventReactions}},
        {"CREATE E/RGROUP.ARRAY\n", {kEventReactionGroups}},
    };
    for (const auto& array : arrays) {
        file.Write(array.head);
        if (!Passes(file, 3, array.kinds))
            return 0;
        file.Write(kEnd);
    }
    return 1;
}

// Warns about units on unsuitable ports, then defines the word that configures the ports. The
// warnings never fail the section, and without a progress window they are left out while the word
// is still written.
int CStrategyDoc::WriteConfigPorts(NxTextFileWriter& file) {
    file.Write(": CONFIG_PORTS\n");
    // Only ports 0 to 3 can be configured; any other port counts as not configured.
    const auto modeOf = [this](int port) { return port >= 0 && port <= 3 ? GetPortMode(port) : -1; };
    // The list holds every I/O unit; only those of a serial kind hang on a port that must be
    // set for I/O, and not when they are attached through an Ethernet port instead (several
    // kinds take either): an Ethernet port's number names no serial port.
    const NxTypeMask serialUnits(0, 0, words::kSerialPortUnits, 0, 0);
    ForEachItem(serialUnits, [&](NxLumenItem& item) {
        auto* unit = dynamic_cast<NxIoUnit*>(&item);
        LoggingProgressWindow* progress = GetCompileProgress();
        if (!unit || !progress || !item.GetTypeMask().Intersects(serialUnits))
            return 1;
        const int port = unit->GetControllerPort();
        if (NxLumenPort::PortKindOfNumber(port) == NxLumenPort::kEthernetPort)
            return 1;
        // Mode -1 stands for not configured, which modeOf also answers for ports outside 0 to 3.
        // The next test wants mode 0, so one unit gets at most one of the two warnings.
        if (modeOf(port) == -1)
            progress->AddWarning(
                NxFormat("Serial port %d is being used by I/O Unit '%s' but has not been configured for I/O.",
                         port, item.GetName().c_str()));
        if (item.GetTypeMask().Intersects(
                NxTypeMask(0, 0, words::kMixed64ChannelSerialUnit | words::kMixed64ChannelPidUnit, 0, 0)) &&
            modeOf(port) == 0)
            progress->AddWarning(
                NxFormat("Serial port %d is set to ASCII mode which is not supported for I/O Unit '%s'.",
                         port, item.GetName().c_str()));
        return 1;
    });
    for (int port = 0; port <= 3; ++port) {
        const int mode = GetPortMode(port);
        // Unconfigured ports get no line. The last number depends on the mode: port 1 at 115200
        // baud gives "ser:1,115200,n,8,1,25" in ASCII mode (0) and ends in 522 in any other
        // configured mode.
        if (mode != -1)
            file.WriteFormat("\" ser:%d,%d,n,8,1,%d\" COM.CONFIG DROP\n", port, GetPortBaudRate(port),
                             mode == 0 ? 25 : 522);
    }
    file.Write(";\n");
    return 1;
}

int CStrategyDoc::WriteIoUnitEnables(NxTextFileWriter& file) {
    // The units are gathered before anything is written because each line shows the total, which
    // is known only after the visit.
    std::vector<std::pair<NxLumenString, int>> units;
    ForEachItem(kIoUnits, [&](NxLumenItem& item) {
        auto* unit = dynamic_cast<NxIoUnit*>(&item);
        units.emplace_back(item.GetName(), unit ? unit->IsEnabled() : 0);
        return 1;
    });
    const int count = static_cast<int>(units.size());
    for (int k = 1; k <= count; ++k) {
        const auto& [name, enabled] = units[k - 1];
        // Each unit gets a progress text and the number of units still to come. With three units
        // the first line shows (1/3) and stores 2, the last shows (3/3) and stores 0. The tripled
        // percent sign prints one literal % before the name.
        file.WriteFormat("\" %%%s  (%d/%d)\" *_HSV_INIT_IO $MOVE %d ^_HNV_INIT_IO @!\n", name.c_str(), k,
                         count, count - k);
        file.WriteFormat(enabled ? "%%%s ENABLE\n" : "%%%s DISABLE\n", name.c_str());
    }
    return 1;
}

int CStrategyDoc::WriteIoUnitConfig(NxTextFileWriter& file) {
    return Pass(file, 4, kIoUnits);
}

int CStrategyDoc::WritePidConfig(NxTextFileWriter& file) {
    return Pass(file, 4, kPidLoops);
}

// Packs the enabled states into 32-bit masks, one line per 32 reactions, each with the position of
// its first reaction. If only the first and third of 35 are enabled, the lines are "$5 0
// E/REnables!" and "$0 32 E/REnables!".
int CStrategyDoc::WriteEventReactionEnables(NxTextFileWriter& file) {
    uint32_t mask = 0;
    int base = 0;
    int inGroup = 0;
    ForEachItem(kEventReactions, [&](NxLumenItem& item) {
        auto* reaction = dynamic_cast<NxEventReaction*>(&item);
        if (reaction && reaction->IsEnabled())
            mask |= 1u << inGroup;
        // Counts disabled reactions too, because the bit number is the position in the visit.
        // Writing at 32 and starting again at 0 keeps the shift above within the width of the
        // mask.
        if (++inGroup == 32) {
            file.WriteFormat("$%1X %d E/REnables!\n", mask, base);
            mask = 0;
            inGroup = 0;
            base += 32;
        }
        return 1;
    });
    // Writes the last, partly filled mask. With no reactions, or an exact multiple of 32, nothing
    // is left over and no line is added.
    if (inGroup > 0)
        file.WriteFormat("$%1X %d E/REnables!\n", mask, base);
    return Pass(file, 4, kEventReactionGroups);
}

int CStrategyDoc::WriteRunInitialValues(NxTextFileWriter& file) {
    return Passes(file, 5,
                  {kNumericVariables, kNumericTables, kStringVariables, kStreamVariables, kStringTables,
                   kPointerVariables, kPointerTables});
}

// Used only without redundancy. Writes the task that runs W_INIT_IO and then starts the charts, so
// they find the I/O and variables already initialised, followed by _RUN, which clears the errors
// and starts that task.
int CStrategyDoc::WriteInitTask(NxTextFileWriter& file) {
    NxDataDude* database = Database();
    if (!database)
        return 0;
    file.Write("T: T_INIT_IO\nW_INIT_IO\n");
    std::unique_ptr<NxLumenItem> powerup;
    // The start chart is looked up by id 0 and not by name, so its present name is written; the
    // stock name from the string table serves only when no such chart is found.
    database->FindItemById(powerup, 0, kCharts, NxScopeStrategy, -1);
    file.WriteFormat("&%s START.T DROP\n",
                     powerup ? powerup->GetName().c_str() : NxStrings::Get(kStringPowerup).c_str());
    std::unique_ptr<NxLumenItem> interrupt;
    // This chart is optional and known by its name alone. If it is missing, no start line is
    // written and the reactions that rely on it are checked at the end.
    database->FindItemByName(interrupt, NxStrings::Get(kStringInterrupt), kCharts, NxScopeStrategy, -1);
    if (interrupt)
        file.WriteFormat("&%s START.T DROP\n", interrupt->GetName().c_str());
    if (m_Settings.m_bDisableStackCleanup)
        file.Write("0 JMP.CHK DROP\n");
    file.Write("T;\n");
    file.Write("&_INIT_IO ' T_INIT_IO  SETTASK\n");
    file.Write("   : _RUN\n");
    file.Write("   CLEARERRORS\n");
    file.Write("   &_INIT_IO START.T DROP\n");
    file.Write("   ;\n");
    if (!interrupt)
        CheckInterruptEventReactions();
    return 1;
}

// Adds one warning for each reaction set to generate interrupts. It has no result, so the build
// goes on, and without a progress window it does nothing.
void CStrategyDoc::CheckInterruptEventReactions() {
    LoggingProgressWindow* progress = GetCompileProgress();
    if (!progress)
        return;
    ForEachItem(kEventReactions, [&](NxLumenItem& item) {
        auto* reaction = dynamic_cast<NxEventReaction*>(&item);
        if (reaction && reaction->IsInterruptOnEvent())
            progress->AddWarning(NxFormat("Event/Reaction '%s' has been configured to generate interrupts, "
                                          "but there is no Interrupt chart.",
                                          item.GetName().c_str()));
        return 1;
    });
}

// ---- Download-time initial values ----

int CStrategyDoc::WriteDownloadInitFile() {
    const NxLumenString path = GetStrategyFolder() + GetStrategyStem() + ".inc";
    return WriteSection(path, kStringCannotOpenRunFile, kStringCannotPopulateRunFile,
                        [&](NxTextFileWriter& file) {
                            // Pass 6 runs in two halves because the DOWNLOAD_COMPRESSION_OFF line
                            // must stand between them: numeric variables and tables come before
                            // it, strings, streams and pointers after it. Moving a kind to the
                            // other list changes which side of that line its values fall on.
                            if (!Passes(file, 6, {kNumericVariables, kNumericTables}))
                                return SectionResult::failed;
                            file.Write("\\ \"\"DOWNLOAD_COMPRESSION_OFF\n");
                            return Ok(Passes(file, 6,
                                             {kStringVariables, kStreamVariables, kStringTables,
                                              kPointerVariables, kPointerTables}));
                        });
}
