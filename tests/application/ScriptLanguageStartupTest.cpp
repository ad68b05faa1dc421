// The start-up step that reads the script editor's language file: the common data folder's copy
// first, else the program's; a missing or damaged file shows one message and never ends the
// start-up.

#include "NxTestPaths.h"
#include "application/NxLumenApp.h"
#include "fakes/ScriptedMessageService.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ScriptLanguageStartupTest : public ::testing::Test {
protected:
    // The application member is built before this runs, so the tests count on the data folders
    // being looked up at load time and not in its constructor.
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        // The environment belongs to the whole process, so the old value is kept for TearDown to
        // put back.
        m_savedDataDirs = qgetenv("XDG_DATA_DIRS");
        qputenv("XDG_DATA_DIRS", m_folder.filePath("common").toLocal8Bit());
        // Both folders are made but left empty. Write needs them, because opening a QFile does not
        // create folders.
        QDir().mkpath(m_folder.filePath("program/def"));
        QDir().mkpath(m_folder.filePath("common/Velkor/Zel Project"));
        m_app.SetProgramFolder(m_folder.filePath("program"));
        // The application owns the service; this pointer is for reading the messages.
        m_messages = &m_app.SetMessageService(std::make_unique<ScriptedMessageService>());
    }
    void TearDown() override { qputenv("XDG_DATA_DIRS", m_savedDataDirs); }
    void Write(const QString& path, const QByteArray& text) {
        QFile file(m_folder.filePath(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // Gives an empty array when the file cannot be opened.
    static QByteArray Shipped() {
        QFile file(QString::fromStdString(NxDefDir() + "/VelkScript.ini"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_folder;
    QByteArray m_savedDataDirs;
    NxLumenApp m_app;
    ScriptedMessageService* m_messages = nullptr;
};

TEST_F(ScriptLanguageStartupTest, AMissingOrDamagedFileShowsOneMessageAndLeavesNoColours) {
    // Neither folder holds the file yet, so this is the missing case.
    m_app.LoadScriptLanguage();
    EXPECT_FALSE(m_app.GetScriptLanguage().IsLoaded());
    ASSERT_EQ(m_messages->Texts().size(), 1u);
    EXPECT_NE(m_messages->Texts()[0].find("VelkScript.ini"), std::string::npos) << m_messages->Texts()[0];

    // Cleared so that the count of 1 below belongs to the second load alone.
    m_messages->Clear();
    // The bad colour "zz" stands on the fourth line of this text, which is the line the message
    // has to name.
    Write("program/def/VelkScript.ini", "[Language]\nName=VelkScript\n[Colors]\n0=zz\n");
    m_app.LoadScriptLanguage();
    EXPECT_FALSE(m_app.GetScriptLanguage().IsLoaded());
    ASSERT_EQ(m_messages->Texts().size(), 1u);
    EXPECT_NE(m_messages->Texts()[0].find("line 4"), std::string::npos) << m_messages->Texts()[0];
}

TEST_F(ScriptLanguageStartupTest, TheCommonDataFoldersFileComesBeforeTheProgramsOwn) {
    Write("program/def/VelkScript.ini", Shipped());
    // With nothing in the common folder, the path falls back to the program's file.
    EXPECT_EQ(m_app.GetScriptLanguagePath(), m_folder.filePath("program/def/VelkScript.ini"));
    m_app.LoadScriptLanguage();
    EXPECT_TRUE(m_app.GetScriptLanguage().IsLoaded());
    EXPECT_TRUE(m_messages->Texts().empty());

    // The name is changed so that the loaded language tells which file was read. The program's
    // copy is still in place, so the choice is a real one.
    Write("common/Velkor/Zel Project/VelkScript.ini", Shipped().replace("Name=VelkScript", "Name=Shared"));
    EXPECT_EQ(m_app.GetScriptLanguagePath(), m_folder.filePath("common/Velkor/Zel Project/VelkScript.ini"));
    m_app.LoadScriptLanguage();
    EXPECT_EQ(m_app.GetScriptLanguage().GetName(), "Shared");
}

} // namespace
