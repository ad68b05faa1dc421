// "Add Module" / "Edit Module" offscreen: the kind radios by unit and position, the module
// lists of both families, the point check against the chosen model on a real strategy
// database, and the automatic creation of the new module's points.

#include "ModPtTestSupport.h"

#include "ui/iounits/NxDlgConfigureModule.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <utility>

namespace iounits_test {
namespace {

using Dlg = NxDlgConfigureModule;

// Both codes are used as word 2 of a unit's type mask, by way of W2(), and they decide which
// family's module lists the dialog offers.
constexpr uint32_t kOlderCode = 0x00080000; // module-based, digital, analog and serial modules
constexpr uint32_t kNewerCode = 0x04000000;

// Fixture for the module dialog. A test makes a unit with Older() or Newer(), fills slots and
// points, opens the dialog on that unit and then reads the outcome back from the store with
// Stored() and Point().
class ConfigureModuleTest : public ModPtTest {
protected:
    // Builds a definition by parsing a text record and adds it to the input or the output list.
    void AddDigital(bool input, int id, const char* name, int channels) {
        auto definition = std::make_unique<NxDigitalModuleDefinition>();
        // The fields are separated by commas, so a name must not contain one. For id 602 the
        // record reads "0x10,602,602,0,FFFFFFFF,DI-AC4: 4-channel 120 V AC input,4,40000000,1"; an
        // output differs in the mask, 10000000.
        const std::string line = "0x10," + std::to_string(id) + "," + std::to_string(id) + ",0,FFFFFFFF," +
                                 name + "," + std::to_string(channels) + "," +
                                 (input ? "40000000" : "10000000") + ",1";
        // A failed ASSERT leaves just this helper, before the definition is added; the test itself
        // goes on with a shorter list.
        ASSERT_EQ(definition->ParseRecordLine(line), 1) << line;
        (input ? m_app.Lists().m_DigitalInputs : m_app.Lists().m_DigitalOutputs).Add(std::move(definition));
    }
    // Same path as for the digital modules, but the list later shows the types text as the
    // description, not the part of the name after the colon.
    void AddAnalog(bool input, int id, const char* name, int channels, const char* types) {
        auto definition = std::make_unique<NxAnalogModuleDefinition>();
        // Here the separator is a semicolon. For id 22 the record starts
        // "0x0C;22;22;0;FFFFFFFF;0;AI-I2: current input;V;" and ends with the channel count 2, a
        // run of fixed fields and "Current".
        const std::string line = "0x0C;" + std::to_string(id) + ";" + std::to_string(id) + ";0;FFFFFFFF;0;" +
                                 name + ";V;-10;-10;10;10;" + std::to_string(channels) + ";F;0;0;0;0;0;" +
                                 types;
        ASSERT_EQ(definition->ParseRecordLine(line), 1) << line;
        (input ? m_app.Lists().m_AnalogInputs : m_app.Lists().m_AnalogOutputs).Add(std::move(definition));
    }

    // An older unit "Unit" of 16 positions of 4 channels; positions 0 to 11 take digital modules.
    std::unique_ptr<NxIoUnit> Older(int id = 1) {
        // exchange returns the old flag and sets it in one step, so the definitions are added on
        // the first call alone. Tests that make several units would otherwise list each model more
        // than once.
        if (!std::exchange(m_bOlderTypes, true))
            AddOlderTypes();
        // 64 channels over 16 positions give 4 per module, so a module at position p owns channels
        // 4p to 4p+3: position 2 has 8 to 11, position 12 has 48 to 51.
        auto unit = MakeUnit<NxDigitalAnalogIoUnit>(W2(kOlderCode), 64, 16, id, "Unit");
        StoreUnit(*unit);
        return unit;
    }
    void AddOlderTypes() {
        // The mask 0x0FFF has bits 0 to 11 set, one for each position that takes digital modules;
        // 12 to 15 are left out.
        AddUnitType(kOlderCode, 64, 16, 0x0FFF);
        AddDigital(true, 602, "DI-AC4: 4-channel 120 V AC input", 4);
        // The blank at the end of the name is deliberate: the list test expects the description
        // without it.
        AddDigital(true, 603, "DI-DC2: 2-channel DC input ", 2);
        // Id 605 is the special case of the point check: its points must sit on even channels and
        // carry word 0 as 0x40000002 instead of 0x40000000.
        AddDigital(true, 605, "DI-QUAD4: 4-channel quadrature input", 4);
        // Shown with picture 25 where the other digital inputs have picture 0.
        AddDigital(true, 5001, "DI-HD: high density input", 4);
        AddDigital(false, 701, "DO-AC4: 4-channel AC output", 4);
        AddAnalog(true, 3500, "AI-V4: voltage input", 4, "Voltage");
        AddAnalog(true, 22, "AI-I2: current input", 2, "Current");
        m_app.AddSerialModule(5, 2);
    }
    // A newer unit of 16 positions of 64 channels with modules of every kind.
    std::unique_ptr<NxIoUnit> Newer(int id = 1) {
        // Same guard as in Older(), with a flag of its own, since one test may use both families.
        if (!std::exchange(m_bNewerTypes, true))
            AddNewerTypes();
        // 1024 channels over 16 positions give 64 per module, which is room for the largest model
        // below.
        auto unit = MakeUnit<NxDigitalAnalogIoUnit>(W2(kNewerCode), 1024, 16, id, "Newer");
        StoreUnit(*unit);
        return unit;
    }
    void AddNewerTypes() {
        AddUnitType(kNewerCode, 1024, 16, 0xFFFF);
        NxDefinitionLists& lists = m_app.Lists();
        // The dialog sorts these into its lists by the module id. The radio tests show 0x50000020
        // under digital input, 0x90000010 under digital output and 0xF000002B under mixed. Rows
        // appear in the order of adding, and the first one is preselected.
        lists.m_TLMModules.Add(NewerModule(0x5000001A, "DI-4", 4));
        lists.m_TLMModules.Add(NewerModule(0x50000020, "DI-8", 8));
        lists.m_TLMModules.Add(NewerModule(0x90000010, "DO-4", 4));
        lists.m_TLMModules.Add(NewerModule(0x60000010, "AI-2", 2));
        lists.m_TLMModules.Add(NewerModule(0x6000002A, "PWR-1", 64));
        lists.m_TLMModules.Add(NewerModule(0xF000002B, "MIX-1", 1));
        lists.m_TLMModules.Add(NewerModule(0x0800000C, "SER-2", 2));
        // Listed both as a digital input and as a communication module.
        lists.m_TLMModules.Add(NewerModule(0x5800001C, "DISER-2", 2));
    }

    // The dialog gets the address of the caller's unit, so the unit must outlive it. With addMode
    // 1 it opens as "Add Module", with 0 as "Edit Module" for the module already in the slot.
    std::unique_ptr<Dlg> Open(NxIoUnit& unit, int addMode, int position) {
        auto dialog = std::make_unique<Dlg>(nullptr, addMode, &unit, position);
        EXPECT_TRUE(ShowActive(dialog.get()));
        return dialog;
    }
    // The shown radios ("DI DO AI AO MX CO", '*' after the checked one), or the fixed-type label
    // in brackets.
    static std::string Kinds(Dlg& dialog) {
        // Indexed by the distance from kDigitalInputId, so the six radio ids must be consecutive
        // and in this order.
        const char* names[] = {"DI", "DO", "AI", "AO", "MX", "CO"};
        std::string text;
        for (int id = Dlg::kDigitalInputId; id <= Dlg::kCommunicationId; ++id) {
            auto* radio = Control<QRadioButton>(dialog, id);
            if (radio->isVisible())
                text += std::string(text.empty() ? "" : " ") + names[id - Dlg::kDigitalInputId] +
                        (radio->isChecked() ? "*" : "");
        }
        auto* fixed = Control<QLabel>(dialog, Dlg::kFixedTypeId);
        // When the kind is locked, the label comes first and any radios still visible would follow
        // it. An expected "[Digital Input]" therefore also proves that no radio is shown.
        return fixed->isVisible() ? "[" + fixed->text().toStdString() + "]" + text : text;
    }
    static QTreeWidget& List(Dlg& dialog) { return *Control<QTreeWidget>(dialog, Dlg::kModuleListId); }
    // One line per row: the three columns, the picture and '<' for the selected row.
    static std::string Rows(Dlg& dialog) {
        QTreeWidget& list = List(dialog);
        std::string text;
        for (int i = 0; i < list.topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = list.topLevelItem(i);
            // A row without a picture prints #-1, which keeps it apart from picture 0. A selected
            // row looks like "DO-AC4|4|4-channel AC output #3 <".
            text +=
                row->text(0).toStdString() + "|" + row->text(1).toStdString() + "|" +
                row->text(2).toStdString() + " #" +
                std::to_string(row->data(0, Dlg::kImageRole).isValid() ? row->data(0, Dlg::kImageRole).toInt()
                                                                       : -1) +
                (row == list.currentItem() ? " <" : "") + "\n";
        }
        return text;
    }
    // The type is the distance from the first radio's id. A real click() is used so that the
    // dialog reacts as it does to the user, not just to a changed check mark.
    static void Choose(Dlg& dialog, int type) {
        Control<QRadioButton>(dialog, Dlg::kDigitalInputId + type)->click();
    }
    // Finds the row by an exact match on the first column. No match or several fail the ASSERT,
    // which returns from this helper and leaves the selection as it was.
    static void SelectPart(Dlg& dialog, const char* part) {
        QTreeWidget& list = List(dialog);
        const QList<QTreeWidgetItem*> found = list.findItems(part, Qt::MatchExactly, 0);
        ASSERT_EQ(found.size(), 1) << part;
        list.setCurrentItem(found.front());
    }
    static void ClickOk(Dlg& dialog) { Control<QPushButton>(dialog, NxLumenDialog::kOkId)->click(); }
    // Reads the unit from the store again, so checks see what the dialog saved and not what the
    // test's own object holds.
    std::unique_ptr<NxIoUnit> Stored(int id = 1) { return m_app.FindUnit(id); }
    // Digital and analog points are found through different words of the type mask. The digital
    // search runs first and the analog one is tried when it finds nothing, so callers need not
    // know the kind.
    std::unique_ptr<NxIoPoint> Point(int id) {
        std::unique_ptr<NxIoPoint> digital = m_app.FindPoint(id, W0(0xF0000000u));
        return digital ? std::move(digital) : m_app.FindPoint(id, W1(0x3));
    }
    // Stores the point and enters its id in the channel slot of the caller's unit. The slot change
    // is made on that object alone, so the caller still has to write the unit back with
    // UpdateItem.
    void AttachAnalog(NxIoUnit& unit, int id, int channel, int definition, bool scaled) {
        NxAnalogPoint point;
        point.SetId(id);
        point.SetName("A" + std::to_string(id));
        point.SetTypeMask(AnalogInput());
        point.SetOwningUnitId(unit.GetId());
        point.SetChannel(channel);
        point.SetDefinitionId(definition);
        point.SetScaled(scaled ? 1 : 0);
        StorePoint(point);
        unit.SetChannelSlot(channel, AnalogInput(), id);
    }

    // gtest builds a new fixture for each test, so both flags start as false every time.
    bool m_bOlderTypes = false;
    bool m_bNewerTypes = false;
};

TEST_F(ConfigureModuleTest, TheRadiosFollowTheUnitAndThePosition) {
    struct Row {
        const char* name;
        bool newer;
        int addMode;
        int position;
        const char* kinds;
        const char* caption;
    };
    // The checked radio is the first one shown when adding, and the kind of the slot's module when
    // editing. Position 12 lies outside the digital mask 0x0FFF, so DI and DO are missing and AI
    // takes the check. A module that has a point shows its kind as fixed text. In the newer
    // family, communication is offered at position 1 but not at 5.
    const Row rows[] = {
        {"older, digital position", false, 1, 1, "DI* DO AI AO CO", "Add Module"},
        {"older, other position", false, 1, 12, "AI* AO CO", "Add Module"},
        {"older, empty analog output module", false, 0, 3, "DI DO AI AO* CO", "Edit Module"},
        {"older, module with a point", false, 0, 2, "[Digital Input]", "Edit Module"},
        {"newer, low position", true, 1, 1, "DI* DO AI AO MX CO", "Add Module"},
        {"newer, high position", true, 1, 5, "DI* DO AI AO MX", "Add Module"},
        {"newer, mixed module", true, 0, 6, "DI DO AI AO MX*", "Edit Module"},
    };
    int id = 0;
    for (const Row& row : rows) {
        // Each row gets a unit with its own id, since they are all stored in the same application.
        ++id;
        std::unique_ptr<NxIoUnit> unit = row.newer ? Newer(id) : Older(id);
        if (row.newer) {
            // The mask is worked out from the module id, so slot and id agree on the kind.
            unit->SetModuleSlot(6, NxTLMModuleDefinition::TypeMaskFromModuleId(0xF000002B), 0xF000002B);
        } else {
            unit->SetModuleSlot(3, AnalogOutput(), 4001);
            unit->SetModuleSlot(2, DigitalInput(), 602);
            // Channel 9 belongs to position 2 (9 / 4 = 2), which makes that module the one with a
            // point. Position 3 stays without points and keeps its radios. Point ids and names
            // include the row's id to stay unique.
            AttachDigital(*unit, 100 + id, 9, 602, ("Door" + std::to_string(id)).c_str(), DigitalInput());
        }
        auto dialog = Open(*unit, row.addMode, row.position);
        EXPECT_EQ(Kinds(*dialog), row.kinds) << row.name;
        EXPECT_EQ(dialog->windowTitle().toStdString(), row.caption) << row.name;
    }
}

TEST_F(ConfigureModuleTest, TheListsShowTheModelsOfTheKindWithTheirPictures) {
    std::unique_ptr<NxIoUnit> unit = Older();
    auto dialog = Open(*unit, 1, 2);
    // Part and description are the two halves of the definition's name, split at the colon. The
    // first row is selected without any action by the user.
    EXPECT_EQ(Rows(*dialog), "DI-AC4|4|4-channel 120 V AC input #0 <\n"
                             "DI-DC2|2|2-channel DC input #0\n"
                             "DI-QUAD4|4|4-channel quadrature input #0\n"
                             "DI-HD|4|high density input #25\n");
    WriteSnapshot(dialog.get(), "NxDlgConfigureModule");
    Choose(*dialog, Dlg::kDigitalOutput);
    EXPECT_EQ(Rows(*dialog), "DO-AC4|4|4-channel AC output #3 <\n");
    Choose(*dialog, Dlg::kAnalogInput);
    EXPECT_EQ(Rows(*dialog), "AI-V4|4|Voltage #25 <\nAI-I2|2|Current #4\n");
    Choose(*dialog, Dlg::kCommunication);
    EXPECT_EQ(Rows(*dialog), "SM|2|RS-232 #23 <\n");
    // Serial modules of the older family are not created point by point.
    EXPECT_FALSE(Control(*dialog, Dlg::kAutoCreateId)->isVisible());

    std::unique_ptr<NxIoUnit> newer = Newer(2);
    auto newerDialog = Open(*newer, 1, 1);
    // Newer modules have no description, so the third column is empty. DISER-2 is listed here and
    // again under communication below.
    EXPECT_EQ(Rows(*newerDialog), "DI-4|4| #25 <\nDI-8|8| #25\nDISER-2|2| #25\n");
    const std::pair<int, const char*> kinds[] = {{Dlg::kDigitalOutput, "DO-4|4| #25 <\n"},
                                                 {Dlg::kAnalogInput, "AI-2|2| #25 <\nPWR-1|64| #25\n"},
                                                 {Dlg::kMixed, "MIX-1|1| #25 <\n"},
                                                 {Dlg::kCommunication, "SER-2|2| #25 <\nDISER-2|2| #25\n"}};
    for (auto [type, rows] : kinds) {
        Choose(*newerDialog, type);
        EXPECT_EQ(Rows(*newerDialog), rows) << type;
        EXPECT_TRUE(Control(*newerDialog, Dlg::kAutoCreateId)->isVisible()) << type;
    }
    // Goes back to a kind with two rows so that the snapshot shows a filled list.
    Choose(*newerDialog, Dlg::kAnalogInput);
    WriteSnapshot(newerDialog.get(), "NxDlgConfigureModuleNewer");
}

// Going away and back tests both families: the older one starts again at its first row, the newer
// one keeps a module that the new list also contains.
TEST_F(ConfigureModuleTest, ATypeSwitchForgetsTheOlderChoiceKeepsTheNewerOneAndResetsTheFormat) {
    std::unique_ptr<NxIoUnit> unit = Older();
    auto dialog = Open(*unit, 1, 2);
    auto* format = Control<QLineEdit>(*dialog, Dlg::kNameFormatId);
    EXPECT_EQ(format->text(), "%1_%2_%3%4");
    Choose(*dialog, Dlg::kAnalogInput);
    SelectPart(*dialog, "AI-I2");
    // An edited format that must be gone after the next switch of the kind.
    format->setText("x%5");
    Choose(*dialog, Dlg::kDigitalInput);
    EXPECT_EQ(format->text(), "%1_%2_%3%4");
    Choose(*dialog, Dlg::kAnalogInput);
    // AI-I2 was chosen before, so the first row AI-V4 shows that the choice was dropped.
    EXPECT_EQ(List(*dialog).currentItem()->text(0), "AI-V4");

    std::unique_ptr<NxIoUnit> newer = Newer(2);
    auto newerDialog = Open(*newer, 1, 1);
    // DISER-2 is the one module in two lists, which makes it the one choice that can survive the
    // switch. Analog input does not list it, so there the first row, AI-2, is taken.
    SelectPart(*newerDialog, "DISER-2");
    Choose(*newerDialog, Dlg::kCommunication);
    EXPECT_EQ(List(*newerDialog).currentItem()->text(0), "DISER-2");
    Choose(*newerDialog, Dlg::kAnalogInput);
    EXPECT_EQ(List(*newerDialog).currentItem()->text(0), "AI-2");
}

TEST_F(ConfigureModuleTest, AutoCreateIsOffForThePowerAndMixedModules) {
    std::unique_ptr<NxIoUnit> unit = Newer();
    auto dialog = Open(*unit, 1, 1);
    auto* check = Control<QCheckBox>(*dialog, Dlg::kAutoCreateId);
    Choose(*dialog, Dlg::kAnalogInput);
    EXPECT_TRUE(check->isEnabled());
    // PWR-1 and AI-2 are in the same list, so the check box has to follow the selected row and not
    // just the radio.
    SelectPart(*dialog, "PWR-1");
    EXPECT_FALSE(check->isEnabled());
    SelectPart(*dialog, "AI-2");
    EXPECT_TRUE(check->isEnabled());
    Choose(*dialog, Dlg::kMixed);
    EXPECT_FALSE(check->isEnabled());
    // The name format follows the check box.
    Choose(*dialog, Dlg::kDigitalInput);
    // The box is unticked at opening, so the format starts disabled; the click below turns both
    // on.
    EXPECT_FALSE(Control(*dialog, Dlg::kNameFormatId)->isEnabled());
    check->click();
    EXPECT_TRUE(Control(*dialog, Dlg::kNameFormatId)->isEnabled());
}

TEST_F(ConfigureModuleTest, OkNeedsAModelAndANameFormat) {
    std::unique_ptr<NxIoUnit> unit = Older();
    auto dialog = Open(*unit, 1, 2);
    auto* ok = Control<QPushButton>(*dialog, NxLumenDialog::kOkId);
    // An empty list leaves nothing to select, which is what disables OK; choosing a kind with
    // models enables it again.
    Choose(*dialog, Dlg::kAnalogOutput); // no analog output module fits
    EXPECT_EQ(List(*dialog).topLevelItemCount(), 0);
    EXPECT_FALSE(ok->isEnabled());
    Choose(*dialog, Dlg::kDigitalInput);
    EXPECT_TRUE(ok->isEnabled());
    // Automatic creation is switched on first so that the name format is in use when OK is
    // pressed.
    Control<QCheckBox>(*dialog, Dlg::kAutoCreateId)->click();
    Control<QLineEdit>(*dialog, Dlg::kNameFormatId)->clear();
    ClickOk(*dialog);
    EXPECT_EQ(m_messages->Texts(), std::vector<std::string>{"The Name Format must not be empty!"});
    // The flags also hold the choice of buttons, so the mask picks out the icon part before
    // comparing.
    EXPECT_EQ(m_messages->Last().flags & MB_ICONMASK, MB_ICONEXCLAMATION);
    // A refused OK keeps the dialog open and must not touch anything: the slot in the store is
    // still empty and the document unmodified.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(Stored()->GetModuleSlot(2)->IsEmpty());
    EXPECT_EQ(m_app.Document().IsModified(), 0);
}

TEST_F(ConfigureModuleTest, ADoubleClickedRowIsTakenAsOk) {
    std::unique_ptr<NxIoUnit> unit = Older();
    auto dialog = Open(*unit, 1, 2);
    QTreeWidget& list = List(*dialog);
    QTreeWidgetItem* row = list.topLevelItem(1);
    list.setCurrentItem(row);
    // The signal is sent directly, so the test does not depend on where the row is drawn or on
    // double-click timing.
    emit list.itemDoubleClicked(row, 0);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // Row 1 is DI-DC2, id 603; the text gives the module id followed by the slot's type mask.
    EXPECT_EQ(SlotText(Stored()->GetModuleSlot(2)), "603/40000000.0");
    EXPECT_EQ(m_app.Document().GetNeedsCompile(), 1);
}

// The point check against the chosen model of an older module at position 2 (channels 8 to 11).
TEST_F(ConfigureModuleTest, ThePointsMustFitTheChosenModel) {
    struct Row {
        const char* name;
        int module;
        std::vector<int> channels; // the points' channels (ids 10, 11, ...)
        const char* part;
        bool accepted;
        uint32_t kind; // word 0 of every point afterwards
    };
    // Counted from channel 8, the first of position 2: channel 10 is the third point and does not
    // fit the 2 channels of DI-DC2, while 8 and 9 do. DI-QUAD4 refuses the odd channel 9 and
    // accepts 8 and 10, whose word 0 then becomes 0x40000002. Leaving 605 turns it back to
    // 0x40000000.
    const Row rows[] = {
        {"point above the channel count", 602, {8, 10}, "DI-DC2", false, 0x40000000},
        {"points below the channel count", 602, {8, 9}, "DI-DC2", true, 0x40000000},
        {"605 with a point on an odd channel", 602, {9}, "DI-QUAD4", false, 0x40000000},
        {"605 with points on even channels", 602, {8, 10}, "DI-QUAD4", true, 0x40000002},
        {"away from 605", 605, {8, 10}, "DI-AC4", true, 0x40000000},
    };
    int unitId = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_messages->Clear();
        std::unique_ptr<NxIoUnit> unit = Older(++unitId);
        unit->SetModuleSlot(2, DigitalInput(), row.module);
        // Points must start with the mask that goes with the module they are on, as a refused
        // change is expected to leave exactly this value.
        const uint32_t before = row.module == 605 ? 0x40000002 : 0x40000000;
        // Unit 1 gets ids 10 and 11, unit 2 gets 20 and so on, so rows do not collide as long as a
        // unit has at most ten points.
        auto pointId = [unitId](size_t i) { return unitId * 10 + static_cast<int>(i); };
        for (size_t i = 0; i < row.channels.size(); ++i)
            AttachDigital(*unit, pointId(i), row.channels[i], row.module,
                          ("P" + std::to_string(pointId(i))).c_str(), W0(before));
        // Writes the slots to the store before opening. The refused rows compare the stored slot
        // with the old module, which would not be there otherwise.
        m_app.GetDataDude().UpdateItem(*unit, nullptr, 0, NxScopeStrategy, -1, 0, 0);
        auto dialog = Open(*unit, 0, 2);
        SelectPart(*dialog, row.part);
        // The row's user data is the address of its definition, kept as an integer. The cast back
        // is right for digital rows alone, which is what this test selects. The id is read before
        // OK, while the row is still at hand.
        const int chosen = static_cast<const NxDigitalModuleDefinition*>(
                               reinterpret_cast<const void*>(
                                   List(*dialog).currentItem()->data(0, Qt::UserRole).value<quintptr>()))
                               ->GetId();
        ClickOk(*dialog);
        EXPECT_EQ(dialog->result() == QDialog::Accepted, row.accepted);
        if (!row.accepted) {
            EXPECT_EQ(m_messages->Texts(),
                      std::vector<std::string>{"Unable to change module type.\n\nThe current module type has "
                                               "points configured in positions unavailable on the new module "
                                               "type."});
        }
        // Slot, points and masks must change together or not at all, so each is compared with
        // either the new or the old value.
        EXPECT_EQ(Stored(unitId)->GetModuleSlot(2)->m_nId, row.accepted ? chosen : row.module);
        for (size_t i = 0; i < row.channels.size(); ++i) {
            std::unique_ptr<NxIoPoint> point = Point(pointId(i));
            ASSERT_TRUE(point);
            EXPECT_EQ(point->GetDefinitionId(), row.accepted ? chosen : row.module);
            EXPECT_EQ(point->GetTypeMask().GetWord(0), row.accepted ? row.kind : before);
        }
    }
}

// Analog points with scaling: one question for all; No leaves every point, the slot and the
// unit as they were, also the points checked before the scaled one.
TEST_F(ConfigureModuleTest, ScaledAnalogPointsAreResetOnlyAfterYes) {
    // No has to come first: both passes share one document, and the Yes pass sets the compile flag
    // that the No pass expects to be 0.
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer == IDYES ? "Yes" : "No");
        const bool yes = answer == IDYES;
        // Separate units, 1 with points 10 and 11 and 2 with points 20 and 21, so the second pass
        // does not start from the results of the first.
        const int unitId = yes ? 2 : 1, first = unitId * 10;
        m_messages->Clear();
        std::unique_ptr<NxIoUnit> unit = Older(unitId);
        // Position 12 is the first one past the digital positions; its channels start at 48. AI-I2
        // has 2 channels, so points on 48 and 49 fit and the scaling question is the one thing
        // left to decide.
        unit->SetModuleSlot(12, AnalogInput(), 3500);
        // The unscaled point is on the lower channel, so a change made point by point before
        // asking would show up on it after No.
        AttachAnalog(*unit, first, 48, 3500, false);
        AttachAnalog(*unit, first + 1, 49, 3500, true);
        m_app.GetDataDude().UpdateItem(*unit, nullptr, 0, NxScopeStrategy, -1, 0, 0);
        auto dialog = Open(*unit, 0, 12);
        SelectPart(*dialog, "AI-I2");
        // The answer must be queued before the click, because the question comes up while OK is
        // being handled.
        m_messages->QueueAnswer(answer);
        ClickOk(*dialog);
        EXPECT_EQ(m_messages->Count(), 1u);
        EXPECT_EQ(dialog->result() == QDialog::Accepted, yes);
        EXPECT_EQ(Stored(unitId)->GetModuleSlot(12)->m_nId, yes ? 22 : 3500);
        for (int id : {first, first + 1})
            EXPECT_EQ(Point(id)->GetDefinitionId(), yes ? 22 : 3500) << id;
        // The scaling is a property of analog points, so ownership is moved from the general
        // pointer into a typed one; the ASSERT below stops the test if the point is of another
        // kind.
        auto scaled =
            std::unique_ptr<NxAnalogPoint>(dynamic_cast<NxAnalogPoint*>(Point(first + 1).release()));
        ASSERT_TRUE(scaled);
        // Yes clears the scaling along with the change of the module; No keeps it.
        EXPECT_EQ(scaled->IsScaled(), yes ? 0 : 1);
        EXPECT_EQ(m_app.Document().GetNeedsCompile(), yes ? 1 : 0);
    }
}

TEST_F(ConfigureModuleTest, AutoCreateNamesThePointsFromTheFormat) {
    std::unique_ptr<NxIoUnit> unit = Older();
    // Takes the name that the third new point would get. The default format "%1_%2_%3%4" gives
    // "di", the unit's name, position 08 and then 02 for that point.
    auto taken = MakePoint(DigitalOutput(), 900, 7, 0, -1, "di_Unit_0802");
    m_app.Store(*taken);
    auto dialog = Open(*unit, 1, 8);
    Control<QCheckBox>(*dialog, Dlg::kAutoCreateId)->click();
    ClickOk(*dialog);
    // The conflict is reported once but does not stop the rest: the dialog still closes as
    // accepted.
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(m_messages->Count(), 1u); // the name conflict
    std::unique_ptr<NxIoUnit> stored = Stored();
    EXPECT_EQ(SlotText(stored->GetModuleSlot(8)), "602/40000000.0");
    std::vector<std::string> names;
    // Position 8 owns channels 32 to 35 (8 * 4 = 32). An empty slot becomes "-", so the expected
    // list also shows that channel 34 got no point under some other name, and that 35 was still
    // created after the conflict.
    for (int channel = 32; channel < 36; ++channel) {
        const NxIoSlot* slot = stored->GetChannelSlot(channel);
        std::unique_ptr<NxIoPoint> point = slot->IsEmpty() ? nullptr : Point(slot->m_nId);
        names.push_back(point ? point->GetName() : "-");
    }
    EXPECT_EQ(names, (std::vector<std::string>{"di_Unit_0800", "di_Unit_0801", "-", "di_Unit_0803"}));
    EXPECT_EQ(m_app.Document().IsModified(), 1);
    EXPECT_EQ(m_app.Document().GetNeedsCompile(), 1);
}

} // namespace
} // namespace iounits_test
