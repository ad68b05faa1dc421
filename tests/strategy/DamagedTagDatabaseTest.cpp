// A damaged tag database opened as the user opens a strategy: the open is refused with the
// database's message, or the strategy opens and the save its open makes says it failed; never
// a crash. The files of tests/data/tagdatabase: a strategy's database with six bytes of one
// page changed (a statement of the open's save cannot even be prepared), and the finds of the
// tag database's fuzz target.

#include "strategy/StrategyLifecycleTestSupport.h"

#include "NxTestPaths.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class DamagedTagDatabaseTest : public lifecycle_test::LifecycleFixture {};

TEST_F(DamagedTagDatabaseTest, OpensToTheDatabasesMessageNotACrash) {
    const QDir inputs(QString::fromStdString(NxTestDataDir() + "/tagdatabase"));
    const QStringList files = inputs.entryList({QStringLiteral("*.idb")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        // A strategy with its settings and chart files, its database then replaced by the input.
        for (const QString& left : QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden))
            ASSERT_TRUE(QFile::remove(QDir(m_dir.path()).filePath(left)));
        CStrategyDoc* made = CreateStrategy();
        ASSERT_NE(made, nullptr);
        made->OnCloseDocument();
        ASSERT_TRUE(QFile::remove(QString::fromStdString(Path("Tank.idb"))));
        ASSERT_TRUE(QFile::copy(inputs.filePath(name), QString::fromStdString(Path("Tank.idb"))));
        QFile::setPermissions(QString::fromStdString(Path("Tank.idb")), QFile::ReadOwner | QFile::WriteOwner);
        app.m_Messages.Clear();

        CStrategyDoc* strategy = Open(Path("Tank.idb"));

        std::string said;
        for (const std::string& text : app.m_Messages.Texts())
            said += text + "\n";
        EXPECT_NE(said.find("The tag database could not carry out a request."), std::string::npos) << said;
        if (strategy)
            strategy->OnCloseDocument();
    }
}

} // namespace
