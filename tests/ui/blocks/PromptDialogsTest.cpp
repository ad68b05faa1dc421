// The prompts: the save question before the debugger starts, the Save Strategy chart list on a
// strategy save, and the four-button question of the tag database import, each driven through
// the hook the model asks.

#include "charts/CChartDoc.h"
#include "platform/docview/NxDocTemplate.h"
#include "strategy/CStrategyDoc.h"
#include "ui/blocks/NxDlgPrompt.h"
#include "ui/blocks/NxSaveStrategy.h"
#include "ui/controls/DialogTestSupport.h"
#include "ui/controls/NxDlgMessageBox.h"
#include "ui/hooks/QtStrategyUiHooks.h"
#include "ui/iounits/QtIoUiHooks.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

// Clicks the button with the id of the modal dialog that opens next, after an optional look.
void ClickWhenModal(int buttonId, std::function<void(QWidget*)> look = {}) {
    // Both captures are copies, since the lambda runs later, inside the modal loop, after this
    // function has returned. The look comes before the click because the click closes the dialog.
    WhenModal([buttonId, look](QWidget* modal) {
        if (look)
            look(modal);
        QTest::mouseClick(Control<QPushButton>(*modal, buttonId), Qt::LeftButton);
    });
}

// The key goes to the dialog itself and not to a button, so this takes the way out that needs no
// button at all.
void PressEscapeWhenModal() {
    WhenModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
}

// A chart document that records its saves (by id) instead of writing a file.
class SavingChartDoc : public CChartDoc {
public:
    // The document keeps a reference to saves, so the vector has to outlive it. The title is set
    // as given, a trailing marker included.
    SavingChartDoc(int id, const char* title, std::vector<std::string>& saves)
        : CChartDoc(id), m_saves(saves) {
        SetTitle(title);
    }
    int OnSaveDocument(const NxFileName&) override {
        m_saves.push_back(std::to_string(GetFlowchartId()));
        // Clears the flag as a real save would, so a chart that is still modified at the end of a
        // test is one that was not saved.
        SetModifiedFlag(0);
        return 1;
    }

private:
    std::vector<std::string>& m_saves;
};

// A strategy document that counts its own saves.
class CountingStrategyDoc : public CStrategyDoc {
public:
    // Reports success without writing, so the result of OnSaveDocument depends on the chart dialog
    // and the chart saves alone.
    int SaveStrategy() override {
        ++m_nSaves;
        return 1;
    }
    int m_nSaves = 0;
};

class PromptApp : public NxLumenApp {
public:
    // The accessor is const but hands out a pointer that can be written through, hence the mutable
    // member.
    CStrategyDoc* GetStrategyDoc() const override { return &m_Document; }
    mutable CountingStrategyDoc m_Document;
};

class PromptDialogsTest : public BasicDialogTest<PromptApp> {
protected:
    void SetUp() override {
        BasicDialogTest::SetUp();
        // The application's hooks take ownership. m_hooks only borrows the same object, under its
        // own type, so that a test can call RunSavePrompt directly.
        m_hooks = &m_app.GetUiHooks().SetStrategy(std::make_unique<QtStrategyUiHooks>());
    }
    SavingChartDoc& AddChart(int id, const char* title, bool modified) {
        auto chart = std::make_unique<SavingChartDoc>(id, title, m_saves);
        chart->SetModifiedFlag(modified ? 1 : 0);
        // The reference is taken before the move, which leaves chart empty; afterwards the
        // template owns the document.
        SavingChartDoc& added = *chart;
        m_app.GetChartTemplate()->AddDocument(std::move(chart));
        return added;
    }

    QtStrategyUiHooks* m_hooks = nullptr;
    std::vector<std::string> m_saves;
};

TEST_F(PromptDialogsTest, SavePromptAnswersYesOrCancel) {
    ClickWhenModal(NxDlgPrompt::kYesId, [](QWidget* modal) {
        EXPECT_EQ(modal->windowTitle(), "Save Strategy");
        WriteSnapshot(modal, "NxDlgPrompt");
    });
    // Yes answers 6. Cancel and Escape both answer 2, so a caller cannot tell these two apart.
    EXPECT_EQ(m_hooks->RunSavePrompt(), 6);
    ClickWhenModal(NxLumenDialog::kCancelId);
    EXPECT_EQ(m_hooks->RunSavePrompt(), 2);
    PressEscapeWhenModal();
    EXPECT_EQ(m_hooks->RunSavePrompt(), 2);
}

TEST_F(PromptDialogsTest, SaveListsModifiedChartsWithoutMarkerAllSelected) {
    // "Boiler" is added second but expected in row 0, while the saves run in the order 5, 6. A row
    // of the list is therefore no index into the documents. Chart 7 is unmodified and does not
    // appear.
    AddChart(5, "Mixer *", true);
    AddChart(6, "Boiler", true);
    AddChart(7, "Idle", false);
    ClickWhenModal(NxLumenDialog::kOkId, [](QWidget* modal) {
        auto* list = Control<QListWidget>(*modal, NxSaveStrategy::kChartListId);
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->item(0)->text(), "Boiler");
        EXPECT_EQ(list->item(1)->text(), "Mixer");
        EXPECT_EQ(list->selectedItems().size(), 2);
        WriteSnapshot(modal, "NxSaveStrategy");
    });
    EXPECT_EQ(m_app.m_Document.OnSaveDocument(std::string()), 1);
    EXPECT_EQ(m_saves, (std::vector<std::string>{"5", "6"}));
    EXPECT_EQ(m_app.m_Document.m_nSaves, 1);
}

TEST_F(PromptDialogsTest, ClearedChartStaysUnsavedButTheStrategyIsSaved) {
    AddChart(5, "Mixer", true);
    SavingChartDoc& boiler = AddChart(6, "Boiler", true);
    // Clear All and Select All only change the selection and leave the dialog open, so one
    // callback can press them both and finish with OK.
    WhenModal([](QWidget* modal) {
        auto* list = Control<QListWidget>(*modal, NxSaveStrategy::kChartListId);
        QTest::mouseClick(Control<QPushButton>(*modal, NxSaveStrategy::kClearAllId), Qt::LeftButton);
        EXPECT_TRUE(list->selectedItems().isEmpty());
        QTest::mouseClick(Control<QPushButton>(*modal, NxSaveStrategy::kSelectAllId), Qt::LeftButton);
        EXPECT_EQ(list->selectedItems().size(), 2);
        list->item(0)->setSelected(false); // "Boiler"
        QTest::mouseClick(Control<QPushButton>(*modal, NxLumenDialog::kOkId), Qt::LeftButton);
    });
    // Leaving a chart out is not a cancel: the answer is still 1 and the strategy is saved. With
    // "Boiler" cleared only "Mixer", id 5, is written.
    EXPECT_EQ(m_app.m_Document.OnSaveDocument(std::string()), 1);
    EXPECT_EQ(m_saves, std::vector<std::string>{"5"});
    EXPECT_TRUE(boiler.IsModified());
    EXPECT_EQ(m_app.m_Document.m_nSaves, 1);
}

TEST_F(PromptDialogsTest, CancelSavesNothing) {
    AddChart(5, "Mixer", true);
    ClickWhenModal(NxLumenDialog::kCancelId);
    // Cancel answers 0 and stops before the first save, so neither the charts nor the strategy are
    // touched.
    EXPECT_EQ(m_app.m_Document.OnSaveDocument(std::string()), 0);
    EXPECT_TRUE(m_saves.empty());
    EXPECT_EQ(m_app.m_Document.m_nSaves, 0);
}

TEST_F(PromptDialogsTest, NoDialogWithoutModifiedCharts) {
    AddChart(5, "Mixer", false);
    // A dialog would wait for a click that never comes.
    EXPECT_EQ(m_app.m_Document.OnSaveDocument(std::string()), 1);
    // With nothing to choose from, the strategy is still saved, without a question.
    EXPECT_EQ(m_app.m_Document.m_nSaves, 1);
}

TEST_F(PromptDialogsTest, UnitExistsPromptShowsTheImportButtons) {
    // Used on its own, without being installed in the application, because the prompt needs only
    // its two texts.
    QtIoUiHooks io;
    // The third button, "&No", is the second option button. It has to come back as unitExistsNo
    // and not as a cancel.
    ClickWhenModal(NxDlgMessageBox::kOption2Id, [](QWidget* modal) {
        EXPECT_EQ(modal->windowTitle(), "I/O Unit Already Exists");
        EXPECT_EQ(Control<QPushButton>(*modal, NxLumenDialog::kOkId)->text(), "&Yes");
        EXPECT_EQ(Control<QPushButton>(*modal, NxDlgMessageBox::kOption1Id)->text(), "Yes to &All");
        EXPECT_EQ(Control<QPushButton>(*modal, NxDlgMessageBox::kOption2Id)->text(), "&No");
        EXPECT_EQ(Control<QPushButton>(*modal, NxLumenDialog::kCancelId)->text(), "Cancel");
        WriteSnapshot(modal, "NxDlgMessageBox");
    });
    EXPECT_EQ(
        io.RunUnitExistsPrompt("The I/O Unit \"Rack 1\" already exists in the strategy.\nWould you like to "
                               "update it?",
                               "I/O Unit Already Exists"),
        IoUiHooks::unitExistsNo);
}

} // namespace
