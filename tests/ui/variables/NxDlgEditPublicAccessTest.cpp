// The public access representation editor, offscreen: the settings each kind offers, the index
// and bit checks of OK, the start of an Add and the frame that follows the setting.

#include "ui/variables/NxDlgEditPublicAccess.h"
#include "items/NxPublicAccessRepresentation.h"
#include "ui/controls/NxBalloon.h"
#include "ui/variables/NxDlgEditVariable.h"
#include "ui/variables/VariableDialogTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using Dlg = NxDlgEditPublicAccess;

// Nothing is stored in the strategy by these tests: each dialog works directly on a record that
// the test owns and can inspect afterwards.
class EditPublicAccessTest : public VariableDialogTest {};

QStringList Entries(QComboBox* combo) {
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// The kinds fall into three groups: pointers and communication handles show neither check boxes
// nor frame, floats and timers show the check boxes only, and integers and tables show both.
TEST_F(EditPublicAccessTest, EachKindOffersItsOwnSettings) {
    struct Row {
        const char* name;
        uint32_t kind;
        bool checkBoxes;
        bool frame;
        QStringList entries;
        QString kindText;
    } rows[] = {
        {"pointer", 0x80000000u, false, false, {}, ""},
        {"communicationHandle", 0x40000, false, false, {}, ""},
        {"float", 0x10, true, false, {}, ""},
        {"upTimer", 0x2000, true, false, {}, ""},
        {"integer32", 0x8, true, true, {"Integer 32", "Boolean", "One Bit"}, "Integer 32"},
        {"integer64", 0x4000, true, true, {"Integer 64", "One Bit"}, "Integer 64"},
        {"integer32Table",
         0x100,
         true,
         true,
         {"All Elements", "Range of Elements", "One Element", "One Bit of One Element"},
         "Integer 32 Table"},
        {"integer64Table",
         0x10000,
         true,
         true,
         {"All Elements", "Range of Elements", "One Element", "One Bit of One Element"},
         "Integer 64 Table"},
        {"floatTable",
         0x200,
         true,
         true,
         {"All Elements", "Range of Elements", "One Element"},
         "Float Table"},
        {"stringTable",
         0x800,
         true,
         true,
         {"All Elements", "Range of Elements", "One Element"},
         "String Table"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        NxPublicAccessRepresentation record;
        // A fresh record for each row keeps one kind's setting from reaching the next. The length
        // of 10 is passed for single variables too and does not change what they offer.
        Dlg dialog(nullptr, 1, row.kind, 10, "Tank", record);
        ASSERT_TRUE(ShowActive(&dialog));
        EXPECT_EQ(Control<QCheckBox>(dialog, Dlg::kMakePublicId)->isVisible(), row.checkBoxes);
        EXPECT_EQ(Control<QCheckBox>(dialog, Dlg::kAllowWriteId)->isVisible(), row.checkBoxes);
        EXPECT_EQ(Control<QGroupBox>(dialog, Dlg::kFrameId)->isVisible(), row.frame);
        // Where the frame is hidden the box must be empty as well, not just out of sight.
        EXPECT_EQ(Entries(Control<QComboBox>(dialog, Dlg::kRepresentAsId)), row.entries);
        EXPECT_EQ(Control<QLabel>(dialog, Dlg::kKindTextId)->text(), row.kindText);
        EXPECT_EQ(Control<QLineEdit>(dialog, Dlg::kNameId)->text(), "Tank");
    }
}

TEST_F(EditPublicAccessTest, AddStartsClearWithOkOffUntilMadePublic) {
    NxPublicAccessRepresentation record;
    // The 1 opens the dialog to add, the 0 used further down opens it to edit; the window title
    // shows which.
    Dlg dialog(nullptr, 1, 0x100, 10, "Levels", record);
    ASSERT_TRUE(ShowActive(&dialog));
    EXPECT_EQ(dialog.windowTitle(), "Add Public Access Attribute Representation");
    auto* makePublic = Control<QCheckBox>(dialog, Dlg::kMakePublicId);
    auto* ok = Control<QPushButton>(dialog, NxLumenDialog::kOkId);
    EXPECT_FALSE(makePublic->isChecked());
    EXPECT_FALSE(Control<QCheckBox>(dialog, Dlg::kAllowWriteId)->isChecked());
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_FALSE(Control<QComboBox>(dialog, Dlg::kRepresentAsId)->isEnabled());
    EXPECT_EQ(Control<QComboBox>(dialog, Dlg::kRepresentAsId)->currentText(), "All Elements");
    // click() also emits clicked, as a user's click does, whereas setChecked() would emit only
    // toggled.
    makePublic->click();
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_TRUE(Control<QComboBox>(dialog, Dlg::kRepresentAsId)->isEnabled());
    EXPECT_TRUE(Control<QCheckBox>(dialog, Dlg::kAllowWriteId)->isEnabled());
}

TEST_F(EditPublicAccessTest, OkChecksIndexAndBitRanges) {
    struct Row {
        const char* name;
        uint32_t kind;
        // The number of elements in a table, so the highest index is one less: 8 elements allow 0
        // to 7. Single variables pass 0.
        uint32_t length;
        // For tables 1 is a range, 2 one element and 3 one bit of one element. For single integers
        // 2 is one bit.
        uint32_t setting;
        const char *index, *end, *bit;
        // The end of a range must lie above its start, so the lowest end allowed is start + 1.
        // Start 7 of 8 elements leaves "8 to 7", which no entry can meet, and a table of one
        // element leaves "1 to 0". The bit limit follows the element: 31 for integer 32 and 63 for
        // integer 64. Text that is no number gets its own message instead of a range.
        const char* message; // empty: accepted
        // Compared only for accepted rows; rejected rows leave them at 0.
        uint32_t start, endStored, bitStored;
    } rows[] = {
        {"rangeOnLengthOne", 0x100, 1, 1, "0", "1", "",
         "End Index must be a valid unsigned integer value in the range of 1 to 0.", 0, 0, 0},
        {"range3To7Of8", 0x100, 8, 1, "3", "7", "", "", 3, 7, 0},
        {"rangeFrom7Of8", 0x200, 8, 1, "7", "7", "",
         "End Index must be a valid unsigned integer value in the range of 8 to 7.", 0, 0, 0},
        {"elementOutside", 0x800, 8, 2, "8", "", "",
         "Table Index must be a valid unsigned integer value in the range of 0 to 7.", 0, 0, 0},
        {"bit63OnInteger64", 0x4000, 0, 2, "", "", "63", "", 0, 0, 63},
        {"bit32OnInteger32", 0x8, 0, 2, "", "", "32",
         "Bit Position must be a valid unsigned integer value in the range of 0 to 31.", 0, 0, 0},
        {"bit31OfInteger32Element", 0x100, 5, 3, "4", "", "31", "", 4, 0, 31},
        {"bit63OfInteger64Element", 0x10000, 5, 3, "4", "", "63", "", 4, 0, 63},
        {"bitNotANumber", 0x8, 0, 2, "", "", "x", "Bit Position must be a valid unsigned long integer value.",
         0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        NxPublicAccessRepresentation record;
        // The test never touches the Represent As box: the dialog takes its setting from the
        // record, even when adding.
        record.m_dwRepresentAsSetting = row.setting;
        // Number and owner are not edited in the dialog, so they get values other than zero that
        // would show if OK overwrote the whole record.
        record.m_nRepresentationNumber = 9;
        record.m_IdOfOwner = 4;
        Dlg dialog(nullptr, 1, row.kind, row.length, "T", record);
        ASSERT_TRUE(ShowActive(&dialog));
        // OK stays disabled until the attribute is made public, so this must come before the click
        // on OK.
        Control<QCheckBox>(dialog, Dlg::kMakePublicId)->click();
        // All three fields are filled in every row, also those the setting does not use, which get
        // empty text. An unused empty field must not stop OK.
        Type(Control(dialog, Dlg::kIndexId), row.index);
        Type(Control(dialog, Dlg::kEndIndexId), row.end);
        Type(Control(dialog, Dlg::kBitPositionId), row.bit);
        QTest::mouseClick(Control<QPushButton>(dialog, NxLumenDialog::kOkId), Qt::LeftButton);
        if (*row.message) {
            EXPECT_TRUE(dialog.isVisible()) << "stays open";
            EXPECT_EQ(GetBalloonMessage(), row.message);
            EXPECT_EQ(record.m_dwRepresentAsSetting, row.setting) << "the record is untouched";
            // No partial write either: in rangeFrom7Of8 the start 7 is valid on its own, yet it is
            // not stored because the end fails.
            EXPECT_EQ(record.m_dwStartIndex, 0u);
            continue;
        }
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(record.m_dwStartIndex, row.start);
        // Settings without a range expect 0 here, since a single element is kept in the start
        // index alone.
        EXPECT_EQ(record.m_dwEndIndex, row.endStored);
        EXPECT_EQ(record.m_dwBitPosition, row.bitStored);
        EXPECT_EQ(record.m_nRepresentationNumber, 9) << "number and owner stay";
        EXPECT_EQ(record.m_IdOfOwner, 4);
    }
}

TEST_F(EditPublicAccessTest, EditShowsTheEntryAndItsTextReadsAsOneLine) {
    NxPublicAccessRepresentation record;
    // The kind in the mask decides how the setting reads: 3 on a table means one bit of one
    // element, so the text names both an index and a bit.
    record.m_OwnerTypeMask = W3(0x100);
    record.m_bWriteCapability = 1;
    record.m_dwRepresentAsSetting = 3;
    record.m_dwStartIndex = 4;
    record.m_dwBitPosition = 7;
    EXPECT_EQ(NxDlgEditVariable::GetRepresentationText(record),
              "Readable, Allow Writing; Table Index: 4; Bit: 7");

    // The fields are filled from the record: 4 goes to the index field and 7 to the bit field.
    Dlg dialog(nullptr, 0, 0x100, 10, "T", record);
    ASSERT_TRUE(ShowActive(&dialog));
    EXPECT_EQ(dialog.windowTitle(), "Edit Public Access Attribute Representation");
    EXPECT_TRUE(Control<QCheckBox>(dialog, Dlg::kMakePublicId)->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(dialog, Dlg::kAllowWriteId)->isChecked());
    EXPECT_EQ(Control<QLineEdit>(dialog, Dlg::kIndexId)->text(), "4");
    EXPECT_EQ(Control<QLineEdit>(dialog, Dlg::kBitPositionId)->text(), "7");
    // One index field serves two settings, and only its label changes: Table Index for a single
    // element, Start Index for a range.
    EXPECT_TRUE(Control<QLabel>(dialog, Dlg::kTableIndexLabelId)->isVisible());
    EXPECT_FALSE(Control<QLabel>(dialog, Dlg::kStartIndexLabelId)->isVisible());

    // An integer 64 variable's bit shows "One Bit" and its field on the first row.
    NxPublicAccessRepresentation bit;
    bit.m_OwnerTypeMask = W3(0x4000);
    // The setting is not the position in the box. One Bit is stored as 2 for integer 64 as well,
    // though its list has just two entries and One Bit is the second, at position 1.
    bit.m_dwRepresentAsSetting = 2;
    // Bit 40 exists only in the 64 bit kinds; an integer 32 stops at 31.
    bit.m_dwBitPosition = 40;
    // "Allow Writing" is missing because the write capability was not set, and there is no index
    // because this is not a table.
    EXPECT_EQ(NxDlgEditVariable::GetRepresentationText(bit), "Readable; Bit: 40");
    Dlg variable(nullptr, 0, 0x4000, 0, "V", bit);
    ASSERT_TRUE(ShowActive(&variable));
    EXPECT_EQ(Control<QComboBox>(variable, Dlg::kRepresentAsId)->currentText(), "One Bit");
    EXPECT_EQ(Control<QLineEdit>(variable, Dlg::kBitPositionId)->text(), "40");
    int row = -1, column = -1, span = 0;
    auto* frame = Control<QGroupBox>(variable, Dlg::kFrameId);
    auto* grid = static_cast<QGridLayout*>(frame->layout());
    // Both spans go into the same variable because neither is used. If the field were not in this
    // layout, indexOf would give -1, row would keep its -1 and the check below would fail.
    grid->getItemPosition(grid->indexOf(Control(variable, Dlg::kBitPositionId)), &row, &column, &span, &span);
    EXPECT_EQ(row, 1) << "the first row under Represent As";
}

TEST_F(EditPublicAccessTest, TheFrameIsAsTallAsItsSettingNeeds) {
    NxPublicAccessRepresentation record;
    Dlg dialog(nullptr, 1, 0x100, 10, "Levels", record);
    ASSERT_TRUE(ShowActive(&dialog));
    // The Represent As box is disabled until the attribute is public.
    Control<QCheckBox>(dialog, Dlg::kMakePublicId)->click();
    auto* combo = Control<QComboBox>(dialog, Dlg::kRepresentAsId);
    auto* frame = Control<QGroupBox>(dialog, Dlg::kFrameId);
    std::vector<int> heights;
    const char* names[] = {"PublicAccessAll", "PublicAccessRange", "PublicAccessElement", "PublicAccessBit"};
    for (int setting = 0; setting < 4; ++setting) {
        combo->setCurrentIndex(setting);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so the test sends it itself.
        emit combo->activated(setting);
        // Qt posts layout changes as events; without running them the height read next could still
        // be that of the setting before.
        QCoreApplication::processEvents();
        heights.push_back(frame->height());
        WriteSnapshot(&dialog, names[setting]);
    }
    // The heights are indexed by setting: 0 needs no field, 2 needs the index, 1 needs start and
    // end, and 3 needs index and bit.
    EXPECT_LT(heights[0], heights[2]) << "short: no field";
    EXPECT_LT(heights[2], heights[1]) << "middle: one row";
    EXPECT_EQ(heights[1], heights[3]) << "full: two rows";
    const QPushButton* ok = Control<QPushButton>(dialog, NxLumenDialog::kOkId);
    // The loop ended on setting 3, one of the two tallest frames, so this tests OK where it has
    // the least room.
    EXPECT_GT(ok->geometry().top(), frame->geometry().bottom()) << "OK sits below the frame";
}

} // namespace
