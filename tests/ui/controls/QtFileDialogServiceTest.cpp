// The file dialog of the user interface: the program's filter texts as the dialog's name
// filters, and a dialog set up from each kind of request.

#include "ui/controls/DialogTestSupport.h"

#include "ui/controls/QtFileDialogService.h"

#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A filter text is a row of description|patterns pairs closed by an extra bar; expected holds one
// Qt name filter for each complete pair.
struct FilterRow {
    const char* name;
    std::string filter;
    QStringList expected;
};

TEST(QtFileDialogService, TurnsTheFilterTextIntoNameFilters) {
    // The patterns come from the second half of a pair and go in brackets after the description,
    // replacing a bracketed list already there: "*.cht;*.chx" becomes "(*.cht *.chx)", since Qt
    // separates patterns by blanks. "*.*" becomes "*", because Qt would take the dot literally and
    // hide names without one. Byte 0xe9 is read as a single-byte character, not as UTF-8. A
    // description with no patterns after it yields no filter.
    const FilterRow rows[] = {
        {"onePair", "Zel Control Strategy Files (*.idb)|*.idb||", {"Zel Control Strategy Files (*.idb)"}},
        {"severalPatterns", "Chart Files (*.cht;*.chx)|*.cht;*.chx||", {"Chart Files (*.cht *.chx)"}},
        {"descriptionWithoutPatterns", "Watch Windows|*.wth||", {"Watch Windows (*.wth)"}},
        {"everyFile", "Text (*.txt)|*.txt|All Files (*.*)|*.*||", {"Text (*.txt)", "All Files (*)"}},
        {"codePageText",
         "Fichiers \xe9t\xe9 (*.idb)|*.idb||",
         {QStringLiteral("Fichiers \u00e9t\u00e9 (*.idb)")}},
        {"noTerminator", "Strategy (*.idb)|*.idb", {"Strategy (*.idb)"}},
        {"empty", "", {}},
        {"descriptionAlone", "Strategy (*.idb)", {}},
    };
    for (const FilterRow& row : rows)
        EXPECT_EQ(QtFileDialogService::NameFilters(row.filter), row.expected) << row.name;
}

// What one request should make of the dialog. The save argument is separate from the request, so
// the same flags can be used for opening and saving.
struct PrepareRow {
    const char* name;
    FileDialogRequest request;
    bool save;
    QFileDialog::AcceptMode acceptMode;
    QFileDialog::FileMode fileMode;
    bool confirmsOverwrite;
};

TEST(QtFileDialogService, SetsTheDialogUpForTheRequest) {
    // Widgets need a running QApplication, so this comes before the first QFileDialog.
    DialogTestApp();
    QTemporaryDir folder;
    const std::string path = folder.path().toStdString();
    using R = FileDialogRequest;
    // Without fileMustExist an open dialog takes any name, which lets the user enter a new
    // strategy's name. Both flags together give ExistingFiles. Overwrite confirmation is switched
    // off in one case only, saving without overwritePrompt; the open rows have no such flag either
    // and keep Qt's default.
    const PrepareRow rows[] = {
        {"openAnyName",
         {"Create New Strategy", "Zel Control Strategy Files (*.idb)|*.idb||", "idb", path, "", 0},
         false,
         QFileDialog::AcceptOpen,
         QFileDialog::AnyFile,
         true},
        {"openExisting",
         {"Open", "", "", path, "", R::fileMustExist},
         false,
         QFileDialog::AcceptOpen,
         QFileDialog::ExistingFile,
         true},
        {"openSeveral",
         {"Open Watch Window", "", "wth", path, "", R::allowMultiSelect | R::fileMustExist},
         false,
         QFileDialog::AcceptOpen,
         QFileDialog::ExistingFiles,
         true},
        {"saveAsking",
         {"Save", "", "csv", path, "Points.csv", R::overwritePrompt},
         true,
         QFileDialog::AcceptSave,
         QFileDialog::AnyFile,
         true},
        {"saveWithoutAsking",
         {"Save", "", "csv", path, "", 0},
         true,
         QFileDialog::AcceptSave,
         QFileDialog::AnyFile,
         false},
    };
    for (const PrepareRow& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh dialog for each row, so that no setting carries over from the row before.
        QFileDialog dialog;
        // Qt's own dialog is used so that the settings can be read back without depending on the
        // platform's dialog.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        QtFileDialogService::Prepare(dialog, row.request, row.save);
        EXPECT_EQ(dialog.windowTitle().toStdString(), row.request.title);
        EXPECT_EQ(dialog.acceptMode(), row.acceptMode);
        EXPECT_EQ(dialog.fileMode(), row.fileMode);
        EXPECT_EQ(dialog.defaultSuffix().toStdString(), row.request.defaultExtension);
        if (!row.request.filter.empty()) {
            EXPECT_EQ(dialog.nameFilters(), QtFileDialogService::NameFilters(row.request.filter));
        }
        // Both paths are made canonical because the temporary folder may be reached through a
        // symbolic link.
        EXPECT_EQ(QDir(dialog.directory()).canonicalPath(), QDir(folder.path()).canonicalPath());
        // The Qt option is worded the other way round, hence the negation.
        EXPECT_EQ(dialog.testOption(QFileDialog::DontConfirmOverwrite), !row.confirmsOverwrite);
        if (!row.request.fileName.empty()) {
            // Stops the test here if the list is empty, since front() below needs an element. The
            // dialog reports full paths, so just the ending is compared.
            ASSERT_EQ(dialog.selectedFiles().size(), 1);
            EXPECT_TRUE(
                dialog.selectedFiles().front().endsWith(QString::fromStdString(row.request.fileName)));
        }
    }
}

} // namespace
