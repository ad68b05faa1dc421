// What the shipped program installs (NxProgramSetup): the user interface's services, never a
// scripted double, and a Qt implementation of every hook area that has one; and every installed
// area answers Provides for exactly the operations it overrides, the rule the commands follow.

#include "app/NxProgramSetup.h"
#include "ui/controls/DialogTestSupport.h"

#include "application/NxChartCopyDialog.h"
#include "application/NxChartExchangeDialogs.h"
#include "application/NxIncludedFilesDialog.h"
#include "application/NxInspectChooser.h"
#include "application/NxLumenApp.h"
#include "application/NxReportDialogs.h"
#include "application/NxStrategyReports.h"
#include "fakes/NxRecordingCursorService.h"
#include "fakes/ScriptedFileDialogService.h"
#include "fakes/ScriptedMessageService.h"
#include "fakes/ScriptedProgressService.h"
#include "tools/reports/NxStrategyReportsTool.h"
#include "ui/controls/NxCodePageFilter.h"
#include "ui/controls/QtCursorService.h"
#include "ui/controls/QtFileDialogService.h"
#include "ui/controls/QtMessageService.h"
#include "ui/debug/NxDlgProgress.h"
#include "ui/debug/QtDebugUiHooks.h"
#include "ui/flowchart/NxDlgCopyChart.h"
#include "ui/flowchart/QtChartUiHooks.h"
#include "ui/hooks/QtStrategyUiHooks.h"
#include "ui/iounits/QtIoUiHooks.h"
#include "ui/reports/QtReportDialogs.h"
#include "ui/variables/QtVariableUiHooks.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>

#include <bit>
#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Builds the program's set-up on a fresh application object and checks what it has put in place:
// which class serves each service and hook area, and whether a hook area's own account of its
// operations is true. The fixture prepares the Qt application and a settings folder, and each test
// then constructs the set-up itself as a local, so the set-up goes before the application it was
// given. The first tests compare run-time types and try the typed-text filter on a real field. The
// last one reads tables of virtual functions: a row made by OPERATION carries an operation and its
// slot, and ExpectProvidesWhatItOverrides compares that slot in the installed object with the same
// slot in a plain default object.
class ProgramSetupTest : public ::testing::Test {
protected:
    // Has to run before any NxProgramSetup is constructed, since the environment variable must
    // already point into the test's folder by then. That is why the set-up is a local of each test
    // and not a member beside m_app, whose constructor runs before SetUp.
    void SetUp() override {
        DialogTestApp();
        // The settings file of the set-up lives in the test's folder.
        qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
    }
    // Declared before m_app and so destroyed after it: the folder still exists while the
    // application object is torn down.
    QTemporaryDir m_dir;
    NxLumenApp m_app;
};

// ---- The services ----

struct ServiceRow {
    const char* name;
    // A reference, because std::type_info cannot be copied. The object lives until the program
    // ends, so the row may hold it freely.
    const std::type_info& installed;
    const std::type_info& expected;
    // Worked out when the row is built. The cast also catches a class derived from the double, and
    // the flag makes the failure say that a double is installed, not just that the type is wrong.
    bool scripted; // the installed one is a test double
};

// The references are taken after the set-up is constructed, so they name what it installed and not
// what the application object started with.
TEST_F(ProgramSetupTest, InstallsTheUserInterfacesServicesAndNoScriptedDouble) {
    const NxProgramSetup setup(m_app);
    MessageService& messages = m_app.GetMessageService();
    ProgressService& progress = m_app.GetProgressService();
    FileDialogService& files = m_app.GetFileDialogService();
    CursorService& cursor = m_app.GetCursorService();
    // typeid on a reference to a polymorphic class gives the class of the object itself. The
    // comparison is therefore exact: a class derived from QtMessageService would fail the first
    // row, although it could be used as one.
    const ServiceRow rows[] = {
        {"messages", typeid(messages), typeid(QtMessageService),
         dynamic_cast<ScriptedMessageService*>(&messages) != nullptr},
        {"progress", typeid(progress), typeid(QtProgressService),
         dynamic_cast<ScriptedProgressService*>(&progress) != nullptr},
        {"file dialogs", typeid(files), typeid(QtFileDialogService),
         dynamic_cast<ScriptedFileDialogService*>(&files) != nullptr},
        {"wait cursor", typeid(cursor), typeid(QtCursorService),
         dynamic_cast<NxRecordingCursorService*>(&cursor) != nullptr},
    };
    // The checks in the loop do not stop the test, so one run reports every wrong service.
    for (const ServiceRow& row : rows) {
        EXPECT_FALSE(row.scripted) << row.name;
        EXPECT_EQ(row.installed, row.expected) << row.name << " is " << row.installed.name();
    }
    EXPECT_TRUE(m_app.HasOptionsSheet());
}

// Like ServiceRow but without the flag for doubles; here the exact type alone decides.
struct AreaRow {
    const char* name;
    const std::type_info& installed;
    const std::type_info& expected;
};

// The inner block ends the set-up's life halfway through the test, so the same test sees the areas
// both installed and withdrawn.
TEST_F(ProgramSetupTest, InstallsTheQtHookAreasAndLeavesTheOthersWithTheirDefaults) {
    {
        const NxProgramSetup setup(m_app);
        UiHooks& hooks = m_app.GetUiHooks();
        // The first five areas are reached through this application's hooks, the last four through
        // static Get functions shared by the whole process. Only those four are looked at again
        // after the block, because what they hold could otherwise reach into another test.
        const AreaRow rows[] = {
            {"charts", typeid(hooks.Charts()), typeid(QtChartUiHooks)},
            {"strategy", typeid(hooks.Strategy()), typeid(QtStrategyUiHooks)},
            {"debugging", typeid(hooks.Debug()), typeid(QtDebugUiHooks)},
            {"I/O", typeid(hooks.Io()), typeid(QtIoUiHooks)},
            {"variables", typeid(hooks.Variables()), typeid(QtVariableUiHooks)},
            {"chart exchange dialogs", typeid(NxChartExchangeDialogs::Get()), typeid(QtChartExchangeDialogs)},
            {"chart copy", typeid(NxChartCopyDialog::Get()), typeid(QtChartCopyDialog)},
            {"strategy reports", typeid(NxStrategyReports::Get()), typeid(NxStrategyReportsTool)},
            {"report dialogs", typeid(NxReportDialogs::Get()), typeid(QtReportDialogs)},
        };
        for (const AreaRow& row : rows)
            EXPECT_EQ(row.installed, row.expected) << row.name << " is " << row.installed.name();
    }
    // The process-wide dialogs leave with the set-up.
    EXPECT_EQ(typeid(NxChartExchangeDialogs::Get()), typeid(NxChartExchangeDialogs));
    // Here the expected type is the base class itself: with the set-up gone, Get must hand out the
    // plain default object, neither the Qt one nor one that has been destroyed.
    EXPECT_EQ(typeid(NxChartCopyDialog::Get()), typeid(NxChartCopyDialog));
    EXPECT_EQ(typeid(NxStrategyReports::Get()), typeid(NxStrategyReports));
    EXPECT_EQ(typeid(NxReportDialogs::Get()), typeid(NxReportDialogs));
}

// The set-up puts the code-page filter on what is typed into any window; the window tests
// install it themselves, so it is taken out first to see the set-up's own.
TEST_F(ProgramSetupTest, InstallsTheCodePageFilterOnTypedText) {
    // Deleting null does nothing, so this also works when no filter was installed before, for
    // instance when this test runs alone.
    delete NxCodePageFilter::Installed();
    // Shows that deleting the filter also cleared the installed pointer. Without this, the check
    // after the set-up could be met by the old filter.
    ASSERT_EQ(NxCodePageFilter::Installed(), nullptr);
    const NxProgramSetup setup(m_app, NxProgramSetup::windows);
    ASSERT_NE(NxCodePageFilter::Installed(), nullptr);
    QWidget window;
    // The window owns the field and deletes it when it goes out of scope, so the test must not.
    auto* field = new QLineEdit(&window);
    window.show();
    code_page_test::TypeText(field, code_page_test::kTypedOutside);
    // The typed text must be dropped altogether; a substitute such as '?' left in the field would
    // fail here.
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(code_page_test::BalloonNames("2264")) << GetBalloonMessage();
    // Removes the balloon before the window and the set-up go. The checks above do not stop the
    // test, so this line is reached even when they fail, and deleting null is harmless if no
    // balloon came up.
    delete CurrentBalloon();
}

// ---- Provides: exactly the operations an area overrides ----

// The place of a virtual member function in its class's table of virtual functions, read from
// the member pointer as the Itanium C++ ABI of GCC and Clang lays it out (the ARM variant keeps
// the virtual mark in the adjustment).
template <class Member> size_t VirtualSlot(Member member) {
    // The two words of a member function pointer. For a virtual function the first holds a byte
    // offset into the table and not a code address.
    struct Raw {
        uintptr_t pointer;
        ptrdiff_t adjustment;
    };
    // Stops the build where member pointers have another size, as with Microsoft's compiler,
    // instead of letting the slot be read from the wrong layout.
    static_assert(sizeof(Member) == sizeof(Raw));
    const Raw raw = std::bit_cast<Raw>(member);
#if defined(__arm__) || defined(__aarch64__)
    // A function that returns a value cannot use the ASSERT macros, so a missing mark is reported
    // and the slot is still returned; it means nothing then.
    EXPECT_EQ(raw.adjustment & 1, 1) << "not a virtual function";
    // The offset stands here unaltered: the third virtual function on a 64-bit machine has pointer
    // 16, and 16 / 8 gives slot 2.
    return raw.pointer / sizeof(void*);
#else
    EXPECT_EQ(raw.pointer & 1, 1u) << "not a virtual function";
    // The mark is one added to the byte offset, so it is taken off first: the third virtual
    // function on a 64-bit machine has pointer 17, and (17 - 1) / 8 gives slot 2.
    return (raw.pointer - 1) / sizeof(void*);
#endif
}

// The function an object's class puts in a slot of its table of virtual functions.
const void* VirtualFunction(const void* object, size_t slot) {
    // The first word of a polymorphic object points at the entry for its first virtual function,
    // so slot 0 needs no correction. The caller must pass the address of the object as its Area,
    // since the slots were counted in that class's table.
    const void* const* table = *static_cast<const void* const* const*>(object);
    return table[slot];
}

template <class Operation> struct OperationRow {
    Operation operation;
    // Counted in the area's base class. A derived class keeps its base's slots in place, so the
    // same number serves for the installed object and the default one.
    size_t slot;
    const char* name;
};
// The one name is used as enumerator, as member function and as text, so a row cannot pair an
// operation with another one's function. OPERATION(IoUiOperation, IoUiHooks, OpenViewUnits) pairs
// IoUiOperation::OpenViewUnits with the slot of IoUiHooks::OpenViewUnits. The function must not be
// overloaded, or its address would be ambiguous.
#define OPERATION(Operation, Area, name)                                                                     \
    OperationRow<Operation> {                                                                                \
        Operation::name, VirtualSlot(&Area::name), #name                                                     \
    }

// Every operation of the area is listed in enumerator order; an installed area provides exactly
// those whose function differs from the do-nothing default's.
template <class Area, class Operation>
void ExpectProvidesWhatItOverrides(const char* areaName, const Area& installed,
                                   const std::vector<OperationRow<Operation>>& rows) {
    SCOPED_TRACE(areaName);
    // Count works as the number of operations because it follows the last of them. A failure
    // leaves only this function, so the caller still goes on to the next area.
    ASSERT_EQ(rows.size(), static_cast<size_t>(Operation::Count)) << "every operation has a row";
    // The area's base class must stay constructible, with no pure virtual functions: this object's
    // table supplies the default functions to compare with.
    const Area defaults;
    for (size_t index = 0; index < rows.size(); ++index) {
        const OperationRow<Operation>& row = rows[index];
        // Together with the size check this rules out a missing or doubled row. EditBlockName,
        // third in the chart list, must have the value 2; a new enumerator put before it without a
        // row would shift it to 3 and show here.
        EXPECT_EQ(row.operation, static_cast<Operation>(index)) << row.name << " is out of enumerator order";
        // A class that does not override a function has its base's address in that slot, so equal
        // addresses mean the default is still in use. An override counts even if all it does is
        // call the base.
        const bool overridden = VirtualFunction(&installed, row.slot) != VirtualFunction(&defaults, row.slot);
        EXPECT_EQ(installed.Provides(row.operation), overridden)
            << row.name
            << (overridden ? " is overridden but not listed in Provides"
                           : " is listed in Provides but not overridden");
        // Checked for each row whatever is installed: the default object must not claim an
        // operation it does nothing for.
        EXPECT_FALSE(defaults.Provides(row.operation)) << row.name;
    }
}

// An operation added to an area needs its row here at the same place as its enumerator. Both
// template arguments are written out because the operation type cannot be deduced from a braced
// list.
TEST_F(ProgramSetupTest, EveryInstalledHookAreaProvidesExactlyTheOperationsItOverrides) {
    const NxProgramSetup setup(m_app);
    UiHooks& hooks = m_app.GetUiHooks();
    ExpectProvidesWhatItOverrides<ChartUiHooks, ChartUiOperation>(
        "charts", hooks.Charts(),
        {OPERATION(ChartUiOperation, ChartUiHooks, ChooseColor),
         OPERATION(ChartUiOperation, ChartUiHooks, ChooseFont),
         OPERATION(ChartUiOperation, ChartUiHooks, EditBlockName),
         OPERATION(ChartUiOperation, ChartUiHooks, EditBlockInstructions),
         OPERATION(ChartUiOperation, ChartUiHooks, OpenBlockInstructionTab),
         OPERATION(ChartUiOperation, ChartUiHooks, ChooseContinueTarget),
         OPERATION(ChartUiOperation, ChartUiHooks, EditDefaults),
         OPERATION(ChartUiOperation, ChartUiHooks, CreateTextEditor),
         OPERATION(ChartUiOperation, ChartUiHooks, RaiseScriptEditor),
         OPERATION(ChartUiOperation, ChartUiHooks, OpenScriptEditor),
         OPERATION(ChartUiOperation, ChartUiHooks, CloseScriptEditors),
         OPERATION(ChartUiOperation, ChartUiHooks, OpenDebugScriptTab),
         OPERATION(ChartUiOperation, ChartUiHooks, EditScriptModal),
         OPERATION(ChartUiOperation, ChartUiHooks, ChooseInstructionsSort),
         OPERATION(ChartUiOperation, ChartUiHooks, EditFlowchartName),
         OPERATION(ChartUiOperation, ChartUiHooks, PrintFlowchart)});
    ExpectProvidesWhatItOverrides<DebugUiHooks, DebugUiOperation>(
        "debugging", hooks.Debug(),
        {OPERATION(DebugUiOperation, DebugUiHooks, EditEngineDefinition),
         OPERATION(DebugUiOperation, DebugUiHooks, ShowEngineInspectWindow),
         OPERATION(DebugUiOperation, DebugUiHooks, ShowEngineMessages),
         OPERATION(DebugUiOperation, DebugUiHooks, CreateDownloadProgress),
         OPERATION(DebugUiOperation, DebugUiHooks, RunDownloadWarning),
         OPERATION(DebugUiOperation, DebugUiHooks, RunDebugPrompt),
         OPERATION(DebugUiOperation, DebugUiHooks, StartMessageViewer),
         OPERATION(DebugUiOperation, DebugUiHooks, OpenPidView),
         OPERATION(DebugUiOperation, DebugUiHooks, OpenPidView2),
         OPERATION(DebugUiOperation, DebugUiHooks, OpenEventReactionView),
         OPERATION(DebugUiOperation, DebugUiHooks, CloseInspectionWindows),
         OPERATION(DebugUiOperation, DebugUiHooks, RaiseWindowByTitle),
         OPERATION(DebugUiOperation, DebugUiHooks, CloseWindowByTitle),
         OPERATION(DebugUiOperation, DebugUiHooks, GetOpenWatchViewWindows),
         OPERATION(DebugUiOperation, DebugUiHooks, HasMainWindow),
         OPERATION(DebugUiOperation, DebugUiHooks, GetStatusPaneText),
         OPERATION(DebugUiOperation, DebugUiHooks, InvalidateStatusBar),
         OPERATION(DebugUiOperation, DebugUiHooks, OpenChartStatus),
         OPERATION(DebugUiOperation, DebugUiHooks, OpenChartInspect),
         OPERATION(DebugUiOperation, DebugUiHooks, RunAddWatchDialog),
         OPERATION(DebugUiOperation, DebugUiHooks, RunBreakpointDialog)});
    ExpectProvidesWhatItOverrides<IoUiHooks, IoUiOperation>(
        "I/O", hooks.Io(),
        {OPERATION(IoUiOperation, IoUiHooks, RunEditDigitalPointDialog),
         OPERATION(IoUiOperation, IoUiHooks, RunEditAnalogPointDialog),
         OPERATION(IoUiOperation, IoUiHooks, RunConfigureIoDialog),
         OPERATION(IoUiOperation, IoUiHooks, RunConfigureModulePointsDialog),
         OPERATION(IoUiOperation, IoUiHooks, RunConfigurePointsDialog),
         OPERATION(IoUiOperation, IoUiHooks, RunEditIoUnitDialog),
         OPERATION(IoUiOperation, IoUiHooks, RunEditSerialChannelDialog),
         OPERATION(IoUiOperation, IoUiHooks, OpenUnitDisplay),
         OPERATION(IoUiOperation, IoUiHooks, OpenAnalogPointView),
         OPERATION(IoUiOperation, IoUiHooks, OpenDigitalPointView),
         OPERATION(IoUiOperation, IoUiHooks, OpenViewUnits)});
    // Some names here occur in other areas too, such as RunConfigureIoDialog in the I/O area and
    // ChooseDatabaseReport in the report dialogs. Each is a function of its own with its own slot,
    // so the area given in the row matters.
    ExpectProvidesWhatItOverrides<StrategyUiHooks, StrategyUiOperation>(
        "strategy", hooks.Strategy(),
        {OPERATION(StrategyUiOperation, StrategyUiHooks, GetModeMenu),
         OPERATION(StrategyUiOperation, StrategyUiHooks, RunStrategyOptionsSheet),
         OPERATION(StrategyUiOperation, StrategyUiHooks, GetStrategyFramePlacement),
         OPERATION(StrategyUiOperation, StrategyUiHooks, IsAnyChildMaximized),
         OPERATION(StrategyUiOperation, StrategyUiHooks, GetWorkspacePaneLayout),
         OPERATION(StrategyUiOperation, StrategyUiHooks, ApplyStrategyFramePlacement),
         OPERATION(StrategyUiOperation, StrategyUiHooks, DockStrategyPane),
         OPERATION(StrategyUiOperation, StrategyUiHooks, RunSaveStrategyDialog),
         OPERATION(StrategyUiOperation, StrategyUiHooks, DestroyAllScriptEditors),
         OPERATION(StrategyUiOperation, StrategyUiHooks, CountOpenScriptEditors),
         OPERATION(StrategyUiOperation, StrategyUiHooks, RunSavePrompt),
         OPERATION(StrategyUiOperation, StrategyUiHooks, SetMainWindowTitle),
         OPERATION(StrategyUiOperation, StrategyUiHooks, SetStrategyTabLabel),
         OPERATION(StrategyUiOperation, StrategyUiHooks, IsDeveloperKeyHeld),
         OPERATION(StrategyUiOperation, StrategyUiHooks, OpenInTextEditor),
         OPERATION(StrategyUiOperation, StrategyUiHooks, IsControlKeyHeld),
         OPERATION(StrategyUiOperation, StrategyUiHooks, RunAboutBox),
         OPERATION(StrategyUiOperation, StrategyUiHooks, RunConfigureEnginesDialog),
         OPERATION(StrategyUiOperation, StrategyUiHooks, RunConfigureIoDialog),
         OPERATION(StrategyUiOperation, StrategyUiHooks, RunErrorLookupDialog),
         OPERATION(StrategyUiOperation, StrategyUiHooks, RunOpenChartDialog),
         OPERATION(StrategyUiOperation, StrategyUiHooks, RunEditPidDialog),
         OPERATION(StrategyUiOperation, StrategyUiHooks, RunEditPid2Dialog),
         OPERATION(StrategyUiOperation, StrategyUiHooks, RunPidControlOptionsDialog),
         OPERATION(StrategyUiOperation, StrategyUiHooks, RunConfigurePidDialog),
         OPERATION(StrategyUiOperation, StrategyUiHooks, RunEditEventReactionDialog),
         OPERATION(StrategyUiOperation, StrategyUiHooks, RunConfigureEventReactionsDialog),
         OPERATION(StrategyUiOperation, StrategyUiHooks, RunEventReactionGroupDialog),
         OPERATION(StrategyUiOperation, StrategyUiHooks, RunConfigureMomoDialog),
         OPERATION(StrategyUiOperation, StrategyUiHooks, RunSubroutineOptionsSheet),
         OPERATION(StrategyUiOperation, StrategyUiHooks, ConfigureSubroutineVariables),
         OPERATION(StrategyUiOperation, StrategyUiHooks, ConfigureSubroutineParameters),
         OPERATION(StrategyUiOperation, StrategyUiHooks, ChooseDatabaseReport)});
    ExpectProvidesWhatItOverrides<VariableUiHooks, VariableUiOperation>(
        "variables", hooks.Variables(),
        {OPERATION(VariableUiOperation, VariableUiHooks, RunEditVariableDialog),
         OPERATION(VariableUiOperation, VariableUiHooks, RunConfigureVariablesDialog),
         OPERATION(VariableUiOperation, VariableUiHooks, OpenVariableInspect),
         OPERATION(VariableUiOperation, VariableUiHooks, OpenCommunicationHandleInspect),
         OPERATION(VariableUiOperation, VariableUiHooks, OpenTableInspect),
         OPERATION(VariableUiOperation, VariableUiHooks, OpenPointerInspect)});
    // From here on the areas come from the process-wide Get functions. The set-up above must still
    // be alive, or these checks would compare the defaults with themselves and pass without
    // testing anything.
    ExpectProvidesWhatItOverrides<NxChartCopyDialog, NxChartCopyOperation>(
        "chart copy", NxChartCopyDialog::Get(), {OPERATION(NxChartCopyOperation, NxChartCopyDialog, Run)});
    // This area and the next have no row in the test of installed types. Their check holds for a
    // default object as well, since it neither overrides nor provides anything, so passing does
    // not show that a Qt version is installed.
    ExpectProvidesWhatItOverrides<NxInspectChooser, NxInspectChooserOperation>(
        "inspect chooser", NxInspectChooser::Get(),
        {OPERATION(NxInspectChooserOperation, NxInspectChooser, Open)});
    ExpectProvidesWhatItOverrides<NxIncludedFilesDialog, NxIncludedFilesOperation>(
        "included files dialog", NxIncludedFilesDialog::Get(),
        {OPERATION(NxIncludedFilesOperation, NxIncludedFilesDialog, Run)});
    ExpectProvidesWhatItOverrides<NxChartExchangeDialogs, NxChartExchangeOperation>(
        "chart exchange dialogs", NxChartExchangeDialogs::Get(),
        {OPERATION(NxChartExchangeOperation, NxChartExchangeDialogs, RunExportChartDialog),
         OPERATION(NxChartExchangeOperation, NxChartExchangeDialogs, RunImportChartDialog)});
    ExpectProvidesWhatItOverrides<NxStrategyReports, NxStrategyReportsOperation>(
        "strategy reports", NxStrategyReports::Get(),
        {OPERATION(NxStrategyReportsOperation, NxStrategyReports, PrintChartInstructions),
         OPERATION(NxStrategyReportsOperation, NxStrategyReports, PrintDatabase),
         OPERATION(NxStrategyReportsOperation, NxStrategyReports, PrintCrossReference),
         OPERATION(NxStrategyReportsOperation, NxStrategyReports, PrintBillOfMaterials),
         OPERATION(NxStrategyReportsOperation, NxStrategyReports, PrintIoPointMappings),
         OPERATION(NxStrategyReportsOperation, NxStrategyReports, PrintAllGraphics),
         OPERATION(NxStrategyReportsOperation, NxStrategyReports, WriteQaReport)});
    ExpectProvidesWhatItOverrides<NxReportDialogs, NxReportDialogsOperation>(
        "report dialogs", NxReportDialogs::Get(),
        {OPERATION(NxReportDialogsOperation, NxReportDialogs, ChooseDatabaseReport),
         OPERATION(NxReportDialogsOperation, NxReportDialogs, ChoosePointMappings),
         OPERATION(NxReportDialogsOperation, NxReportDialogs, RunPageSetupDialog)});
}

} // namespace
