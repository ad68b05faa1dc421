// The serial channel editor offscreen: the types of the module's position, the name tests in
// their order, what OK stores and marks.

#include "ModPtTestSupport.h"

#include "core/NxOwnedAs.h"
#include "platform/strings/NxStrings.h"
#include "ui/controls/NxBalloon.h"
#include "ui/iounits/QtIoUiHooks.h"
#include "ui/points/NxDlgEditSerialChannel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace iounits_test {
namespace {

using Dlg = NxDlgEditSerialChannel;

class EditSerialChannelTest : public ModPtTest {
protected:
    void SetUp() override {
        ModPtTest::SetUp();
        m_unit = NewerUnit();
        // The serial module of position 2 offers two types at its first place, RS-485 by default.
        NxTLMModuleDefinition* module = m_app.Lists().m_TLMModules.FindByModuleId(0x0800000C);
        ASSERT_TRUE(module);
        auto types = std::make_unique<NxTLMChannelTypeList>();
        types->push_back(std::make_unique<NxTLMChannelDefinition>(87, "RS-232"));
        types->push_back(std::make_unique<NxTLMChannelDefinition>(88, "RS-485"));
        NxTLMChannelSlots& channelSlots = const_cast<NxTLMChannelSlots&>(module->GetChannelSlots());
        channelSlots.SetChannelTypes(0, 1, std::move(types));
        channelSlots.SetDefaultChannelTypeId(0, 1, 88);
        m_app.Document().SetNeedsCompile(0);
        m_app.Document().SetModifiedFlag(0);
    }
    std::unique_ptr<Dlg> Open(int addMode, int channel, int channelId) {
        auto dialog = std::make_unique<Dlg>(nullptr, addMode, 1, channel, channelId, 0x0800000C);
        EXPECT_TRUE(ShowActive(dialog.get()));
        return dialog;
    }
    QLineEdit& Name(Dlg& dialog) { return *Control<QLineEdit>(dialog, Dlg::kNameId); }
    QLineEdit& Description(Dlg& dialog) { return *Control<QLineEdit>(dialog, Dlg::kDescriptionId); }
    QComboBox& Types(Dlg& dialog) { return *Control<QComboBox>(dialog, Dlg::kTypeId); }
    void Ok(Dlg& dialog) { Control<QPushButton>(dialog, IDOK)->click(); }
    std::unique_ptr<NxSerialChannel> Stored(int id) {
        std::unique_ptr<NxLumenItem> item = m_app.Find(id, NxSerialChannel::Kind());
        return NxOwnedAs<NxSerialChannel>(std::move(item));
    }

    std::unique_ptr<NxIoUnit> m_unit;
};

TEST_F(EditSerialChannelTest, AddOffersThePositionsTypesAndStoresANewChannel) {
    auto dialog = Open(1, 129, -1);
    EXPECT_EQ(dialog->windowTitle(), "Add Serial Channel");
    QComboBox& types = Types(*dialog);
    ASSERT_EQ(types.count(), 2);
    EXPECT_EQ(types.itemText(0), "SER-2: RS-232");
    EXPECT_EQ(types.currentText(), "SER-2: RS-485");
    WriteSnapshot(dialog.get(), "NxDlgEditSerialChannel");

    Ok(*dialog);
    EXPECT_EQ(GetBalloonMessage(), "Please enter a name for the serial channel.\n");
    Name(*dialog).setText("Port2");
    Ok(*dialog);
    ASSERT_EQ(dialog->result(), QDialog::Accepted) << GetBalloonMessage();
    std::unique_ptr<NxSerialChannel> stored = Stored(dialog->GetChannelId());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->GetName(), "Port2");
    EXPECT_EQ(stored->GetDescription(), " ");
    EXPECT_EQ(stored->GetDefinitionId(), 88);
    EXPECT_EQ(stored->GetChannel(), 129);
    EXPECT_EQ(m_app.Document().GetNeedsCompile(), 1);
}

// (The name field repairs what is typed into a valid name, so the invalid-name text cannot be
// reached through it.)
TEST_F(EditSerialChannelTest, NameTestsRunInOrderUsedThenReserved) {
    struct Row {
        const char* name;
        int message;
    };
    const Row rows[] = {
        {"Temp", 433}, // used (and valid)
        {"Ser1", 433}, // used by the channel itself in add mode
        {"IF", 434},   // reserved
    };
    for (const Row& row : rows) {
        auto dialog = Open(1, 129, -1);
        Name(*dialog).setText(row.name);
        Ok(*dialog);
        EXPECT_NE(dialog->result(), QDialog::Accepted) << row.name;
        EXPECT_EQ(GetBalloonMessage(), NxStrings::Get(row.message)) << row.name;
        if (CurrentBalloon())
            CurrentBalloon()->close();
    }
}

TEST_F(EditSerialChannelTest, EditStoresWhatChangedAndMarksByKind) {
    // A description only: stored, modified, no compile needed.
    auto dialog = Open(0, 128, 30);
    EXPECT_EQ(dialog->windowTitle(), "Edit Serial Channel");
    EXPECT_EQ(Types(*dialog).currentText(), "SER-2: RS-485");
    Description(*dialog).setText("modem");
    Ok(*dialog);
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(Stored(30)->GetDescription(), "modem");
    EXPECT_EQ(m_app.Document().GetNeedsCompile(), 0);
    EXPECT_EQ(m_app.Document().IsModified(), 1);

    // A case-only rename is stored without the name tests (the name is its own).
    dialog = Open(0, 128, 30);
    Name(*dialog).setText("SER1");
    Ok(*dialog);
    ASSERT_EQ(dialog->result(), QDialog::Accepted) << GetBalloonMessage();
    EXPECT_EQ(Stored(30)->GetName(), "SER1");
    EXPECT_EQ(m_app.Document().GetNeedsCompile(), 1);

    // No type matches: OK is refused.
    dialog = Open(0, 128, 30);
    Types(*dialog).setCurrentIndex(-1);
    Ok(*dialog);
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(GetBalloonMessage().empty());
}

} // namespace
} // namespace iounits_test
