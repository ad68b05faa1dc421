// A script block's Edit reaches the editor the program installs: one modeless editor per block,
// raised by a second Edit, counted and closed by the strategy's hooks.

#include "app/NxProgramSetup.h"
#include "ui/controls/DialogTestSupport.h"

#include "application/NxLumenApp.h"
#include "charts/NxScriptBlock.h"
#include "ui/blocks/NxDlgEditScript.h"
#include "ui/blocks/NxEditorCtrl.h"
#include "ui/blocks/NxScriptEditorList.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(ScriptEditorReach, EditOpensTheProgramsEditorOncePerBlock) {
    DialogTestApp();
    QTemporaryDir folder;
    // Set before the app is constructed, so a config path resolved from here on falls in the
    // temporary folder.
    qputenv("XDG_CONFIG_HOME", folder.path().toUtf8());
    NxLumenApp app;
    const NxProgramSetup setup(app, NxProgramSetup::windows);
    NxScriptBlock block;
    block.SetId(3);
    block.SetName("Pump");
    block.SetOwnerKind(NxInstructionBlock::ownerChart);
    block.SetOwnerId(5);
    block.SetCode("a = 1;\r\nb = 2;\r\n");
    StrategyUiHooks& strategy = app.GetUiHooks().Strategy();

    EXPECT_EQ(block.Edit(nullptr, 1), 1);
    ASSERT_EQ(strategy.CountOpenScriptEditors(), 1);
    // The key is the block's id and then its owner's id, 3 and 5 as set above.
    NxDlgEditScript* editor = NxScriptEditorList::Find(3, 5);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->Editor().text(), "a = 1;\r\nb = 2;\r\n");

    EXPECT_EQ(block.Edit(nullptr, 2), 0) << "the open editor is raised, at the new line";
    EXPECT_EQ(strategy.CountOpenScriptEditors(), 1);
    // Lines count from 1, and the selection leaves out the line ending.
    EXPECT_EQ(editor->Editor().selectedText(), "b = 2;");

    strategy.DestroyAllScriptEditors();
    EXPECT_EQ(strategy.CountOpenScriptEditors(), 0);
    // No event loop runs here, so pending deleteLater deletions are carried out now, while app and
    // block still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
