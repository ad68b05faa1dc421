// The event/reaction editor (NxDlgEditEventReaction) and the group names dialog
// (NxDlgEventReactionGroup), offscreen, on an analog unit with definitions written as records.

#include "UnitDialogTestSupport.h"

#include "core/NxOwnedAs.h"
#include "definitions/NxAnalogModuleDefinition.h"
#include "definitions/NxDefinitionLists.h"
#include "definitions/NxEventDefinition.h"
#include "definitions/NxReactionDefinition.h"
#include "items/events/NxEventReaction.h"
#include "items/events/NxEventReactionGroup.h"
#include "items/pid/NxPidLoop.h"
#include "platform/text/NxFormat.h"
#include "ui/controls/NxBalloon.h"
#include "ui/variables/NxDlgEditEventReaction.h"
#include "ui/variables/NxDlgEventReactionGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <bit>
#include <cmath>

using namespace unit_dialog_test;

namespace {

using Dlg = NxDlgEditEventReaction;

// The tests pick these items by name in the combos; the ids serve for storing them and for
// checking which operand was saved.
constexpr int kAiLimits = 10;  // AI_L: scaled 0 to 100 on a module 0 to 20, limits -1 and 21
constexpr int kAo = 11;        // AO: 0 to 100
constexpr int kAi4096 = 12;    // AI_W: span 4096 (no module)
constexpr int kTpo = 13;       // TPO: a digital output
constexpr int kHostLoop = 20;  // a loop with a host setpoint 10 to 90
constexpr int kPointLoop = 21; // a loop whose setpoint is a point

// Gives the dialogs one unit with four points, two PID loops and a small set of event and reaction
// definitions. The type names, labels and ranges that the tests expect come from the records
// parsed in SetUp, so a changed record changes the expected texts and limits as well.
class EventReactionTest : public UnitDialogTest {
protected:
    // The order matters: the base fixture comes first, and AI_L is stored before LOOP_POINT, which
    // refers to it as its setpoint. A fatal failure in here keeps the test body from running.
    void SetUp() override {
        UnitDialogTest::SetUp();
        NxDefinitionLists& lists = m_app.GetDefinitionLists();
        const int pair = NxDefinitionLists::AnalogUnitPair;
        for (const char* line :
             {"16,101,8,Value Above Limit,1,3,&Point,3,&Limit,1", "4,4,8,Inputs Match Pattern,0,0, ,4, ,0",
              "3,3,8,Output Above Count,0,10000000,&Output,3,&Count,0",
              "5,5,8,Event/Reaction Occurs,1,78,&Event/Reaction,0, ,0"}) {
            // A definition is parsed first and moved into the list after that, so a record that
            // fails to parse stops the set-up with its own text in the failure message.
            auto definition = std::make_unique<NxEventDefinition>();
            ASSERT_EQ(definition->ParseRecordLine(line), 1) << line;
            lists.m_Events[pair].Add(std::move(definition));
        }
        // The labels in a record tell which inputs a reaction has. Ramp names both a rate and an
        // endpoint, Set Value a value alone, and Set Outputs has no item label, which is why the
        // tests use Set Outputs when the reaction side should not matter.
        for (const char* line : {"1,1,8,Set Value,1,1,3,&Point,0,3,&Value,-1, ,0",
                                 "25,25,8,Ramp,1,1,3,&Point,0,3,&Rate,3,&Endpoint,0",
                                 "3,3,8,Set Setpoint,1,1,200,&PID Loop,0,3,&Setpoint,-1, ,0",
                                 "4,4,8,Set Outputs,0,0,0, ,0,4, ,-1, ,0"}) {
            auto definition = std::make_unique<NxReactionDefinition>();
            ASSERT_EQ(definition->ParseRecordLine(line), 1) << line;
            lists.m_Reactions[pair].Add(std::move(definition));
        }
        auto module = std::make_unique<NxAnalogModuleDefinition>();
        ASSERT_EQ(
            module->ParseRecordLine("0x0C;7;1;0;FFFFFFFF;0;AM: analog module;V;-1;0;20;21;4;F;0;0;0;0;0;V"),
            1);
        lists.m_AnalogInputs.Add(std::move(module));
        AddAnalog(AnalogInput(), kAiLimits, "AI_L", 0, 0.0f, 100.0f, 7);
        AddAnalog(AnalogOutput(), kAo, "AO", 1, 0.0f, 100.0f);
        AddAnalog(AnalogInput(), kAi4096, "AI_W", 2, 0.0f, 4096.0f);
        AddDigital(TpoOutput(), kTpo, "TPO", 3);
        StoreLoop(kHostLoop, "LOOP_HOST", PidSourceKind::Host);
        StoreLoop(kPointLoop, "LOOP_POINT", PidSourceKind::Point);
        // 40 event/reactions make two full groups of sixteen, 0 to 15 and 16 to 31. The remaining
        // eight, 32 to 39, fill no group, and the group names test relies on that.
        SetEventReactionCount(40);
    }
    // Hides the base method of the same name and adds an optional module definition. The base
    // stores the point; when a definition is given, the point is fetched again, changed and
    // written back. With the default of -1 the point stays as the base stored it, as for AO and
    // AI_W.
    void AddAnalog(const NxTypeMask& kind, int id, const char* name, int channel, float zero, float full,
                   int definition = -1) {
        UnitDialogTest::AddAnalog(kind, id, name, channel, zero, full);
        if (definition == -1)
            return;
        std::unique_ptr<NxLumenItem> item = Find(id, kind);
        static_cast<NxIoPoint&>(*item).SetDefinitionId(definition);
        ASSERT_EQ(Database().UpdateItem(*item, nullptr, 0, NxScopeStrategy, -1, 0, 0), 1);
    }
    // Both loops get the setpoint limits 10 to 90 and differ in where the setpoint comes from: a
    // host value of 50, inside the limits, or the point AI_L. A refusal of LOOP_POINT therefore
    // comes from its source and not from its limits.
    void StoreLoop(int id, const char* name, int setpointSource) {
        NxPidLoop loop;
        loop.SetId(id);
        loop.SetName(name);
        loop.SetTypeMask(W1(NxPidLoop::kOlderKind));
        loop.SetUnitId(kUnitId);
        if (setpointSource == PidSourceKind::Host)
            loop.SetSetpointHost(50.0f);
        else
            loop.SetSetpointItem(PidSourceKind::Point, kAiLimits);
        loop.m_fSetpointLowerLimit = 10.0f;
        loop.m_fSetpointUpperLimit = 90.0f;
        Store(loop);
    }
    // Rewrites the stored unit, so it has to run before a dialog is opened on it. A test may call
    // it again to replace the count from SetUp, as the one with 15 does. The reference unit points
    // into item, which must live until the update is done.
    void SetEventReactionCount(int count) {
        std::unique_ptr<NxLumenItem> item = Find(kUnitId, AllUnits());
        auto& unit = dynamic_cast<NxIoUnit&>(*item);
        unit.AllocateErGroups(count);
        unit.SetNumERs(count);
        ASSERT_EQ(Database().UpdateItem(unit, nullptr, 0, NxScopeStrategy, -1, 0, 0), 1);
    }
    // Describes a new event/reaction at number 3 of the unit, which lies within the 40 set up. The
    // notifier is optional; a test that counts change notices passes its own.
    static NxEventReactionEdit Adding(NxIoUnitChangeNotify* notify = nullptr) {
        NxEventReactionEdit edit;
        edit.m_bNew = 1;
        edit.m_nUnitId = kUnitId;
        edit.m_byNumber = 3;
        edit.m_pNotify = notify;
        return edit;
    }
    // Gives the id alone, so unit, number and values have to come from the stored item. No
    // notifier is set, and edits made this way reach no ChangeCounter.
    static NxEventReactionEdit Editing(int id) {
        NxEventReactionEdit edit;
        edit.m_nItemId = id;
        return edit;
    }
    // Matches the entry's full text, case included. Qt signals an index change only when the row
    // differs from the current one, so choosing the entry already shown does not run the dialog's
    // change handling. A failed assertion leaves this helper but not the calling test.
    static void Choose(const QWidget& dialog, int id, const char* entry) {
        auto* combo = Control<QComboBox>(dialog, id);
        const int row = combo->findText(QString::fromLatin1(entry));
        ASSERT_GE(row, 0) << entry;
        combo->setCurrentIndex(row);
    }
    // Setting text from code emits textChanged but not textEdited, and it works on a disabled
    // field too, which the online test makes use of.
    static void SetText(const QWidget& dialog, int id, const std::string& text) {
        Control<QLineEdit>(dialog, id)->setText(QString::fromStdString(text));
    }
    // A Qt widget counts as visible only while its parents are shown, so the dialog must be on
    // screen before this is asked.
    static bool Visible(const QWidget& dialog, int id) { return Control(dialog, id)->isVisible(); }
    // True means that the dialog closed, not that something was stored: in online mode OK closes
    // it with a rejected result. A refused OK leaves it open and gives false.
    static bool PressOk(NxLumenDialog& dialog) {
        Control<QPushButton>(dialog, NxLumenDialog::kOkId)->click();
        return !dialog.isVisible();
    }
    // The mask 0x78 takes in the bits 0x08, 0x10, 0x20 and 0x40. Group items carry 0x80 and so are
    // not counted here.
    int Count() {
        int count = 0;
        Database().CountItems(count, W1(0x78), NxScopeStrategy, -1, 0, 1);
        return count;
    }
    std::unique_ptr<NxEventReaction> Item(int id) {
        std::unique_ptr<NxLumenItem> item = Find(id, W1(0x78));
        return NxOwnedAs<NxEventReaction>(std::move(item));
    }
};

// ---- The editor ----

TEST_F(EventReactionTest, AddingStartsWithItsDefaultsAndThePendingName) {
    // An item waiting to be created lends its name to the dialog when its kind fits. This one has
    // bit 0x10, the kind the editor itself stores, so the name field starts with ER_Boiler.
    auto pending = std::make_unique<NxLumenItem>();
    pending->SetName("ER_Boiler");
    pending->SetTypeMask(W1(0x10));
    m_app.ExchangeItemOnTheFly(std::move(pending));
    Dlg dialog(Adding());
    ASSERT_TRUE(ShowActive(&dialog));
    EXPECT_EQ(dialog.windowTitle(), "Add Event/Reaction");
    EXPECT_EQ(Control<QLineEdit>(dialog, Dlg::kNameId)->text(), "ER_Boiler");
    EXPECT_TRUE(Control<QRadioButton>(dialog, Dlg::kInterruptNoId)->isChecked());
    EXPECT_TRUE(Control<QRadioButton>(dialog, Dlg::kScanYesId)->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(dialog, Dlg::kEnableId)->isChecked());
    EXPECT_EQ(Control<QComboBox>(dialog, Dlg::kEventValueTypeId)->currentText(), "Current");
    EXPECT_EQ(Control<QComboBox>(dialog, Dlg::kReactionValueTypeId)->currentText(), "Current");
    // The item combo: the unit's analog points by name; the mask rows hidden.
    auto* items = Control<QComboBox>(dialog, Dlg::kEventItemId);
    QStringList names;
    for (int i = 0; i < items->count(); ++i)
        names << items->itemText(i);
    // TPO is missing because it is a digital output, while the event type shown at the start, the
    // one labelled "&Point", takes analog points.
    EXPECT_EQ(names, QStringList({"AI_L", "AI_W", "AO"}));
    EXPECT_TRUE(Visible(dialog, Dlg::kEventItemId));
    EXPECT_FALSE(Visible(dialog, Dlg::kEventOnMaskId));
    EXPECT_FALSE(Visible(dialog, Dlg::kEventMaskButtonId));
    EXPECT_EQ(Control<QLabel>(dialog, Dlg::kEventItemLabelId)->text(), "&Point");
    WriteSnapshot(&dialog, "NxDlgEditEventReaction-items");

    // Clears the first pending item before the next is handed in. The new one has mask 0x4, which
    // is not an event/reaction kind, so the second dialog must start with an empty name.
    m_app.ExchangeItemOnTheFly(nullptr);
    auto other = std::make_unique<NxLumenItem>();
    other->SetName("PID_X");
    other->SetTypeMask(W1(0x4));
    m_app.ExchangeItemOnTheFly(std::move(other));
    Dlg second(Adding());
    ASSERT_TRUE(ShowActive(&second));
    EXPECT_EQ(Control<QLineEdit>(second, Dlg::kNameId)->text(), "");
}

TEST_F(EventReactionTest, MaskRowsShowTheMasksInEachRadix) {
    NxEventReaction stored;
    stored.SetId(50);
    stored.SetName("ER_M");
    stored.SetTypeMask(W1(0x10));
    stored.SetUnitId(kUnitId);
    stored.SetEventDefinitionId(4);
    // One value word carries both masks: 0x0005 for the inputs that must be on and 0x00FF for
    // those that must be off.
    stored.SetEventValue(NxEventReaction::MustOnOffValue(0x0005, 0x00FF));
    stored.SetReactionDefinitionId(4);
    stored.SetReactionValue(NxEventReaction::MustOnOffValue(0x0003, 0));
    // These bits are a NaN when read as a float, and a NaN is unequal even to itself. A float
    // comparison would report a change, yet OK at the end of this test must find nothing to store.
    stored.SetReactionValue2(0xFFFFFFFFu); // the endpoint of a reaction without one
    stored.SetEnabled(1);
    Store(stored);
    Dlg dialog(Editing(50));
    ASSERT_TRUE(ShowActive(&dialog));
    for (int id :
         {Dlg::kEventOnMaskId, Dlg::kEventOffMaskId, Dlg::kEventMaskButtonId, Dlg::kReactionOnMaskId})
        EXPECT_TRUE(Visible(dialog, id)) << id;
    EXPECT_FALSE(Visible(dialog, Dlg::kEventItemId));
    EXPECT_EQ(Control<QLabel>(dialog, Dlg::kEventItemLabelId)->text(), "Must On Mask:");
    auto masks = [&] {
        return std::make_pair(Control<QLineEdit>(dialog, Dlg::kEventOnMaskId)->text(),
                              Control<QLineEdit>(dialog, Dlg::kEventOffMaskId)->text());
    };
    // The same pair is read in three radixes: 5 and 255 in decimal, 101 and 11111111 in binary
    // (radix button 2), 5 and FF in hexadecimal (button 1).
    EXPECT_EQ(masks(), std::make_pair(QString("5"), QString("255")));
    Control<QRadioButton>(dialog, Dlg::kEventRadixId + 2)->click();
    EXPECT_EQ(masks(), std::make_pair(QString("101"), QString("11111111")));
    Control<QRadioButton>(dialog, Dlg::kEventRadixId + 1)->click();
    EXPECT_EQ(masks(), std::make_pair(QString("5"), QString("FF")));
    WriteSnapshot(&dialog, "NxDlgEditEventReaction-masks");
    // A type change keeps the mask words and the radix.
    Choose(dialog, Dlg::kEventTypeId, "Value Above Limit");
    Choose(dialog, Dlg::kEventTypeId, "Inputs Match Pattern");
    EXPECT_EQ(masks(), std::make_pair(QString("5"), QString("FF")));
    // Unchanged: OK stores nothing.
    EXPECT_TRUE(PressOk(dialog));
    // Both flags still being 0 shows that the changes of radix and type were not taken for edits
    // of the item.
    EXPECT_EQ(Flags(), std::make_pair(0, 0));
}

TEST_F(EventReactionTest, MissingItemsAreOfferedOrRefused) {
    Dlg dialog(Adding());
    ASSERT_TRUE(ShowActive(&dialog));
    auto* items = Control<QComboBox>(dialog, Dlg::kEventItemId);
    // Moving to Cancel asks nothing.
    items->setFocus();
    items->setEditText("AI_NONE");
    // Leaving the combo normally checks the typed name. Cancel is the exception, as a user who is
    // giving up should not be asked to create an item.
    Control(dialog, NxLumenDialog::kCancelId)->setFocus();
    // Runs the events still pending from the focus change, so that a check made late would show in
    // the count.
    QCoreApplication::processEvents();
    EXPECT_EQ(m_messages->Count(), 0u);
    // Another control: the question; No selects the first entry.
    items->setFocus();
    // The answer has to be queued before the focus moves, because the question comes up while the
    // combo is being left.
    m_messages->QueueAnswer(IDNO);
    Control(dialog, Dlg::kDescriptionId)->setFocus();
    QCoreApplication::processEvents();
    ASSERT_GE(m_messages->Count(), 1u) << m_messages->Texts().front();
    EXPECT_EQ(m_messages->Messages().front().text,
              "The specified I/O item does not exist. \nDo you wish to add it now?\n");
    EXPECT_EQ(items->currentText(), "AI_L");
    // An event/reaction cannot be created here.
    Choose(dialog, Dlg::kEventTypeId, "Event/Reaction Occurs");
    items->setFocus();
    items->setEditText("ER_NONE");
    Control(dialog, Dlg::kDescriptionId)->setFocus();
    QCoreApplication::processEvents();
    // Here the dialog informs and does not ask, so no answer is queued. Last() is read because the
    // earlier question is still in the list.
    EXPECT_EQ(m_messages->Last().text,
              "The specified event/reaction does not exist.\nYou cannot create additional "
              "event/reactions\nfrom within this dialog.\n");
}

TEST_F(EventReactionTest, OnlineModeDisablesEveryInputAndOkStoresNothing) {
    // The mode is set before the dialog is built, so the controls come up disabled from the start.
    m_app.SetMode(NxAppCore::modeOnline);
    Dlg dialog(Adding());
    ASSERT_TRUE(ShowActive(&dialog));
    for (int id : {1951, 1952, 1955, 1956, 1958, 1961, 1964, 1965, 1967, 1970, 1974, 1975, 1976, 1977})
        EXPECT_FALSE(Control(dialog, id)->isEnabled()) << id;
    SetText(dialog, Dlg::kNameId, "ER_1");
    Control<QPushButton>(dialog, NxLumenDialog::kOkId)->click();
    // The dialog does close on OK, so its result is what tells this apart from a successful add.
    // The item count then confirms that nothing was written.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(Count(), 0);
}

// One case for the OK check: the choices to make, then the texts to type by control id, then the
// outcome. The loop reads focusId as zero or non-zero, where zero means stored. For a refused row,
// a null message stands for the "Invalid Float" balloon; a stored row's message is not read.
struct ValueRow {
    const char* name;
    const char* eventType;
    const char* eventItem; // null: the first
    const char* valueType; // null: Current
    const char* reactionType;
    const char* reactionItem;
    std::vector<std::pair<int, std::string>> fields;
    int focusId; // 0: stored
    const char* message;
};

// AI_L's limits follow from its module: -1 and 21 on a range of 0 to 20 scale to -1/20 * 100 = -5
// and 21/20 * 100 = 105, so both are accepted and 105.5 is not. AO has no module and ends at its
// full scale of 100. The value type Total lifts that range, and even -3e38 passes.
TEST_F(EventReactionTest, OkChecksTheValuesAgainstTheirRanges) {
    // The bits are the float 429496.71875, which is also what the text 429496.72 parses to. Floats
    // of this size lie 0.03125 apart, so the next one, 429496.75, is the smallest value that must
    // be refused. Nine significant digits are enough to carry it through the text unchanged.
    const float digitalMax = std::bit_cast<float>(0x48D1B717u);
    const std::string nextFloat = NxFormat("%.9g", static_cast<double>(std::nextafter(digitalMax, 1e9f)));
    // The ramp rows use AI_W with its span of 4096: a rate of 81920, 20 times the span, passes and
    // 81921 fails. LOOP_HOST accepts its upper limit 90 and refuses 90.5. LOOP_POINT is refused
    // although 50 lies within its limits. The name "ai_l" collides with the point AI_L, so names
    // are compared without regard to case and across kinds of item.
    const ValueRow rows[] = {
        {"digitalTop",
         "Output Above Count",
         nullptr,
         nullptr,
         "Set Outputs",
         nullptr,
         {{1961, "429496.72"}},
         0,
         ""},
        {"digitalNext",
         "Output Above Count",
         nullptr,
         nullptr,
         "Set Outputs",
         nullptr,
         {{1961, nextFloat}},
         1961,
         nullptr},
        {"digitalNegative",
         "Output Above Count",
         nullptr,
         nullptr,
         "Set Outputs",
         nullptr,
         {{1961, "-0.5"}},
         1961,
         nullptr},
        {"inputLimitsLow",
         "Value Above Limit",
         "AI_L",
         nullptr,
         "Set Outputs",
         nullptr,
         {{1961, "-5"}},
         0,
         ""},
        {"inputLimitsHigh",
         "Value Above Limit",
         "AI_L",
         nullptr,
         "Set Outputs",
         nullptr,
         {{1961, "105"}},
         0,
         ""},
        {"inputBeyond",
         "Value Above Limit",
         "AI_L",
         nullptr,
         "Set Outputs",
         nullptr,
         {{1961, "105.5"}},
         1961,
         nullptr},
        {"outputScaled",
         "Value Above Limit",
         "AO",
         nullptr,
         "Set Outputs",
         nullptr,
         {{1961, "100.5"}},
         1961,
         nullptr},
        {"totalAnyFloat",
         "Value Above Limit",
         "AO",
         "Total",
         "Set Outputs",
         nullptr,
         {{1961, "-3e38"}},
         0,
         ""},
        {"rampLowest",
         "Inputs Match Pattern",
         nullptr,
         nullptr,
         "Ramp",
         "AI_W",
         {{1970, "0.00061"}, {1973, "1"}},
         0,
         ""},
        {"rampHighest",
         "Inputs Match Pattern",
         nullptr,
         nullptr,
         "Ramp",
         "AI_W",
         {{1970, "81920"}, {1973, "1"}},
         0,
         ""},
        {"rampAbove",
         "Inputs Match Pattern",
         nullptr,
         nullptr,
         "Ramp",
         "AI_W",
         {{1970, "81921"}, {1973, "1"}},
         1970,
         nullptr},
        {"hostSetpointTop",
         "Inputs Match Pattern",
         nullptr,
         nullptr,
         "Set Setpoint",
         "LOOP_HOST",
         {{1970, "90"}},
         0,
         ""},
        {"hostSetpointAbove",
         "Inputs Match Pattern",
         nullptr,
         nullptr,
         "Set Setpoint",
         "LOOP_HOST",
         {{1970, "90.5"}},
         1970,
         nullptr},
        {"pointSetpoint",
         "Inputs Match Pattern",
         nullptr,
         nullptr,
         "Set Setpoint",
         "LOOP_POINT",
         {{1970, "50"}},
         1967,
         "A PID loop that uses Host for the setpoint must be used."},
        {"noName",
         "Inputs Match Pattern",
         nullptr,
         nullptr,
         "Set Outputs",
         nullptr,
         {{1951, ""}},
         1951,
         "Please enter a name for the event/reaction.\n"},
        {"usedName",
         "Inputs Match Pattern",
         nullptr,
         nullptr,
         "Set Outputs",
         nullptr,
         {{1951, "ai_l"}},
         1951,
         "This name already exists. Please enter a\nunique name for the event/reaction.\n"},
        {"reservedName",
         "Inputs Match Pattern",
         nullptr,
         nullptr,
         "Set Outputs",
         nullptr,
         {{1951, "WHILE"}},
         1951,
         "This name is reserved, an instruction, or a subroutine.\n\nPlease enter a unique name for the "
         "event/reaction.\n"},
        {"noItem",
         "Value Above Limit",
         nullptr,
         nullptr,
         "Set Outputs",
         nullptr,
         {},
         1958,
         "An I/O item must be specified for the event."},
    };
    for (const ValueRow& row : rows) {
        SCOPED_TRACE(row.name);
        Dlg dialog(Adding());
        ASSERT_TRUE(ShowActive(&dialog));
        // A valid name is the starting point, so that a refusal comes from what the row sets. The
        // row on missing names overwrites it further down.
        SetText(dialog, Dlg::kNameId, "ER_1");
        // The type comes before the item, because it decides which items the combo offers.
        Choose(dialog, Dlg::kEventTypeId, row.eventType);
        if (row.eventItem)
            Choose(dialog, Dlg::kEventItemId, row.eventItem);
        // This case cannot be written as a choice, since the combo has no empty entry to pick, so
        // its text is cleared directly.
        if (std::string(row.name) == "noItem")
            Control<QComboBox>(dialog, Dlg::kEventItemId)->setEditText("");
        if (row.valueType)
            Choose(dialog, Dlg::kEventValueTypeId, row.valueType);
        Choose(dialog, Dlg::kReactionTypeId, row.reactionType);
        if (row.reactionItem)
            Choose(dialog, Dlg::kReactionItemId, row.reactionItem);
        // An event value left empty would stop OK before the part under test is reached, so it
        // gets a harmless 1. Mask events hide the field and are skipped.
        if (Visible(dialog, Dlg::kEventValueId) &&
            Control<QLineEdit>(dialog, Dlg::kEventValueId)->text().isEmpty())
            SetText(dialog, Dlg::kEventValueId, "1");
        // The row's texts go in last and replace the defaults above, such as the name ER_1 or the
        // event value 1.
        for (const auto& [id, text] : row.fields)
            SetText(dialog, id, text);
        const int before = Count();
        const bool closed = PressOk(dialog);
        EXPECT_EQ(closed, row.focusId == 0) << GetBalloonMessage();
        // The stored item is removed again, because the next row also uses the name ER_1 and would
        // be refused as a duplicate.
        if (row.focusId == 0) {
            std::unique_ptr<NxLumenItem> removed;
            Database().RemoveItem(removed, dialog.GetEdit().m_nItemId, W1(0x78), nullptr, 0, NxScopeStrategy,
                                  -1);
            continue;
        }
        // A refused OK must leave the number of stored event/reactions as it was, not merely keep
        // the dialog open.
        EXPECT_EQ(Count(), before);
        if (row.message)
            EXPECT_EQ(GetBalloonMessage(), row.message);
        else
            EXPECT_EQ(GetBalloonTitle(), "Invalid Float") << GetBalloonMessage();
        dialog.reject();
    }
}

TEST_F(EventReactionTest, OkStoresAndCancelLeavesTheStrategy) {
    ChangeCounter notify;
    // The unit's reference count is taken beforehand, so the later checks measure the change and
    // do not depend on what SetUp stored.
    const int unitRefs = UnitRefs();
    {
        Dlg cancelled(Adding(&notify));
        ASSERT_TRUE(ShowActive(&cancelled));
        SetText(cancelled, Dlg::kNameId, "ER_1");
        Control<QPushButton>(cancelled, NxLumenDialog::kCancelId)->click();
        EXPECT_EQ(Count(), 0);
        EXPECT_EQ(UnitRefs(), unitRefs);
    }
    Dlg adding(Adding(&notify));
    ASSERT_TRUE(ShowActive(&adding));
    SetText(adding, Dlg::kNameId, "ER_1");
    Choose(adding, Dlg::kEventItemId, "AO");
    SetText(adding, Dlg::kEventValueId, "50");
    Choose(adding, Dlg::kReactionTypeId, "Set Value");
    Choose(adding, Dlg::kReactionItemId, "AO");
    SetText(adding, Dlg::kReactionValueId, "25");
    ASSERT_TRUE(PressOk(adding));
    const int id = adding.GetEdit().m_nItemId;
    std::unique_ptr<NxEventReaction> item = Item(id);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->GetTypeMask(), W1(0x10));
    EXPECT_EQ(item->GetUnitId(), kUnitId);
    EXPECT_EQ(item->GetNumber(), 3);
    // The description was never filled in, and it is stored as a single blank, not as an empty
    // string.
    EXPECT_EQ(item->GetDescription(), " ");
    EXPECT_EQ(item->GetEventOperandId(), kAo);
    // Values are kept as 32-bit words, here holding the bits of a float. The cast reads them back
    // without a numeric conversion.
    EXPECT_EQ(std::bit_cast<float>(item->GetEventValue()), 50.0f);
    EXPECT_EQ(std::bit_cast<float>(item->GetReactionValue()), 25.0f);
    EXPECT_EQ(UnitRefs(), unitRefs + 1);
    EXPECT_EQ(notify.m_Units, std::vector<int>{kUnitId});
    EXPECT_EQ(Flags(), std::make_pair(1, 1));
    // Both flags are cleared so that the next check shows the effect of the second dialog alone.
    Doc().SetModifiedFlag(0);
    Doc().SetNeedsCompile(0);
    Dlg editing(Editing(id));
    ASSERT_TRUE(ShowActive(&editing));
    EXPECT_EQ(Control<QComboBox>(editing, Dlg::kEventItemId)->currentText(), "AO");
    EXPECT_EQ(Control<QLineEdit>(editing, Dlg::kEventValueId)->text(), "50");
    SetText(editing, Dlg::kDescriptionId, "Boiler");
    ASSERT_TRUE(PressOk(editing));
    // A new description sets the first flag but not the second, whereas adding the item set both.
    EXPECT_EQ(Flags(), std::make_pair(1, 0));
    EXPECT_EQ(Item(id)->GetDescription(), "Boiler");
    EXPECT_EQ(notify.m_Units.size(), 1u);
}

TEST_F(EventReactionTest, OpeningOnAUnitOf4096EventReactionsIsTimed) {
    for (int i = 0; i < 4096; ++i) {
        NxEventReaction item;
        // The ids run from 1000 to 5095 and so stay clear of the fixture's own, which end at 21.
        item.SetId(1000 + i);
        item.SetName(NxFormat("ER%04d", i));
        item.SetTypeMask(W1(0x10));
        item.SetUnitId(kUnitId);
        item.SetEventDefinitionId(5);
        item.SetReactionDefinitionId(4);
        Store(item);
    }
    QElapsedTimer timer;
    timer.start();
    Dlg dialog(Editing(1000));
    ASSERT_TRUE(ShowActive(&dialog));
    const qint64 elapsed = timer.elapsed();
    // The list holds the edited event/reaction too: all 4,096 are offered, with none left out.
    EXPECT_EQ(Control<QComboBox>(dialog, Dlg::kEventItemId)->count(), 4096);
    // The time is printed and not asserted, so a slow machine does not fail the test. It covers
    // building the dialog as well as showing it.
    std::printf("opening the event/reaction editor on 4,096 event/reactions: %lld ms (goal 100 ms)\n",
                static_cast<long long>(elapsed));
}

// ---- Group names ----

class GroupNamesTest : public EventReactionTest {
protected:
    QStringList Entries(NxDlgEventReactionGroup& dialog) {
        QStringList entries;
        auto* list = Control<QListWidget>(dialog, NxDlgEventReactionGroup::kGroupListId);
        for (int i = 0; i < list->count(); ++i)
            entries << list->item(i)->text();
        return entries;
    }
    QLineEdit* Name(NxDlgEventReactionGroup& dialog) {
        return Control<QLineEdit>(dialog, NxDlgEventReactionGroup::kNameId);
    }
    std::unique_ptr<NxEventReactionGroup> Group(int id) {
        std::unique_ptr<NxLumenItem> item = Find(id, W1(0x80));
        return NxOwnedAs<NxEventReactionGroup>(std::move(item));
    }
    // Fetches the unit anew on each call, so it sees what a dialog has just stored. The word is
    // the id of the group's item, or -1 while the group has no name.
    int GroupWord(int group) {
        std::unique_ptr<NxLumenItem> item = Find(kUnitId, AllUnits());
        return dynamic_cast<NxIoUnit&>(*item).GetErGroupWord(group);
    }
};

TEST_F(GroupNamesTest, GroupsOfSixteenAreListedAndNamed) {
    ChangeCounter notify;
    const int unitRefs = UnitRefs();
    // The dialog is opened for event/reaction 20, and 20 / 16 = 1 selects the second row.
    NxDlgEventReactionGroup dialog(kUnitId, 20, &notify);
    ASSERT_TRUE(ShowActive(&dialog));
    EXPECT_EQ(Entries(dialog), QStringList({"E/Rs 000 to 015", "E/Rs 016 to 031"}));
    EXPECT_EQ(Control<QListWidget>(dialog, NxDlgEventReactionGroup::kGroupListId)->currentRow(), 1);
    Name(dialog)->setText("GrpA");
    WriteSnapshot(&dialog, "NxDlgEventReactionGroup");
    // A selection change commits the name first.
    Control<QListWidget>(dialog, NxDlgEventReactionGroup::kGroupListId)->setCurrentRow(0);
    // The name belongs to the row being left, so group 1 must have received it although row 0 is
    // now selected.
    const int id = GroupWord(1);
    ASSERT_NE(id, -1);
    std::unique_ptr<NxEventReactionGroup> group = Group(id);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->GetName(), "GrpA");
    // Group 1 starts at 1 * 16 = 16 and ends fifteen further on, at 31.
    EXPECT_EQ(group->GetFirstEventReaction(), 16);
    EXPECT_EQ(group->GetLastEventReaction(), 31);
    EXPECT_EQ(UnitRefs(), unitRefs + 1);
    EXPECT_EQ(notify.m_Units, std::vector<int>{kUnitId});
    EXPECT_EQ(Flags(), std::make_pair(1, 1));
    EXPECT_TRUE(dialog.IsModified());
    EXPECT_EQ(Name(dialog)->text(), "");
    // Back on the named group: renaming renames, no new item.
    Control<QListWidget>(dialog, NxDlgEventReactionGroup::kGroupListId)->setCurrentRow(1);
    EXPECT_EQ(Name(dialog)->text(), "GrpA");
    Name(dialog)->setText("GrpB");
    ASSERT_TRUE(PressOk(dialog));
    EXPECT_EQ(Group(id)->GetName(), "GrpB");
    // Same id, same reference count and still one notice: a rename changes the existing item and
    // leaves the unit alone.
    EXPECT_EQ(GroupWord(1), id);
    EXPECT_EQ(UnitRefs(), unitRefs + 1);
    EXPECT_EQ(notify.m_Units.size(), 1u);
}

TEST_F(GroupNamesTest, NamesTakenOrInvalidAreRefused) {
    {
        // Names group 0 first, so that the rows below have a stored name to collide with.
        NxDlgEventReactionGroup naming(kUnitId, 0, nullptr);
        ASSERT_TRUE(ShowActive(&naming));
        Name(naming)->setText("GrpA");
        ASSERT_TRUE(PressOk(naming));
    }
    const struct {
        const char* name;
        const char* text;
        const char* message; // a message box, else balloon 449
    } rows[] = {
        {"caseOnly", "GRPA",
         "The name \"GRPA\" already exists. Please enter a\nunique name for the event/reaction group."},
        {"otherItem", "ai_l",
         "The name \"ai_l\" already exists. Please enter a\nunique name for the event/reaction group."},
        {"emptied", "", nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Without this, Last() could return the message of the previous row.
        m_messages->Clear();
        NxDlgEventReactionGroup dialog(kUnitId, 0, nullptr);
        ASSERT_TRUE(ShowActive(&dialog));
        Name(dialog)->setText(row.text);
        EXPECT_FALSE(PressOk(dialog));
        if (row.message) {
            EXPECT_EQ(m_messages->Last().text, row.message);
            // After a duplicate the dialog also empties the name field, besides staying open.
            EXPECT_EQ(Name(dialog)->text(), "");
        } else {
            EXPECT_EQ(GetBalloonMessage(),
                      "The name must start with a letter.\n\nAfter the first letter, any "
                      "combination of letters, numbers, \nand underscores may be used.\n");
        }
        dialog.reject();
    }
    EXPECT_EQ(Group(GroupWord(0))->GetName(), "GrpA");
}

TEST_F(GroupNamesTest, AUnitOfFewerThanSixteenHasNoGroups) {
    // 15 is one short of a full group, which leaves the list empty. OK must then close without
    // storing the typed name, as there is no group to carry it.
    SetEventReactionCount(15);
    NxDlgEventReactionGroup dialog(kUnitId, -1, nullptr);
    ASSERT_TRUE(ShowActive(&dialog));
    EXPECT_TRUE(Entries(dialog).isEmpty());
    Name(dialog)->setText("GrpA");
    EXPECT_TRUE(PressOk(dialog));
    int count = 0;
    Database().CountItems(count, W1(0x80), NxScopeStrategy, -1, 0, 1);
    EXPECT_EQ(count, 0);
}

} // namespace
