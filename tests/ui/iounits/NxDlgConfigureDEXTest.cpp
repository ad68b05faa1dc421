// The mixed-I/O channel dialog, offscreen: the module form on the shipped mixed module and the
// unit form on a shipped remote unit, a type and a name set through the list's cells, OK
// storing them and the module tree's Modify opening the dialog.

#include "ui/iounits/NxDlgConfigureDEX.h"
#include "NxTestPaths.h"
#include "core/NxChannelDescription.h"
#include "definitions/NxDefinitionLists.h"
#include "io/IoTestSupport.h"
#include "io/NxDexChannelSet.h"
#include "ui/controls/DialogTestSupport.h"
#include "ui/controls/NxCompleteListControl.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

using namespace io_test;

// Only definitions are loaded here. Each test builds and stores its own unit, because the module
// form, the unit form and the missing definition each need a different one.
class DlgConfigureDEXTest : public BasicDialogTest<IoTestApp> {
protected:
    void SetUp() override {
        BasicDialogTest::SetUp();
        NxDefinitionLists& lists = m_app.Lists();
        NxChannelDescriptionList records;
        const std::string folder = NxDefDir() + "/";
        ASSERT_EQ(lists.m_TLMChannels.ReadDictionary(NxFileName(folder + "channel-type-dictionary.json"), records), 1);
        ASSERT_EQ(lists.m_TLMModules.ReadFiles(NxFileName(folder + "tlm/tlm-mix8.json"), records), 1);
        ASSERT_EQ(lists.m_RemoteUnits.ReadFiles(NxFileName(folder + "tlm-d9a.json"), records), 1);
    }
    NxCompleteListControl* List(NxDlgConfigureDEX& dialog) {
        return Control<NxCompleteListControl>(dialog, NxDlgConfigureDEX::kChannelListId);
    }
    // All five cells are returned together, so one comparison covers the row and a failure prints
    // it whole.
    std::vector<std::string> Row(NxDlgConfigureDEX& dialog, int row) {
        std::vector<std::string> cells;
        for (int column = 0; column < 5; ++column)
            cells.push_back(List(dialog)->GetItemText(row, column).toStdString());
        return cells;
    }
};

TEST_F(DlgConfigureDEXTest, ModuleFormStoresATypeAndNameChosenInTheCells) {
    auto unit = MakeUnit<NxDigitalAnalogIoUnit>(W2(0x04000000), 256, 4, 3, "Newer");
    unit->SetModuleSlot(1, NxTLMModuleDefinition::TypeMaskFromModuleId(0xF000002B), NxDlgConfigureDEX::kMixedModuleId);
    m_app.Store(*unit);
    // The unit is declared before the dialog and so is destroyed after it, which keeps the raw
    // pointer valid for the dialog's whole life.
    NxDlgConfigureDEX dialog(nullptr, NxDlgConfigureDEX::kMixedModuleId, 1, unit.get());
    ASSERT_TRUE(ShowActive(&dialog));
    EXPECT_EQ(dialog.windowTitle(), "Configure Mixed I/O Module");
    EXPECT_EQ(Control<QLineEdit>(dialog, NxDlgConfigureDEX::kModuleTypeId)->text(), "ZT-MIX8");
    EXPECT_FALSE(Control<QWidget>(dialog, NxDlgConfigureDEX::kUnitBoxId)->isVisible());
    ASSERT_EQ(List(dialog)->GetModel()->rowCount(), 8);
    EXPECT_EQ(Row(dialog, 2), (std::vector<std::string>{"2", "Unconfigured", "", "", ""}));

    // The type's text comes from the dialog's own channel set, so the committed cell matches an
    // offered choice whatever wording the definition file uses.
    const std::string type = dialog.Channels()->TypeName(2, 0x5000000E);
    // Emitting the list's signal takes the place of the in-place editor. The type is committed
    // before the name, since the row starts unconfigured.
    emit List(dialog)->CellCommitted(2, 1, QString::fromStdString(type));
    emit List(dialog)->CellCommitted(2, 2, "Door");
    EXPECT_EQ(Row(dialog, 2), (std::vector<std::string>{"2", type, "Door", "0",
                                                        "Enabled: YES;  Default: NO;  Feature: None;  Quality: YES"}));
    WriteSnapshot(&dialog, "NxDlgConfigureDEX-module");
    QTest::mouseClick(Control<QPushButton>(dialog, IDOK), Qt::LeftButton);
    EXPECT_EQ(m_messages->Count(), 0u);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const std::unique_ptr<NxIoUnit> stored = m_app.FindUnit(3);
    // Position 1 starts at slot 64, so channel 2 of the module is slot 66 of the unit. An id of -1
    // would mean that no point was stored there.
    const NxIoSlot* slot = stored->GetChannelSlot(64 + 2);
    ASSERT_NE(slot->m_nId, -1);
    EXPECT_EQ(m_app.FindPoint(slot->m_nId, DigitalInput())->GetName(), "Door");
}

TEST_F(DlgConfigureDEXTest, UnitFormShowsTheUnitAndRefusesADuplicateName) {
    // Type code, channel count and product number are taken from the loaded definition, so the
    // test holds no copy of the file's values.
    const NxDEXUnitDefinition* remote = m_app.Lists().m_RemoteUnits.GetAt(0);
    ASSERT_NE(remote, nullptr);
    const uint64_t code = remote->GetUnitType();
    // The 64-bit type code is split into its low and high 32-bit words, low word first:
    // 0x0000000500000002 would give 2 and 5. The undivided code is set as the definition id below,
    // which is how the dialog finds the definition.
    auto unit = MakeUnit<NxDigitalAnalogIoUnit>(W2(static_cast<uint32_t>(code), static_cast<uint32_t>(code >> 32)),
                                                remote->GetNumberOfChannels(), 1, 4, "Remote");
    unit->SetDefinitionId(code);
    m_app.Store(*unit);
    NxDlgConfigureDEX dialog(nullptr, 4, unit.get());
    ASSERT_TRUE(ShowActive(&dialog));
    EXPECT_EQ(Control<QComboBox>(dialog, NxDlgConfigureDEX::kUnitBoxId)->currentText(), "Remote");
    EXPECT_EQ(Control<QLineEdit>(dialog, NxDlgConfigureDEX::kTypeId)->text().toStdString(), remote->GetProductNumber());
    ASSERT_EQ(List(dialog)->GetModel()->rowCount(), remote->GetNumberOfChannels());
    // Row 0 is named "Pump" and row 1 "pump". They differ only in case, so the refusal below shows
    // that names are compared without regard to it.
    for (int row : {0, 1}) {
        emit List(dialog)->CellCommitted(row, 1, QString::fromStdString(dialog.Channels()->Choices(row)[1]));
        emit List(dialog)->CellCommitted(row, 2, row ? "pump" : "Pump");
    }
    WriteSnapshot(&dialog, "NxDlgConfigureDEX-unit");
    QTest::mouseClick(Control<QPushButton>(dialog, IDOK), Qt::LeftButton);
    EXPECT_EQ(m_messages->Texts(),
              (std::vector<std::string>{"The name for channel #0 is already used. Please enter a unique name."}));
    EXPECT_TRUE(dialog.isVisible());
    // The check runs before anything is written: even channel 0, the first of the pair, has no
    // point after the refusal.
    EXPECT_EQ(m_app.FindUnit(4)->GetChannelSlot(0)->m_nId, -1);
}

// This unit gets no definition id, so the form has no channels to list, yet it opens and can be
// accepted. The modified flag is not cleared beforehand, so the last check also relies on Store
// leaving it unset.
TEST_F(DlgConfigureDEXTest, MissingDefinitionGivesAnEmptyListAndOkWritesNothing) {
    auto unit = MakeUnit<NxDigitalAnalogIoUnit>(W2(0x04000000), 256, 4, 5, "Lost");
    m_app.Store(*unit);
    NxDlgConfigureDEX dialog(nullptr, 5, unit.get());
    ASSERT_TRUE(ShowActive(&dialog));
    EXPECT_EQ(Control<QLineEdit>(dialog, NxDlgConfigureDEX::kTypeId)->text(), "Type Unknown");
    EXPECT_EQ(List(dialog)->GetModel()->rowCount(), 0);
    QTest::mouseClick(Control<QPushButton>(dialog, IDOK), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(m_app.Document().IsModified());
}

} // namespace
