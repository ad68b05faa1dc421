// The download warning, the download options, the control engine configuration and the
// engine-definition editor, offscreen.

#include "database/NxStrategyTree.h"
#include "debugger/link/LinkwireTcp.h"
#include "fakes/ScriptedFileDialogService.h"
#include "io/NxLumenPort.h"
#include "platform/system/NxRegistryValues.h"
#include "platform/text/NxFormat.h"
#include "strategy/CStrategyDoc.h"
#include "ui/controls/DialogTestSupport.h"
#include "ui/controls/NxBalloon.h"
#include "ui/controls/NxFindControl.h"
#include "ui/controls/NxStatic.h"
#include "ui/debug/NxDlgConfigVintraCntlr.h"
#include "ui/debug/NxDlgDownloadInformation.h"
#include "ui/debug/NxDlgDownloadOptions.h"
#include "ui/debug/NxDlgEngineDefinition.h"
#include "ui/debug/QtDebugUiHooks.h"

#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <deque>
#include <optional>

namespace {

// The control-engine folder of the workspace tree as the dialogs leave it.
class RecordingTree : public NxStrategyTree {
public:
    // Claims a tree control although none exists; the overrides below record what they are told
    // instead of drawing it.
    bool HasTreeControl() const override { return true; }
    // Notes the handle and leaves m_Folder alone, so after a deletion m_Folder still shows the
    // last rebuild.
    void DeleteTreeNode(NxTreeHandle node) override { m_Deleted.push_back(node); }
    void InsertItem(int, NxLumenItem&, int, int) override {}
    // Replaces the recorded folder with the engine names in list order and writes a handle back
    // into each engine. The handle is 100 plus the index at this rebuild, so after a rebuild as C,
    // A, B the engine C holds 100 and B holds 102.
    void RebuildControllerFolder(NxControllerList& engines) override {
        m_Folder.clear();
        for (size_t i = 0; i < engines.GetCount(); ++i) {
            m_Folder.push_back(engines.GetAt(i)->GetName());
            engines.GetAt(i)->SetTreeItem(static_cast<NxTreeHandle>(100 + i));
        }
    }
    // Records handle and text in call order; the handle is not checked against the folder, and
    // m_Folder keeps the old name.
    void SetTreeNodeText(NxTreeHandle node, const NxLumenString& text) override {
        m_Renamed.emplace_back(node, text);
    }
    std::vector<std::string> m_Folder;
    std::vector<NxTreeHandle> m_Deleted;
    std::vector<std::pair<NxTreeHandle, std::string>> m_Renamed;
};

// Owns the recording tree by value and hands out its address, so the pointer is good for as long
// as the document lives.
class TreeStrategyDoc : public CStrategyDoc {
public:
    NxStrategyTree* GetStrategyTree() override { return &m_Tree; }
    RecordingTree m_Tree;
};

// The engine-definition editor answered from a queue (an empty entry cancels).
class ScriptedDebugHooks : public DebugUiHooks {
public:
    // Name and address go both ways: what the caller offers is logged first, then overwritten by
    // the answer. Returns 1 for an accepted edit and 0 for a cancelled one, in which case both
    // arguments stay as they came.
    int EditEngineDefinition(NxLumenString& name, NxLumenString& address) override {
        m_Asked.emplace_back(name, address);
        // An exhausted queue cancels just as an empty entry does. The pop is guarded because
        // pop_front on an empty deque is undefined.
        if (m_Answers.empty() || !m_Answers.front()) {
            if (!m_Answers.empty())
                m_Answers.pop_front();
            return 0;
        }
        // The pair is copied out before the pop, which destroys it.
        std::tie(name, address) = *m_Answers.front();
        m_Answers.pop_front();
        return 1;
    }
    // Consumed from the front, one entry for each time the editor is asked; a test that assigns
    // the whole deque drops what was left over.
    std::deque<std::optional<std::pair<std::string, std::string>>> m_Answers;
    // One entry for each call, cancelled ones included, holding the values as offered and not as
    // answered.
    std::vector<std::pair<std::string, std::string>> m_Asked;
};

class EngineDialogApp : public NxLumenApp {
public:
    CStrategyDoc* GetStrategyDoc() const override { return &m_Document; }
    // Mutable because GetStrategyDoc is const yet has to return a pointer through which the
    // document can be changed.
    mutable TreeStrategyDoc m_Document;
};

class EngineDialogsTest : public BasicDialogTest<EngineDialogApp> {
protected:
    // The base set-up comes first, since the lines after it work on m_app. The services are
    // replaced before a test opens a dialog, so file choices and engine edits are answered from
    // queues instead of by windows that wait for a user.
    void SetUp() override {
        BasicDialogTest::SetUp();
        // Ownership moves to the application; the fixture keeps just the address, so that tests
        // can queue answers and read the requests.
        m_files = &m_app.SetFileDialogService(std::make_unique<ScriptedFileDialogService>());
        m_hooks = &m_app.GetUiHooks().SetDebug(std::make_unique<ScriptedDebugHooks>());
        // The cast is unchecked and relies on the application's link being a LinkwireTcp. Its
        // names folder is set to the temporary directory, which is removed together with the
        // fixture.
        static_cast<LinkwireTcp&>(m_app.GetLinkwire()).SetControllerNamesFolder(m_folder.path());
    }
    CStrategyDoc& Doc() { return m_app.m_Document; }
    RecordingTree& Tree() { return m_app.m_Document.m_Tree; }
    // Adds an engine to the strategy's list.
    NxVintraController* AddEngine(const char* name, const char* address) {
        // The list takes the engine over, so the pointer has to be fetched back from the tail. It
        // belongs to the list and must not be deleted or used after the list has dropped the
        // engine.
        Doc().GetControllerList()->AddTail(std::make_unique<NxVintraController>(name, address));
        return Doc().GetControllerList()->GetTail();
    }
    // Reads the strategy's own list, not a dialog's working list, so it shows whether a dialog's
    // changes have reached the document.
    std::vector<std::string> DocNames() {
        std::vector<std::string> names;
        for (size_t i = 0; i < Doc().GetControllerList()->GetCount(); ++i)
            names.push_back(Doc().GetControllerList()->GetAt(i)->GetName());
        return names;
    }
    // Builds a path inside the temporary folder. With create set, it also leaves an empty file
    // there, so that a check for existence finds it; the QFile closes at the end of its block.
    std::string FilePath(const char* name, bool create) {
        const QString path = m_folder.filePath(name);
        if (create) {
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        }
        return path.toStdString();
    }

    QTemporaryDir m_folder;
    ScriptedFileDialogService* m_files = nullptr;
    ScriptedDebugHooks* m_hooks = nullptr;
};

// ---- Download warning ----

TEST_F(EngineDialogsTest, WarningMarksNameAndChecksumAndAsksYesOrNo) {
    // Each case builds a warning, checks the marks and texts, asks for help and then closes the
    // dialog by a different route: Yes, Cancel or Escape.
    constexpr int kCheck = NxDlgDownloadInformation::kCheckImage;
    constexpr int kCross = NxDlgDownloadInformation::kCrossImage;
    // The images follow from comparing the download with the engine's strategy. Tank against Tank
    // gets the check mark, but tank gets the cross, so letter case counts; checksum 0x11 gets the
    // check mark against 0x11 and the cross against 0x22.
    struct Case {
        const char* name;
        const char *engineName, *engineChecksum;
        int storage;
        int nameImage, checksumImage;
        // A button of -1 stands for the Escape key. The dialog's result is 1 after Yes, and 2
        // after Cancel as well as after Escape.
        int button, result;
    } cases[] = {
        {"sameNameOtherChecksum", "Tank", "0x22", 1, kCheck, kCross, NxLumenDialog::kOkId, 1},
        {"otherNameSameChecksum", "tank", "0x11", 0, kCross, kCheck, NxLumenDialog::kCancelId, 2},
        {"bothDiffer", "Pump", "0x99", 0, kCross, kCross, -1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NxDownloadWarning warning;
        // Differs from the download name, so the check of the name field below would notice if the
        // two were mixed up.
        warning.m_strEngineName = "Plant";
        warning.m_strDownloadName = "Tank";
        warning.m_strDownloadTime = "12/14/26 05:30:00";
        warning.m_strDownloadChecksum = "0x11";
        warning.m_strEngineStrategyName = c.engineName;
        warning.m_strEngineStrategyTime = "12/01/26 10:00:00";
        warning.m_strEngineStrategyChecksum = c.engineChecksum;
        warning.m_bPermanentStorage = c.storage;
        NxDlgDownloadInformation dialog(warning);
        // Unlike exec, open returns at once, so the test can inspect the dialog and press its
        // buttons itself.
        dialog.open();
        QCoreApplication::processEvents();
        auto image = [&](int id) { return Control<NxStatic>(dialog, id)->GetImageIndex(); };
        EXPECT_EQ(image(NxDlgDownloadInformation::kDownloadNameLabelId), c.nameImage);
        EXPECT_EQ(image(NxDlgDownloadInformation::kDownloadChecksumLabelId), c.checksumImage);
        // The marks sit on the labels of the download's name and checksum; the download time and
        // the engine's side must stay without one, even where the values differ.
        for (int id :
             {NxDlgDownloadInformation::kDownloadTimeLabelId, NxDlgDownloadInformation::kEngineNameLabelId,
              NxDlgDownloadInformation::kEngineTimeLabelId, NxDlgDownloadInformation::kEngineChecksumLabelId})
            EXPECT_EQ(image(id), NxDlgDownloadInformation::kNoImage) << id;
        EXPECT_EQ(Control<QLabel>(dialog, NxDlgDownloadInformation::kDownloadNameId)->text(), "Tank");
        EXPECT_EQ(Control<QLabel>(dialog, NxDlgDownloadInformation::kEngineChecksumId)->text(),
                  c.engineChecksum);
        // The note on permanent storage depends on the flag alone; of the cases, just the first
        // sets it.
        EXPECT_EQ(Control(dialog, NxDlgDownloadInformation::kStorageTextId)->isVisible(), c.storage != 0);
        // The redundancy controls exist in the dialog but must stay hidden for a warning filled in
        // like this one.
        for (int id :
             {NxDlgDownloadInformation::kRedundancyCaptionId, NxDlgDownloadInformation::kRedundancyLineId})
            EXPECT_FALSE(Control(dialog, id)->isVisible()) << id;
        for (int i = 0; i < NxDlgDownloadInformation::kRedundancyOptionCount; ++i)
            EXPECT_FALSE(Control(dialog, NxDlgDownloadInformation::kFirstRedundancyOptionId + i)->isVisible())
                << i;
        // Enter presses a dialog's default button, so a stray Enter answers no and not yes.
        EXPECT_TRUE(Control<QPushButton>(dialog, NxLumenDialog::kCancelId)->isDefault());
        EXPECT_EQ(Control<QPushButton>(dialog, NxLumenDialog::kOkId)->text(), "&Yes");
        if (c.storage)
            WriteSnapshot(&dialog, "NxDlgDownloadInformation");
        // Help is asked for while the warning is open and must not close it, because the step
        // after it still needs the dialog to answer.
        Control<QPushButton>(dialog, NxLumenDialog::kHelpId)->click();
        if (c.button < 0) {
            QTest::keyClick(&dialog, Qt::Key_Escape);
        } else {
            Control<QPushButton>(dialog, c.button)->click();
        }
        EXPECT_EQ(dialog.result(), c.result);
    }
    // Three cases with one click on Help each give three entries of the same topic.
    EXPECT_EQ(HelpTopics(), std::vector<uint32_t>(3, 31001));
}

// ---- Download options ----

class DownloadOptionsTest : public EngineDialogsTest {
protected:
    // Shows the dialog without making sure that it is the active window. Tests that depend on the
    // keyboard focus moving use ShowActive instead.
    void Open(NxDlgDownloadOptions& dialog) {
        dialog.show();
        QCoreApplication::processEvents();
    }
    // Copies the paths in list order, so a later state can be compared with this one after the
    // list itself has changed.
    std::vector<std::string> Paths(const NxVintraController::FileList& list) {
        std::vector<std::string> paths;
        for (size_t i = 0; i < list.GetCount(); ++i)
            paths.push_back(*list.GetAt(i));
        return paths;
    }
    // Not part of the strategy's list. The dialogs get its two file lists by reference, so what
    // one dialog accepts is what the next one in the same test starts from.
    NxVintraController m_engine{"Plant", "10.0.0.1"};
    // Starts at a value that is neither 0 nor 1, so the test can tell that the dialog wrote its
    // verdict.
    int m_changed = 7;
};

TEST_F(DownloadOptionsTest, TemplatesByEnableDownloadBefore) {
    m_engine.GetAfterRunFiles().AddTail(std::make_unique<NxFileName>("/plant/after.txt"));
    // With downloads before the strategy enabled the dialog uses template 4301, which shows both
    // lists; without them it uses 4302, where the controls of the first list are hidden and the
    // remaining label is worded differently.
    for (int before : {1, 0}) {
        SCOPED_TRACE(before);
        m_app.SetEnableDownloadBefore(before);
        NxDlgDownloadOptions dialog(m_engine.GetBeforeRunFiles(), m_engine.GetAfterRunFiles(), &m_changed);
        // Checked ahead of Open: the constructor already clears the flag, so a caller reads 0 even
        // if the dialog is never shown.
        EXPECT_EQ(m_changed, 0);
        Open(dialog);
        EXPECT_EQ(dialog.GetTemplate(), before ? 4301 : 4302);
        for (int id : {NxDlgDownloadOptions::kBeforeComboId, NxDlgDownloadOptions::kBeforeAddId,
                       NxDlgDownloadOptions::kBeforeRemoveId}) {
            EXPECT_EQ(Control(dialog, id)->isVisible(), before != 0) << id;
            // Remove is off in both passes, as the list of files to load before the strategy is
            // empty here; the combo box and Add follow the setting.
            EXPECT_EQ(Control(dialog, id)->isEnabled(),
                      id == NxDlgDownloadOptions::kBeforeRemoveId ? false : before != 0)
                << id;
        }
        EXPECT_EQ(Control<QLabel>(dialog, NxDlgDownloadOptions::kAfterLabelId)->text(),
                  before ? "A&fter Run File:" : "&Files To Download After The Strategy:");
        EXPECT_EQ(Control<QComboBox>(dialog, NxDlgDownloadOptions::kAfterComboId)->count(), 1);
        // Remove starts disabled on opening, although one file is listed.
        EXPECT_FALSE(Control(dialog, NxDlgDownloadOptions::kAfterRemoveId)->isEnabled());
        // Only the width may change.
        EXPECT_EQ(dialog.minimumHeight(), dialog.maximumHeight());
        EXPECT_LT(dialog.minimumWidth(), dialog.maximumWidth());
        WriteSnapshot(&dialog, before ? "NxDlgDownloadOptions-4301" : "NxDlgDownloadOptions-4302");
        dialog.reject();
        // Rejecting must leave the flag at the 0 that the constructor wrote.
        EXPECT_EQ(m_changed, 0);
    }
    // The place is kept under "Download Options".
    int l, t, r, b;
    // This dialog is never shown; it just reads what the two rejected dialogs left in the
    // settings. The test asks whether a place was kept, not which one, since the numbers depend on
    // the screen.
    NxDlgDownloadOptions probe(m_engine.GetBeforeRunFiles(), m_engine.GetAfterRunFiles(), &m_changed);
    EXPECT_TRUE(probe.ReadWindowPosition("Download Options", &l, &t, &r, &b));
}

// Works through two dialogs on the same engine. The first ends with the same files in another
// order, which counts as no change; the second fills the other list up to its limit and does
// change it.
TEST_F(DownloadOptionsTest, TenFilesAtMostDuplicatesDroppedAndOrderIgnored) {
    m_app.SetEnableDownloadBefore(1);
    for (const char* name : {"a.txt", "b.txt"})
        m_engine.GetAfterRunFiles().AddTail(std::make_unique<NxFileName>(FilePath(name, true)));
    // Taken before a dialog runs, as the reference for both order checks: index 0 is a.txt and
    // index 1 is b.txt.
    const std::vector<std::string> engineOrder = Paths(m_engine.GetAfterRunFiles());
    {
        NxDlgDownloadOptions dialog(m_engine.GetBeforeRunFiles(), m_engine.GetAfterRunFiles(), &m_changed);
        Open(dialog);
        auto* combo = Control<QComboBox>(dialog, NxDlgDownloadOptions::kAfterComboId);
        // Remove a.txt and add it again: it moves to the end, yet the lists count as unchanged.
        combo->setCurrentIndex(0);
        // The argument picks the list, here and in OnAdd and GetWorkingList: true for the files
        // before the strategy, false for those after it.
        dialog.OnRemove(false);
        // The answer has to be queued before OnAdd, which asks the file service during the call.
        m_files->QueueOpenAnswer({engineOrder[0]});
        dialog.OnAdd(false);
        // From a, b the working list has become b, a.
        EXPECT_EQ(Paths(dialog.GetWorkingList(false)),
                  (std::vector<std::string>{engineOrder[1], engineOrder[0]}));
        EXPECT_EQ(m_files->Requests().back().title, "Files to Download After Strategy");
        EXPECT_EQ(m_files->Requests().back().filter, "All Files (*.*)|*.*||");
        // A duplicate is dropped, yet the strategy is marked modified.
        Doc().SetModifiedFlag(0);
        // Offers b.txt, which is already listed; the count below must stay at 2. The modified flag
        // was cleared just before, so that this one call has to set it.
        m_files->QueueOpenAnswer({engineOrder[1]});
        dialog.OnAdd(false);
        EXPECT_EQ(dialog.GetWorkingList(false).GetCount(), 2u);
        EXPECT_TRUE(Doc().IsModified());
        Control<QPushButton>(dialog, NxLumenDialog::kOkId)->click();
        // The working list still reads b, a, but holds the same files as the engine's list. The
        // flag therefore stays 0 and the engine keeps its own order a, b.
        EXPECT_EQ(m_changed, 0);
        EXPECT_EQ(Paths(m_engine.GetAfterRunFiles()), engineOrder);
    }
    NxDlgDownloadOptions dialog(m_engine.GetBeforeRunFiles(), m_engine.GetAfterRunFiles(), &m_changed);
    Open(dialog);
    // Add is checked at the head of each pass, so it has to be enabled with 0 to 9 files listed;
    // after the tenth file it must be off.
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(Control(dialog, NxDlgDownloadOptions::kBeforeAddId)->isEnabled()) << i;
        m_files->QueueOpenAnswer({"/plant/before" + std::to_string(i)});
        dialog.OnAdd(true);
    }
    EXPECT_FALSE(Control(dialog, NxDlgDownloadOptions::kBeforeAddId)->isEnabled());
    EXPECT_TRUE(Control(dialog, NxDlgDownloadOptions::kBeforeRemoveId)->isEnabled());
    // Going from ten files to nine frees a place, so Add comes back, and the selection moves to
    // the first entry.
    dialog.OnRemove(true);
    EXPECT_TRUE(Control(dialog, NxDlgDownloadOptions::kBeforeAddId)->isEnabled());
    EXPECT_EQ(Control<QComboBox>(dialog, NxDlgDownloadOptions::kBeforeComboId)->currentIndex(), 0);
    Control<QPushButton>(dialog, NxLumenDialog::kOkId)->click();
    EXPECT_EQ(m_changed, 1);
    // Ten added less one removed leaves nine. The other list was not touched and must come through
    // OK with its order intact.
    EXPECT_EQ(m_engine.GetBeforeRunFiles().GetCount(), 9u);
    EXPECT_EQ(Paths(m_engine.GetAfterRunFiles()), engineOrder);
}

// A typed path is examined when the focus leaves the field, not when a button is clicked. The
// cases differ in where the focus goes and how the question is answered; a last part repeats the
// opening in online mode.
TEST_F(DownloadOptionsTest, TypedPathsAndOnlineMode) {
    m_app.SetEnableDownloadBefore(1);
    const std::string existing = FilePath("exists.txt", true);
    struct Case {
        const char* name;
        std::string typed;
        int focusTo; // control id the focus moves to
        int answer;  // 0: no question expected
        std::vector<std::string> list;
        // True where the answer sends the user back to the field, which is Cancel to the question:
        // nothing is listed and the typing can be corrected.
        bool focusBack;
    } cases[] = {
        {"missingYes", "/plant/missing.txt", NxLumenDialog::kOkId, IDYES, {"/plant/missing.txt"}, false},
        {"missingNo", "/plant/missing.txt", NxLumenDialog::kOkId, IDNO, {}, false},
        {"missingCancel", "/plant/missing.txt", NxLumenDialog::kOkId, IDCANCEL, {}, true},
        {"existingFile", existing, NxLumenDialog::kOkId, 0, {}, false},
        {"toCancelButton", "/plant/missing.txt", NxLumenDialog::kCancelId, 0, {}, false},
        {"empty", "", NxLumenDialog::kOkId, 0, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_messages->Clear();
        // A new dialog for each case, and none is closed with OK, so the engine's list stays empty
        // and no case sees the path of another.
        NxDlgDownloadOptions dialog(m_engine.GetBeforeRunFiles(), m_engine.GetAfterRunFiles(), &m_changed);
        // Qt hands the keyboard focus to widgets of the active window, so without activation the
        // moves below would not trigger the check.
        ASSERT_TRUE(ShowActive(&dialog));
        auto* combo = Control<QComboBox>(dialog, NxDlgDownloadOptions::kBeforeComboId);
        QLineEdit* edit = combo->lineEdit();
        edit->setFocus();
        edit->setText(QString::fromStdString(c.typed));
        // Queued before the focus moves, because the move is what brings up the question.
        if (c.answer)
            m_messages->QueueAnswer(c.answer);
        Control(dialog, c.focusTo)->setFocus();
        QCoreApplication::processEvents();
        // Counts questions for this case alone, as the messages were cleared at its head. Moving
        // to the Cancel button or leaving the field empty must ask nothing.
        EXPECT_EQ(m_messages->Count(), c.answer ? 1u : 0u);
        if (c.answer) {
            EXPECT_EQ(m_messages->Last().text,
                      "The file specified does not exist.  Do you want to add it to the list?\n");
            EXPECT_EQ(m_messages->Last().flags & MB_BUTTONMASK, MB_YESNOCANCEL);
        }
        EXPECT_EQ(Paths(dialog.GetWorkingList(true)), c.list);
        // An editable QComboBox is the focus proxy of its line edit, so Qt reports the combo box
        // and not the line edit as the focused widget.
        EXPECT_EQ(QApplication::focusWidget() == combo, c.focusBack);
    }
    // Online: the lists can be looked at, not changed.
    m_app.SetMode(2);
    m_engine.GetAfterRunFiles().AddTail(std::make_unique<NxFileName>("/plant/after.txt"));
    NxDlgDownloadOptions dialog(m_engine.GetBeforeRunFiles(), m_engine.GetAfterRunFiles(), &m_changed);
    Open(dialog);
    // For the two combo boxes the line edit is tested and not the box itself: typing is barred,
    // while the list can still be opened to read it. OK is off as well, so nothing can be handed
    // back.
    for (int id :
         {NxDlgDownloadOptions::kBeforeComboId, NxDlgDownloadOptions::kAfterComboId,
          NxDlgDownloadOptions::kBeforeAddId, NxDlgDownloadOptions::kAfterAddId, NxLumenDialog::kOkId})
        EXPECT_FALSE((id == NxDlgDownloadOptions::kBeforeComboId || id == NxDlgDownloadOptions::kAfterComboId
                          ? Control<QComboBox>(dialog, id)->lineEdit()
                          : Control(dialog, id))
                         ->isEnabled())
            << id;
    // The file added above is still shown, even though it cannot be changed.
    EXPECT_EQ(Control<QComboBox>(dialog, NxDlgDownloadOptions::kAfterComboId)->count(), 1);
    m_app.SetMode(0);
}

// A file named with a letter beyond ASCII is listed as the user wrote it and kept as the code
// page's bytes, chosen with Add or typed; a letter the code page cannot hold is refused at the
// field, with a balloon naming it, and nothing is asked or listed.
TEST_F(DownloadOptionsTest, NamesBeyondAsciiAreListedAsWrittenAndKeptInTheCodePage) {
    m_app.SetEnableDownloadBefore(1);
    // The literal is split because a hex escape takes as many hex digits as follow it: written in
    // one piece, the d would be read as part of the escape and not as a letter.
    const std::string sued = "S\xFC"
                             "d.txt"; // "Süd.txt" in the code page
    const std::string chosen = "/plant/" + sued;
    struct Case {
        const char* name;
        bool add; // chosen with Add, else typed
        // Left empty for the case that goes through Add, where the path comes from the file
        // service.
        QString typed;
        QString listed; // empty: nothing listed
        std::string kept;
    } cases[] = {
        {"added", true, {}, QStringLiteral("/plant/Süd.txt"), chosen},
        {"typed", false, QStringLiteral("Süd.txt"), QStringLiteral("Süd.txt"), sued},
        {"typedOutsideCodePage", false, QStringLiteral("Завод.txt"), {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_messages->Clear();
        NxDlgDownloadOptions dialog(m_engine.GetBeforeRunFiles(), m_engine.GetAfterRunFiles(), &m_changed);
        ASSERT_TRUE(ShowActive(&dialog));
        auto* combo = Control<QComboBox>(dialog, NxDlgDownloadOptions::kBeforeComboId);
        if (c.add) {
            // The file service answers in code page bytes, so the dialog has to convert them for
            // display and keep them unchanged in its list.
            m_files->QueueOpenAnswer({chosen});
            Control<QPushButton>(dialog, NxDlgDownloadOptions::kBeforeAddId)->click();
        } else {
            combo->lineEdit()->setFocus();
            // Set as code would: the field's own guard is not what is tested here.
            combo->lineEdit()->setText(c.typed);
            // The short name is no existing file, so the dialog asks whether to add it and gets
            // Yes. For the refused name nothing is queued, since no question may come.
            if (!c.listed.isEmpty())
                m_messages->QueueAnswer(IDYES);
            Control(dialog, NxLumenDialog::kOkId)->setFocus();
            QCoreApplication::processEvents();
            EXPECT_EQ(m_messages->Count(), c.listed.isEmpty() ? 0u : 1u);
        }
        if (c.listed.isEmpty()) {
            EXPECT_EQ(combo->count(), 0);
            EXPECT_TRUE(Paths(dialog.GetWorkingList(true)).empty());
            // U+0417 is the first letter of the typed name, so the balloon has to point out the
            // letter that was refused and not just say that the name is bad.
            EXPECT_NE(GetBalloonMessage().find("U+0417"), std::string::npos) << GetBalloonMessage();
            WriteSnapshot(&dialog, "NxDlgDownloadOptions-refused-letter", CurrentBalloon());
            // The checks below read the first entry, which a refused name does not have.
            continue;
        }
        // An assertion that ends the test, because the next line reads entry 0.
        ASSERT_EQ(combo->count(), 1);
        EXPECT_EQ(combo->itemText(0), c.listed);
        // The list keeps the single byte FC for the letter that the combo box shows as ü; in UTF-8
        // it would be two bytes and the comparison would fail.
        EXPECT_EQ(Paths(dialog.GetWorkingList(true)), std::vector<std::string>{c.kept});
        if (c.add)
            WriteSnapshot(&dialog, "NxDlgDownloadOptions-letter-beyond-ascii");
    }
}

// A list of ten files refuses a typed eleventh path, with a message, as its Add button does;
// with one file removed the path is asked about and taken again.
TEST_F(DownloadOptionsTest, AFullListRefusesATypedPathAsItRefusesAdd) {
    m_app.SetEnableDownloadBefore(1);
    // Fills the engine's list directly, so the dialog opens with a list that is already full.
    for (int i = 0; i < 10; ++i)
        m_engine.GetBeforeRunFiles().AddTail(
            std::make_unique<NxFileName>("/plant/before" + std::to_string(i)));
    const std::vector<std::string> ten = Paths(m_engine.GetBeforeRunFiles());
    NxDlgDownloadOptions dialog(m_engine.GetBeforeRunFiles(), m_engine.GetAfterRunFiles(), &m_changed);
    ASSERT_TRUE(ShowActive(&dialog));
    EXPECT_FALSE(Control(dialog, NxDlgDownloadOptions::kBeforeAddId)->isEnabled());
    auto* combo = Control<QComboBox>(dialog, NxDlgDownloadOptions::kBeforeComboId);
    // Types a path and moves the focus to OK, which sets off the check. Each call first clears the
    // messages, so counts and texts refer to the latest path, and first puts the focus back into
    // the field, so that there is a new move away from it.
    const auto type = [&](const char* path, int answer = 0) {
        m_messages->Clear();
        if (answer)
            m_messages->QueueAnswer(answer);
        combo->lineEdit()->setFocus();
        combo->lineEdit()->setText(path);
        Control(dialog, NxLumenDialog::kOkId)->setFocus();
        QCoreApplication::processEvents();
    };
    // This path does not exist either, but the message is the one about the limit and not the
    // question: a full list is refused before existence matters.
    type("/plant/eleventh.txt");
    ASSERT_EQ(m_messages->Count(), 1u);
    EXPECT_EQ(m_messages->Last().text,
              "A download list holds at most 10 files. Remove a file before adding another.");
    EXPECT_EQ(m_messages->Last().flags & MB_BUTTONMASK, MB_OK);
    EXPECT_EQ(Paths(dialog.GetWorkingList(true)), ten);
    // After the refusal the box shows its first entry again instead of the text that was typed.
    EXPECT_EQ(combo->currentIndex(), 0);

    // Selects the tenth entry, as removal works on the current one; that is why the expected list
    // lacks the last of the ten.
    combo->setCurrentIndex(9);
    dialog.OnRemove(true);
    type("/plant/eleventh.txt", IDYES);
    ASSERT_EQ(m_messages->Count(), 1u);
    EXPECT_EQ(m_messages->Last().text,
              "The file specified does not exist.  Do you want to add it to the list?\n");
    // The first nine paths plus the new one at the end make ten, so the list is full once more and
    // the twelfth path must be refused.
    std::vector<std::string> expected(ten.begin(), ten.end() - 1);
    expected.push_back("/plant/eleventh.txt");
    EXPECT_EQ(Paths(dialog.GetWorkingList(true)), expected);
    type("/plant/twelfth.txt");
    EXPECT_EQ(m_messages->Count(), 1u);
    EXPECT_EQ(Paths(dialog.GetWorkingList(true)), expected) << "full again";
    // OK hands the working list to the engine, without the refused path.
    Control<QPushButton>(dialog, NxLumenDialog::kOkId)->click();
    EXPECT_EQ(Paths(m_engine.GetBeforeRunFiles()), expected);
}

// ---- Control engine configuration ----

class ConfigEnginesTest : public EngineDialogsTest {
protected:
    // Returns the engine entries as displayed, top to bottom, so their form and order can be
    // checked together.
    static QStringList Entries(NxDlgConfigVintraCntlr& dialog) {
        QStringList entries;
        auto* list = Control<QListWidget>(dialog, NxDlgConfigVintraCntlr::kEngineListId);
        for (int i = 0; i < list->count(); ++i)
            entries << list->item(i)->text();
        return entries;
    }
    static QString Active(NxDlgConfigVintraCntlr& dialog) {
        return Control<QLineEdit>(dialog, NxDlgConfigVintraCntlr::kActiveEngineId)->text();
    }
    // The strategy applies the dialog's record as the dialog ended.
    void Apply(NxControllerListEdit& edit, const QDialog& dialog) {
        // Any result other than Accepted counts as cancelled. The dialog fills the record, and
        // this step is what carries it into the document, so a test has to call it after the
        // dialog has ended and before it looks at the document.
        Doc().ApplyControllerListEdit(edit, dialog.result() == QDialog::Accepted);
    }
};

// Answers the download options without a window.
class ScriptedConfig : public NxDlgConfigVintraCntlr {
public:
    using NxDlgConfigVintraCntlr::NxDlgConfigVintraCntlr;
    // What the next run of the download options reports: true if the user changed the lists.
    bool m_bOptionsChange = false;
    int m_nOptionsRuns = 0;

protected:
    // Takes the place of a modal dialog, which would hold up the test, and counts the runs to show
    // that the button led here.
    bool RunDownloadOptions(NxVintraController&) override {
        ++m_nOptionsRuns;
        return m_bOptionsChange;
    }
};

// Follows one dialog through its buttons and then cancels it, so that the strategy's list can be
// compared with its state before. The expected indexes and tree handles build on each other, so
// the order of the steps matters.
TEST_F(ConfigEnginesTest, AddSetActiveDeleteAndCancel) {
    AddEngine("A", "10.0.0.1");
    Doc().SetActiveController(AddEngine("B", ""));
    // The dialog works on this record and not on the strategy's list; the flag in it collects
    // whether the strategy is to be marked modified.
    NxControllerListEdit edit = Doc().EditControllerList();
    ScriptedConfig dialog(nullptr, edit);
    dialog.show();
    QCoreApplication::processEvents();
    // An entry reads as two backslashes, the address, a backslash and the name; an engine without
    // an address is listed by its name alone.
    EXPECT_EQ(Entries(dialog), (QStringList{"\\\\10.0.0.1\\A", "B"}));
    EXPECT_EQ(Active(dialog), "B");
    // Opens on the first entry, although the active engine B is the second.
    EXPECT_EQ(dialog.GetSelectedIndex(), 0);
    // Enabled for A, which has an address, and disabled below for B, which has none. The button is
    // hidden in either case, so its enabled state has to be read separately from its visibility.
    EXPECT_TRUE(Control(dialog, NxDlgConfigVintraCntlr::kPortsId)->isEnabled());
    EXPECT_FALSE(Control(dialog, NxDlgConfigVintraCntlr::kPortsId)->isVisible());
    dialog.SelectEntry(1);
    EXPECT_FALSE(Control(dialog, NxDlgConfigVintraCntlr::kPortsId)->isEnabled());

    // An engine equal in name and address is dropped, yet the strategy is to be marked
    // modified; a cancelled editor marks it too.
    m_hooks->m_Answers = {std::pair{"A", "10.0.0.1"}, std::nullopt, std::pair{"C", "10.0.0.3:2001"}};
    // The first pass gets the duplicate of A, the second the cancelled edit. The flag is cleared
    // in each pass, so that each of them has to set it by itself.
    for (int i = 0; i < 2; ++i) {
        edit.m_bModified = false;
        Control<QPushButton>(dialog, NxDlgConfigVintraCntlr::kAddId)->click();
        EXPECT_EQ(Entries(dialog).size(), 2) << i;
        EXPECT_TRUE(edit.m_bModified) << i;
    }
    // The third answer is a new engine: it goes to the end, gets selected and shows up in the
    // rebuilt tree folder.
    Control<QPushButton>(dialog, NxDlgConfigVintraCntlr::kAddId)->click();
    EXPECT_EQ(Entries(dialog).last(), "\\\\10.0.0.3:2001\\C");
    EXPECT_EQ(dialog.GetSelectedIndex(), 2);
    EXPECT_EQ(Tree().m_Folder, (std::vector<std::string>{"A", "B", "C"}));
    const NxVintraController& added = *dialog.GetWorkingList().GetAt(2);
    // The four indexes sample the ranges of a new engine's port values: 0 at index 3, 7 at 4, 3 at
    // 10 and 7 at 32. The port records in the next test follow the same pattern.
    EXPECT_EQ(added.m_arrnPortValue3[3], 0);
    EXPECT_EQ(added.m_arrnPortValue3[4], 7);
    EXPECT_EQ(added.m_arrnPortValue3[10], 3);
    EXPECT_EQ(added.m_arrnPortValue3[32], 7);

    // Set Active moves the engine to the head.
    Control<QPushButton>(dialog, NxDlgConfigVintraCntlr::kSetActiveId)->click();
    EXPECT_EQ(Entries(dialog).first(), "\\\\10.0.0.3:2001\\C");
    EXPECT_EQ(Active(dialog), "\\\\10.0.0.3:2001\\C");
    // The selection follows the engine from index 2 to the head.
    EXPECT_EQ(dialog.GetSelectedIndex(), 0);
    EXPECT_EQ(Tree().m_Folder, (std::vector<std::string>{"C", "A", "B"}));
    WriteSnapshot(&dialog, "NxDlgConfigVintraCntlr");

    // Deleting the active engine makes the first remaining one active; the last leaves none.
    Control<QPushButton>(dialog, NxDlgConfigVintraCntlr::kDeleteId)->click();
    // C was first when the folder was last rebuilt, so its handle was 100.
    EXPECT_EQ(Tree().m_Deleted, std::vector<NxTreeHandle>{100});
    EXPECT_EQ(Active(dialog), "\\\\10.0.0.1\\A");
    // Deleting clears the selection, which in turn switches the Delete button off.
    EXPECT_EQ(dialog.GetSelectedIndex(), -1);
    EXPECT_FALSE(Control(dialog, NxDlgConfigVintraCntlr::kDeleteId)->isEnabled());
    // Two engines are left, and an entry has to be selected again before each deletion because the
    // one before cleared the selection.
    for (int i = 0; i < 2; ++i) {
        dialog.SelectEntry(0);
        Control<QPushButton>(dialog, NxDlgConfigVintraCntlr::kDeleteId)->click();
    }
    EXPECT_TRUE(Entries(dialog).isEmpty());
    EXPECT_EQ(Active(dialog), "");

    // Cancel leaves the strategy's engines as they were and shows them in the tree again; the
    // strategy is marked modified all the same.
    Doc().SetModifiedFlag(0);
    // The working list is empty by now, so finding A and B in the strategy afterwards shows that
    // the dialog did not work on the strategy's own engines.
    Control<QPushButton>(dialog, NxLumenDialog::kCancelId)->click();
    Apply(edit, dialog);
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_EQ(DocNames(), (std::vector<std::string>{"A", "B"}));
    // The active engine is unchanged too, although the dialog made others active on the way.
    EXPECT_EQ(Doc().GetActiveController()->GetName(), "B");
    EXPECT_EQ(Tree().m_Folder, (std::vector<std::string>{"A", "B"}));
    int l, t, r, b;
    EXPECT_TRUE(dialog.ReadWindowPosition("Configure Control Engine", &l, &t, &r, &b));
}

// The first part accepts an engine added to an empty list, the second accepts a list without
// touching it; in both the document changes when the record is applied.
TEST_F(ConfigEnginesTest, OkHandsOverTheListAndResetsThePortKinds) {
    // An empty list: the first engine added becomes the active one.
    {
        NxControllerListEdit edit = Doc().EditControllerList();
        ScriptedConfig dialog(nullptr, edit);
        dialog.show();
        EXPECT_EQ(Active(dialog), "");
        m_hooks->m_Answers = {std::pair{"Solo", "plant-1"}};
        Control<QPushButton>(dialog, NxDlgConfigVintraCntlr::kAddId)->click();
        EXPECT_EQ(Active(dialog), "\\\\plant-1\\Solo");
        // OK by itself changes nothing in the strategy, as the next check shows; Apply has to
        // follow while the record is still in scope.
        Control<QPushButton>(dialog, NxLumenDialog::kOkId)->click();
        EXPECT_TRUE(DocNames().empty()) << "the dialog leaves the strategy to apply its record";
        Apply(edit, dialog);
    }
    EXPECT_EQ(DocNames(), std::vector<std::string>{"Solo"});
    // Ends the test if there is no active engine, since the next line reads its name.
    ASSERT_NE(Doc().GetActiveController(), nullptr);
    EXPECT_EQ(Doc().GetActiveController()->GetName(), "Solo");

    // OK without a change still resets every port record's kind.
    AddEngine("Second", "");
    // Puts the port records 0 to 32 into the unset state, so that the kinds found at the end must
    // come from applying the record.
    for (int port = 0; port < 33; ++port)
        Doc().GetPort(port)->SetPortKind(NxLumenPort::kUnsetPort);
    Doc().SetModifiedFlag(0);
    // Kept for comparing addresses only. Applying the record replaces the strategy's engines, so
    // this pointer must not be followed afterwards.
    const NxVintraController* before = Doc().GetActiveController();
    {
        NxControllerListEdit edit = Doc().EditControllerList();
        // The engine passed here belongs to the strategy's list, while the dialog shows its own
        // entries; it therefore has to find the matching one.
        ScriptedConfig dialog(nullptr, edit, Doc().GetControllerList()->GetAt(1));
        dialog.show();
        EXPECT_EQ(dialog.GetSelectedIndex(), 1); // the preselected engine, by name
        Control<QPushButton>(dialog, NxLumenDialog::kOkId)->click();
        Apply(edit, dialog);
    }
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_NE(Doc().GetActiveController(), before); // the dialog's entries now
    EXPECT_EQ(Doc().GetActiveController()->GetName(), "Solo");
    EXPECT_EQ(Tree().m_Folder, (std::vector<std::string>{"Solo", "Second"}));
    // Ports 0 to 3 expect kind 0, ports 8 to 10 kind 3 and the others kind 7: port 4 gives 7, port
    // 8 gives 3 and port 11 gives 7 again.
    for (int port = 0; port < 33; ++port)
        EXPECT_EQ(Doc().GetPort(port)->GetPortKind(), port <= 3                 ? 0
                                                      : port >= 8 && port <= 10 ? 3
                                                                                : 7)
            << port;
}

// A place kept at scale 1 near the bottom, none kept, or one larger than the screen: the dialog
// and its frame open in the screen's free area. Also run at QT_SCALE_FACTOR=2 on a 1920x1080
// screen (entry ui_debug_placements_scale_2), where a scale-1 place runs off the screen.
TEST_F(ConfigEnginesTest, EveryKeptPlaceOpensWithTheDialogOnTheScreen) {
    AddEngine("A", "10.0.0.1");
    // The available area leaves out space taken by taskbars and the like, so it can be smaller
    // than the screen.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The places are worked out from the area so that they miss it on different screens. With an
    // area from 0 to 799 in height, the one over the bottom edge starts at 739 and ends at 998.
    const struct {
        const char* name;
        QRect kept; // empty: none kept
    } cases[] = {
        {"none kept", QRect()},
        {"over the bottom edge", QRect(area.left() + 40, area.bottom() - 60, 300, 260)},
        {"kept at scale 1 on this screen", QRect(900, 600, 300, 260)},
        {"larger than the screen", QRect(area.topLeft(), 2 * area.size())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty rectangle removes the kept value; otherwise the place is stored as left, top,
        // right, bottom. QRect's right and bottom lie one pixel inside the edge, hence the added
        // 1: a 300 by 260 place at 900, 600 is stored as 900,600,1200,860.
        if (c.kept.isEmpty())
            m_app.GetSettings().DeleteValue(NxLumenDialog::kDialogsKey, NxDlgConfigVintraCntlr::kPlaceName);
        else
            WriteRegistryString(m_app.GetSettings(), NxLumenDialog::kDialogsKey,
                                NxDlgConfigVintraCntlr::kPlaceName,
                                NxFormat("%d,%d,%d,%d", c.kept.left(), c.kept.top(), c.kept.right() + 1,
                                         c.kept.bottom() + 1));
        NxControllerListEdit edit = Doc().EditControllerList();
        ScriptedConfig dialog(nullptr, edit);
        ASSERT_TRUE(ShowActive(&dialog));
        QCoreApplication::processEvents();
        // Includes the title bar and border, which geometry would leave out; a title bar beyond
        // the edge would be hard to grab.
        const QRect outer = dialog.frameGeometry();
        EXPECT_TRUE(area.contains(outer)) << outer.x() << "," << outer.y() << " " << outer.width() << "x"
                                          << outer.height() << " on " << area.width() << "x" << area.height();
        WriteSnapshot(&dialog, "NxDlgConfigVintraCntlr-kept-place");
        // Closing also keeps a place, which is why each pass writes or deletes the value before it
        // opens its dialog.
        dialog.reject();
    }
}

// Edits one engine in place and checks that the list, the active field and the tree follow, then
// runs the download options once without and once with a change.
TEST_F(ConfigEnginesTest, ModifyAndDownloadOptions) {
    Doc().SetActiveController(AddEngine("Old", "10.0.0.1"));
    NxControllerListEdit edit = Doc().EditControllerList();
    ScriptedConfig dialog(nullptr, edit);
    dialog.show();
    QCoreApplication::processEvents();
    Tree().RebuildControllerFolder(*Doc().GetControllerList());
    // The dialog's entries are separate from the strategy's engines, which got their handles on
    // the line above, so this one is given the same handle by hand. The cast is needed because the
    // working list is handed out as const.
    const_cast<NxVintraController*>(dialog.GetWorkingList().GetAt(0))->SetTreeItem(100);
    m_hooks->m_Answers = {std::pair{"New", "10.0.0.2"}};
    Control<QPushButton>(dialog, NxDlgConfigVintraCntlr::kModifyId)->click();
    // The editor must open with the engine's present name and address, not with empty fields.
    EXPECT_EQ(m_hooks->m_Asked.back(), (std::pair<std::string, std::string>{"Old", "10.0.0.1"}));
    EXPECT_EQ(Entries(dialog), QStringList{"\\\\10.0.0.2\\New"});
    EXPECT_EQ(Active(dialog), "\\\\10.0.0.2\\New");
    // The tree gets the bare name, without the address that the list entry shows.
    EXPECT_EQ(Tree().m_Renamed, (std::vector<std::pair<NxTreeHandle, std::string>>{{100, "New"}}));
    // The modified entry stays selected, so the options button below works on it.
    EXPECT_EQ(dialog.GetSelectedIndex(), 0);

    // A change of the download options sets the files-changed mark; none leaves it.
    const NxVintraController& engine = *dialog.GetWorkingList().GetAt(0);
    // The first run reports no change, so the mark must stay 0; the second reports one and sets it
    // to 1.
    Control<QPushButton>(dialog, NxDlgConfigVintraCntlr::kDownloadOptionsId)->click();
    EXPECT_EQ(engine.m_arrnPortValue4[32], 0);
    dialog.m_bOptionsChange = true;
    Control<QPushButton>(dialog, NxDlgConfigVintraCntlr::kDownloadOptionsId)->click();
    EXPECT_EQ(engine.m_arrnPortValue4[32], 1);
    // Both clicks ran the options, so the 0 above comes from the answer and not from a button that
    // did nothing.
    EXPECT_EQ(dialog.m_nOptionsRuns, 2);

    Control<QPushButton>(dialog, NxLumenDialog::kHelpId)->click();
    EXPECT_EQ(HelpTopics(), std::vector<uint32_t>{25001});
    EXPECT_EQ(dialog.GetControlHelpId(NxDlgConfigVintraCntlr::kDownloadOptionsId), 25008);
}

// The stored address has 15 characters for the IP address, one for the colon and five for the
// port, 21 in all. The replacement without the port has exactly the 15 that are allowed.
TEST_F(ConfigEnginesTest, ModifyTellsWhyTheLibraryCannotTakeAnAddressAndEditsItAllTheSame) {
    Doc().SetActiveController(AddEngine("Plant", "192.168.100.200:22001"));
    NxControllerListEdit edit = Doc().EditControllerList();
    ScriptedConfig dialog(nullptr, edit);
    dialog.show();
    QCoreApplication::processEvents();
    // Drops earlier messages, so the count below refers to the click on Modify.
    m_messages->Clear();
    m_hooks->m_Answers = {std::pair{"Plant", "192.168.100.200"}};
    Control<QPushButton>(dialog, NxDlgConfigVintraCntlr::kModifyId)->click();
    ASSERT_EQ(m_messages->Count(), 1u);
    EXPECT_EQ(m_messages->Last().text,
              "The address \"192.168.100.200:22001\" of the control engine \"Plant\" has 21 characters; the "
              "communication library takes addresses of at most 15 characters: a host name, or an IP address "
              "alone when the engine listens on port 22001.\n\nEnter another one.");
    // The editor is offered the name but an empty address, as the old one could not be passed on;
    // the explanation comes first, as a message.
    EXPECT_EQ(m_hooks->m_Asked.back(), (std::pair<std::string, std::string>{"Plant", ""}));
    EXPECT_EQ(Entries(dialog), QStringList{"\\\\192.168.100.200\\Plant"});
}

// ---- Engine-definition editor ----

TEST_F(EngineDialogsTest, DefinitionEditorRefusesAtTheFieldAndGivesTheLibraryItsText) {
    // The names and addresses sit on either side of the limits: 31 characters are accepted for a
    // name and 32 refused, and an address of 16 is refused. Port 70000 is above 65535, the highest
    // a TCP port can have. An empty address is accepted, an empty name is not.
    struct Case {
        const char* name;
        const char *engineName, *address;
        int refusedAt; // 0: accepted
    } cases[] = {
        {"emptyName", "", "10.0.0.1", NxDlgEngineDefinition::kNameId},
        {"nameOf32", "N234567890123456789012345678901X", "", NxDlgEngineDefinition::kNameId},
        {"backslash", "A\\B", "", NxDlgEngineDefinition::kNameId},
        {"badAddress", "Plant", "plant_1", NxDlgEngineDefinition::kAddressId},
        {"badPort", "Plant", "host:70000", NxDlgEngineDefinition::kAddressId},
        {"addressOf16", "Plant", "a234567890123456", NxDlgEngineDefinition::kAddressId},
        {"nameOf31AndPort", "N234567890123456789012345678901", "plant-1:2001", 0},
        {"noAddress", "Plant", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NxDlgEngineDefinition editor("", "");
        ASSERT_TRUE(ShowActive(&editor));
        Control<QLineEdit>(editor, NxDlgEngineDefinition::kNameId)->setText(c.engineName);
        Control<QLineEdit>(editor, NxDlgEngineDefinition::kAddressId)->setText(c.address);
        Control<QPushButton>(editor, NxLumenDialog::kOkId)->click();
        // A refused entry keeps the editor open for correction; an accepted one closes it.
        EXPECT_EQ(editor.isVisible(), c.refusedAt != 0);
        if (c.refusedAt) {
            EXPECT_NE(CurrentBalloon(), nullptr);
            // The focus has to go to the field at fault, so the user can correct it at once.
            EXPECT_EQ(editor.focusWidget(), Control(editor, c.refusedAt));
            // The refused text stays as typed and is neither cut nor cleared.
            EXPECT_EQ(Control<QLineEdit>(editor, NxDlgEngineDefinition::kNameId)->text(), c.engineName);
            if (std::string(c.name) == "badPort")
                WriteSnapshot(&editor, "NxDlgEngineDefinition-refused", CurrentBalloon());
        } else {
            EXPECT_EQ(editor.GetName(), c.engineName);
            EXPECT_EQ(editor.GetAddress(), c.address);
        }
    }

    // A name in the code page shows as written and comes back as its bytes; a letter the code
    // page cannot hold is refused at the field.
    struct Named {
        const char* name;
        QString typed; // empty: the name the editor was opened with stays
        // Code page bytes; empty means that the editor must refuse the name and stay open.
        std::string kept;
    } named[] = {
        {"openedWithAccent", {}, "Caf\xE9 Nord"},
        {"typedAccent", QStringLiteral("Kühlhaus é"), "K\xFChlhaus \xE9"},
        {"typedOutsideCodePage", QStringLiteral("Завод"), {}},
    };
    for (const Named& c : named) {
        SCOPED_TRACE(c.name);
        NxDlgEngineDefinition editor("Caf\xE9 Nord", "10.0.0.1");
        ASSERT_TRUE(ShowActive(&editor));
        auto* name = Control<QLineEdit>(editor, NxDlgEngineDefinition::kNameId);
        EXPECT_EQ(name->text(), QStringLiteral("Café Nord"));
        // The case without typing confirms the name as it was opened, so the bytes must survive
        // the way to the display and back unchanged.
        if (!c.typed.isEmpty())
            name->setText(c.typed);
        Control<QPushButton>(editor, NxLumenDialog::kOkId)->click();
        EXPECT_EQ(editor.isVisible(), c.kept.empty());
        if (c.kept.empty()) {
            EXPECT_EQ(editor.focusWidget(), name);
            // As in the download list, the balloon names the first letter that does not fit, here
            // U+0417.
            EXPECT_NE(GetBalloonMessage().find("U+0417"), std::string::npos) << GetBalloonMessage();
        } else {
            EXPECT_EQ(editor.GetName(), c.kept);
        }
    }

    // Through the program's hooks, the library gets a definition text it reads back.
    m_app.GetUiHooks().SetDebug(std::make_unique<QtDebugUiHooks>());
    // The library call below waits in a modal dialog, so the steps that fill it in have to be
    // queued beforehand. The zero timer fires once the dialog's own event loop runs.
    QTimer::singleShot(0, [] {
        // Looks for the dialog through the application, because the hook creates it and the test
        // has no pointer to it. The cast gives null if another modal window is in front.
        auto* editor = dynamic_cast<NxDlgEngineDefinition*>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        Control<QLineEdit>(*editor, NxDlgEngineDefinition::kNameId)->setText("Plant");
        Control<QLineEdit>(*editor, NxDlgEngineDefinition::kAddressId)->setText("10.0.0.9:2001");
        WriteSnapshot(editor, "NxDlgEngineDefinition");
        Control<QPushButton>(*editor, NxLumenDialog::kOkId)->click();
    });
    Linkwire& link = m_app.GetLinkwire();
    char definition[kLwDefinitionSize] = {};
    // Returns 1 when the user accepted the editor, matching the hook's convention; the timer's
    // click on OK is what lets the call return.
    ASSERT_EQ(link.LwEditEngineDefinition(definition, kLwDefinitionSize), 1);
    char name[kLwNameSize], address[kLwAddressSize];
    // The two readers report success with 0, unlike the edit call above, and take the definition
    // as their second argument.
    EXPECT_EQ(link.LwGetDefinitionName(name, definition), 0);
    EXPECT_EQ(link.LwGetDefinitionAddress(address, definition), 0);
    EXPECT_STREQ(name, "Plant");
    // Address and port come back in one string as typed, so the definition text has kept the port.
    EXPECT_STREQ(address, "10.0.0.9:2001");
}

} // namespace
