// The copyable list and the context-menu helpers.

#include "ui/controls/NxListBox.h"
#include "DialogTestSupport.h"
#include "ui/controls/NxMenuHelpers.h"
#include "ui/controls/NxMessageBeep.h"

#include <QClipboard>
#include <QMenu>

namespace {

// Returning null sends CopyAllAsText down its failure branch without depending on the state of the
// real clipboard.
class ClosedClipboardListBox : public NxListBox {
protected:
    QClipboard* OpenClipboard() override { return nullptr; }
};

using NxListBoxTest = DialogTest;

TEST_F(NxListBoxTest, CopyAllPutsEveryLineOnTheClipboard) {
    NxListBox list;
    // Each delimiter character splits by itself and empty pieces are dropped, so the "\r\n\r\n"
    // before "Done" adds no blank item and the count is 3.
    list.AddDelimited("Compiling chart Powerup\r\nCompiling chart Main\r\n\r\nDone", "\r\n");
    ASSERT_EQ(list.count(), 3);
    list.CopyAllAsText();
    // A newline follows each item, the last one included, whatever delimiters the text came in
    // with.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Compiling chart Powerup\nCompiling chart Main\nDone\n");
    // An empty list empties the clipboard.
    NxListBox empty;
    // With ",;" taken as one whole delimiter, ",;,," would leave the piece ",,"; a count of 0
    // shows that the characters work separately.
    empty.AddDelimited(",;,,", ",;");
    EXPECT_EQ(empty.count(), 0);
    empty.CopyAllAsText();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "");
    // Copying nothing counts as success, so no message box may have been raised so far.
    EXPECT_TRUE(m_messages->Messages().empty());
    ASSERT_EQ(list.GetPopupMenu()->actions().size(), 1);
    EXPECT_EQ(list.GetPopupMenu()->actions()[0]->text(), "Copy All as Text");
}

TEST_F(NxListBoxTest, ClipboardThatCannotBeOpenedIsReported) {
    // Known contents let the last check prove that a failed copy leaves the clipboard as it was,
    // not emptied.
    QGuiApplication::clipboard()->setText("kept");
    ClosedClipboardListBox list;
    list.addItem("line");
    list.CopyAllAsText();
    ASSERT_EQ(m_messages->Messages().size(), 1u);
    EXPECT_EQ(m_messages->Messages()[0].text, "Unabled to open the clipboard.");
    EXPECT_EQ(m_messages->Messages()[0].flags, MB_OK);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
}

// "name:id" per item, "-" per separator, "[...]" around a submenu.
QString Describe(const QMenu& menu) {
    QStringList parts;
    for (QAction* action : menu.actions()) {
        // Separators are sorted out first because they carry no id and would otherwise print as
        // "0".
        if (action->isSeparator())
            parts << "-";
        else if (action->menu())
            parts << "[" + Describe(*action->menu()) + "]";
        else
            parts << QString::number(action->data().toInt());
    }
    // A menu without actions joins to an empty string, so an empty submenu shows as "[]".
    return parts.join(' ');
}

// The id is kept in the action's data, where Describe reads it back; the caption is only for show.
void AddCommand(QMenu& menu, int id) {
    menu.addAction(QString("Command %1").arg(id))->setData(id);
}

// 10 - 20 - [20 30] - 20 40
void FillMenu(QMenu& menu) {
    AddCommand(menu, 10);
    menu.addSeparator();
    AddCommand(menu, 20);
    menu.addSeparator();
    QMenu* sub = menu.addMenu("More");
    // Command 20 appears three times with different neighbours: between two separators, first in
    // the submenu, and after a separator but directly before 40. That is what makes the four flag
    // combinations give different results.
    AddCommand(*sub, 20);
    AddCommand(*sub, 30);
    menu.addSeparator();
    AddCommand(menu, 20);
    AddCommand(menu, 40);
}

TEST(NxMenuHelpersTest, RemoveMenuCommandReachesSubmenusWithTheSeparatorsAsked) {
    DialogTestApp();
    struct Case {
        const char* name;
        bool before;
        bool after;
        const char* expected;
    };
    // With "after" only, the first 20 takes the separator behind it, while the last 20 is followed
    // by 40 and takes none. With "before" only, both top-level 20s take the separator ahead of
    // them.
    const Case cases[] = {
        {"itemsOnly", false, false, "10 - - [30] - 40"},
        {"separatorAfter", false, true, "10 - [30] - 40"},
        {"separatorBefore", true, false, "10 - [30] 40"},
        {"both", true, true, "10 [30] 40"},
    };
    for (const Case& c : cases) {
        // The call changes the menu, so each case fills a fresh one.
        QMenu menu;
        FillMenu(menu);
        RemoveMenuCommand(&menu, 20, c.before, c.after);
        EXPECT_EQ(Describe(menu), c.expected) << c.name;
    }
    EXPECT_EQ(RemoveMenuCommand(nullptr, 20, true, true), 0);
}

TEST(NxMenuHelpersTest, RemoveSubmenuByFirstCommandRemovesTheFirstMatchOnly) {
    DialogTestApp();
    QMenu menu;
    AddCommand(menu, 10);
    menu.addSeparator();
    QMenu* first = menu.addMenu("First");
    AddCommand(*first, 50);
    menu.addMenu("Empty");
    QMenu* second = menu.addMenu("Second");
    AddCommand(*second, 50);
    // Both "First" and "Second" start with command 50, but only the earlier one goes, along with
    // the separator before it. "Empty" has no first command and must be passed over.
    RemoveSubmenuByFirstCommand(&menu, 50, true, false);
    EXPECT_EQ(Describe(menu), "10 [] [50]");
    // There is no result to compare here; the call only has to return when given a null menu.
    RemoveSubmenuByFirstCommand(nullptr, 50, true, true);
}

TEST(NxMessageBeepTest, BeepsGoThroughTheHook) {
    std::vector<uint32_t> beeps;
    NxSetBeepHook([&](uint32_t type) { beeps.push_back(type); });
    NxMessageBeep(0x30);
    // The hook holds a reference to the local vector, so it must be cleared before the test
    // returns, or a later beep would write to a dead object.
    NxSetBeepHook(nullptr);
    EXPECT_EQ(beeps, std::vector<uint32_t>{0x30});
}

} // namespace
