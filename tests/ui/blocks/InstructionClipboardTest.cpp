// The instruction clipboard: copy and paste within and between blocks, the refusals, the text
// beside the package, and clipboard bytes that are no whole package.

#include "instructions/NxClipboardPackage.h"
#include "ui/blocks/InstructionListTestSupport.h"
#include "ui/blocks/NxInstructionClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace block_test {
namespace {

// Checks the instruction clipboard through the real system clipboard, with the block instructions
// dialog at both ends. The pump block is stored with three instructions; a test copies or cuts
// some of them, or puts package bytes of its own on the clipboard, and pastes into an open dialog.
// Results are read from the stored block, so a paste or cut has to reach the database while the
// dialog is still open. Reference counts, the chart's literals and its compile flag show the side
// effects.
constexpr int kPump = 7;
constexpr int kValve = 8;

class InstructionClipboardTest : public InstructionListTest {
protected:
    void SetUp() override {
        // The base set-up comes first: it stores the variables and literals whose ids the
        // instructions below refer to.
        InstructionListTest::SetUp();
        // The refusal test compares package paths with this one.
        m_app.m_Document.SetPathName("C:\\Plants\\Mixer.zst");
        std::vector<std::unique_ptr<NxInstruction>> instructions;
        instructions.push_back(
            MakeInstruction(kMoveId, {{kStrLit, m_nTwoLines, 0}, {kInt, m_nCount, 1}}, "First"));
        instructions.push_back(Plain("Second"));
        instructions.push_back(Plain("Third"));
        StoreActions(kPump, std::move(instructions));
    }
    // Copies the lines of the pump block.
    void CopyLines(std::vector<int> rows) {
        // The dialog is destroyed on return, so the clipboard contents must not depend on it.
        auto dialog = Open(kPump);
        Select(*dialog, rows);
        QTest::keyClick(&dialog->GetList(), Qt::Key_C, Qt::ControlModifier);
    }
    static void PutPackage(const QByteArray& bytes) {
        auto data = std::make_unique<QMimeData>();
        data->setData(QString::fromLatin1(NxInstructionClipboard::kMimeType), bytes);
        // The clipboard takes ownership of the data, hence the release.
        QGuiApplication::clipboard()->setMimeData(data.release());
    }
};

TEST_F(InstructionClipboardTest, PasteInTheSameBlockDuplicatesBeforeTheCaretInCopiedOrder) {
    CopyLines({0, 2});
    // This pointer belongs to the clipboard and is not used after its contents change.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data->hasFormat(QString::fromLatin1(NxInstructionClipboard::kMimeType)));
    // The line break inside the literal is written as \0A, so it cannot split the operand's line.
    // The closing line with a blank appears once for the whole text.
    EXPECT_EQ(data->text().toStdString(), "First\nMove\nFrom\ta\\0Ab\nTo\tCount\nThird\nNo Operands\n \n");
    // Copying alone adds no reference.
    ASSERT_EQ(RefCount(m_nCount, kInt), 1);
    // The caret starts on row 1, "Second". Rows 0 and 2 go in before it, giving First, First,
    // Third, Second, Third, and the selection is on row 1, the first pasted line. The model has 6
    // rows: five instructions and the blank line at the end.
    auto dialog = Open(kPump, NxDlgDetails::configureMode, 1);
    QTest::keyClick(&dialog->GetList(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Comments(kPump), (std::vector<std::string>{"First", "First", "Third", "Second", "Third"}));
    EXPECT_EQ(Selected(*dialog), std::vector<int>{1});
    EXPECT_EQ(dialog->GetModel().rowCount(), 6);
    // One more reference per operand; the literal is a new one of the chart.
    EXPECT_EQ(RefCount(m_nCount, kInt), 2);
    EXPECT_EQ(Literals(kStrLit).size(), 3u);
    EXPECT_EQ(Chart()->m_nNeedsCompile, 1);
    // On the blank line the instructions go to the end.
    dialog->GetList().setCurrentIndex(dialog->GetModel().index(5));
    QTest::keyClick(&dialog->GetList(), Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(Comments(kPump),
              (std::vector<std::string>{"First", "First", "Third", "Second", "Third", "First", "Third"}));
}

TEST_F(InstructionClipboardTest, PasteIntoAnEmptyBlockKeepsTheOrderAndCutAsksNothing) {
    StoreActions(kValve, {}, "Valve");
    auto source = Open(kPump);
    Select(*source, {0, 1});
    QTest::keyClick(&source->GetList(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Comments(kPump), std::vector<std::string>{"Third"});
    EXPECT_EQ(m_messages->Count(), 0u);
    auto target = Open(kValve);
    target->PasteInstructions();
    EXPECT_EQ(Comments(kValve), (std::vector<std::string>{"First", "Second"}));
    // Ctrl+Insert copies too.
    Select(*target, {1});
    QTest::keyClick(&target->GetList(), Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "Second\nNo Operands\n \n");
}

// The target is an action block of a chart in Mixer.zst. The first package fails on path, owner
// and block kind, the second on owner and block kind, the third on block kind alone, so the
// messages prove the order of the checks. The second path differs from the strategy's in letter
// case alone and counts as the same file.
TEST_F(InstructionClipboardTest, PasteRefusesOtherSourcesInOrder) {
    struct Case {
        const char* name;
        const char* path;
        int ownerKind;
        int blockKind;
        const char* message;
    };
    const Case cases[] = {
        {"otherStrategy", "C:\\Plants\\Other.zst", 2, 1,
         "Cannot paste instructions from other strategies or subroutines."},
        {"fromSubroutine", "c:\\plants\\MIXER.zst", 2, 1,
         "Cannot paste instructions between charts and subroutines."},
        {"fromCondition", "C:\\Plants\\Mixer.zst", 1, 1,
         "Cannot paste instructions from a different kind of block."},
    };
    auto dialog = Open(kPump);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto package = NxClipboardPackage::MakePackage(NxClipboardPackage::Content::Instructions);
        package->m_strSourcePath = c.path;
        package->m_nSourceKind = c.ownerKind;
        package->m_nBlockKind = c.blockKind;
        package->m_pInstructions->AddTail(Plain("Pasted"));
        PutPackage(NxClipboardPackage::WritePackage(*package));
        m_messages->Clear();
        dialog->PasteInstructions();
        EXPECT_EQ(m_messages->Texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(Comments(kPump).size(), 3u);
    }
}

TEST_F(InstructionClipboardTest, DamagedOrCutBytesPasteNothing) {
    CopyLines({0, 1});
    const QByteArray golden = QGuiApplication::clipboard()->mimeData()->data(
        QString::fromLatin1(NxInstructionClipboard::kMimeType));
    ASSERT_GT(golden.size(), 20);
    // The untouched bytes must read as a package, or the refusals below would prove nothing.
    ASSERT_TRUE(NxClipboardPackage::ReadPackage(golden, NxClipboardPackage::Content::Instructions));
    auto dialog = Open(kPump);
    const std::string refusal = "The clipboard does not hold instructions that can be pasted.";
    // Every cut of the package, and the package with a byte too many.
    std::vector<QByteArray> damaged;
    // The cuts run from 1 byte to one less than the whole. No bytes at all is not tried here.
    for (qsizetype size = 1; size < golden.size(); ++size)
        damaged.push_back(golden.left(size));
    damaged.push_back(golden + '\0');
    QByteArray badCount = golden;
    // The byte in the middle may belong to a count or to a text, so either outcome is accepted at
    // the end of the test.
    badCount[badCount.size() / 2] = static_cast<char>(0xFF);
    for (const QByteArray& bytes : damaged) {
        PutPackage(bytes);
        m_messages->Clear();
        dialog->PasteInstructions();
        ASSERT_EQ(m_messages->Texts(), std::vector<std::string>{refusal}) << "size " << bytes.size();
    }
    // A refused package must leave no trace: no instruction, no extra reference, no request to
    // compile.
    EXPECT_EQ(Comments(kPump).size(), 3u);
    EXPECT_EQ(RefCount(m_nCount, kInt), 1);
    EXPECT_EQ(Chart()->m_nNeedsCompile, 0);
    // A changed byte either reads as a package or pastes nothing; it never crashes.
    PutPackage(badCount);
    dialog->PasteInstructions();
}

} // namespace
} // namespace block_test
