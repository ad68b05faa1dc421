// A chart's name is also the name of its files in the strategy folder. Names read from a
// strategy that are no valid item names ("../X", an absolute path, "a/b", "A B", a name with
// a line end) never become paths: such a strategy is not opened, and the operations that
// build chart paths refuse them; nothing outside the strategy folder is read, written or
// deleted, and the user is told.

#include "strategy/StrategyLifecycleTestSupport.h"

#include "charts/NxChart.h"
#include "platform/system/NxFaultSim.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using lifecycle_test::kCharts;

class ChartNamesTest : public lifecycle_test::LifecycleFixture {
protected:
    // The rows: each name with the files a careless path join could reach, which hold a
    // sentinel text the test checks afterwards.
    struct NameRow {
        std::string what;
        std::string name;
    };
    std::vector<NameRow> Rows() const {
        return {{"parent folder", "../Spill"},
                {"absolute path", QDir(m_dir.path()).filePath("outside/Spill").toStdString()},
                {"sub folder", "Sub/Spill"},
                {"blank", "Fill Tank"},
                {"line end", "Fill\nTank"}};
    }
    // The strategy folder of a row, below the test folder.
    std::string Folder(size_t row) const { return Path("plant" + std::to_string(row)) + "/"; }

    // Every path the name could reach in the folder: joined as text and as a path.
    std::vector<std::string> Sentinels(size_t row, const std::string& name) {
        std::vector<std::string> paths;
        for (const char* extension : {".cht", ".ccd", ".$cht", ".con"}) {
            paths.push_back(Folder(row) + name + extension);
            paths.push_back(QDir(QString::fromStdString(Folder(row)))
                                .filePath(QString::fromStdString(name + extension))
                                .toStdString());
        }
        for (const std::string& path : paths) {
            const QString folder = QFileInfo(QString::fromStdString(path)).absolutePath();
            if (!folder.startsWith(m_dir.path()))
                continue; // never outside the test folder
            QDir().mkpath(folder);
            WriteBytes(path, "sentinel");
        }
        return paths;
    }
    void ExpectSentinels(const std::vector<std::string>& paths) {
        for (const std::string& path : paths)
            if (QFileInfo(QString::fromStdString(path)).absolutePath().startsWith(m_dir.path())) {
                EXPECT_EQ(ReadBytes(path), "sentinel") << path;
            }
    }
    // A strategy holding the named chart (no file) beside Powerup, saved and closed.
    void MakeStrategy(size_t row, const std::string& name) {
        QDir().mkpath(QString::fromStdString(Folder(row)));
        CStrategyDoc* strategy = CreateStrategy("plant" + std::to_string(row) + "/Tank");
        ASSERT_NE(strategy, nullptr);
        AddChartItem(name);
        ASSERT_EQ(strategy->SaveStrategy(), 1);
        strategy->OnCloseDocument();
    }
    int ChartId(const std::string& name) {
        std::unique_ptr<NxLumenItem> chart;
        app.GetDataDude().FindItemByName(chart, name, kCharts, NxScopeStrategy, -1);
        return chart ? chart->GetId() : -1;
    }
};

TEST_F(ChartNamesTest, AStrategyHoldingAnInvalidChartNameIsNotOpenedAndNothingIsTouched) {
    const std::vector<NameRow> rows = Rows();
    for (size_t row = 0; row < rows.size(); ++row) {
        SCOPED_TRACE(rows[row].what);
        const std::string& name = rows[row].name;
        MakeStrategy(row, name);
        const std::vector<std::string> sentinels = Sentinels(row, name);
        std::vector<std::string> touched;
        {
            NxFaultScope observe([&](NxFault, const QString& path) {
                touched.push_back(path.toStdString());
                return false;
            });
            EXPECT_EQ(Open(Folder(row) + "Tank.idb"), nullptr);
        }
        ASSERT_FALSE(app.m_Messages.Texts().empty());
        const std::string message = app.m_Messages.Last().text;
        EXPECT_NE(message.find("Cannot open strategy " + Folder(row) + "Tank.idb"), std::string::npos)
            << message;
        EXPECT_NE(message.find(NxChart::InvalidNameText(name)), std::string::npos) << message;
        ExpectSentinels(sentinels);
        for (const std::string& path : touched)
            EXPECT_EQ(path.rfind(Folder(row), 0), 0u) << path;
        ExpectNothingOpen("plant" + std::to_string(row) + "/Tank");
    }
}

// A name that reached an open strategy some other way is refused by every operation that
// would make a path of it.
TEST_F(ChartNamesTest, OperationsOnAnOpenStrategyRefuseAnInvalidChartName) {
    const std::vector<NameRow> rows = Rows();
    for (size_t row = 0; row < rows.size(); ++row) {
        SCOPED_TRACE(rows[row].what);
        const std::string& name = rows[row].name;
        QDir().mkpath(QString::fromStdString(Folder(row)));
        CStrategyDoc* strategy = CreateStrategy("plant" + std::to_string(row) + "/Tank");
        ASSERT_NE(strategy, nullptr);
        AddChartItem(name);
        const std::vector<std::string> sentinels = Sentinels(row, name);

        EXPECT_EQ(strategy->OpenChart(name, 1), nullptr);
        app.m_Messages.Clear();
        EXPECT_EQ(strategy->DeleteChart(ChartId(name)), 0);
        EXPECT_EQ(app.m_Messages.Count(), 1u) << "refused before the question";
        EXPECT_NE(app.m_Messages.Last().text.find(NxChart::InvalidNameText(name)), std::string::npos);
        EXPECT_NE(ChartId(name), -1) << "nothing deleted";

        app.m_Messages.Clear();
        EXPECT_EQ(strategy->ArchiveStrategy(2, nullptr, nullptr), "");
        EXPECT_NE(app.m_Messages.Last().text.find("Error adding file"), std::string::npos);

        const std::string copy = Path("copy" + std::to_string(row)) + "/";
        QDir().mkpath(QString::fromStdString(copy));
        const std::vector<std::string> copySentinels =
            Sentinels(row, "../copy" + std::to_string(row) + "/" + name);
        EXPECT_EQ(strategy->SaveStrategyAs(copy + "Tank.idb"), 1);
        ExpectSentinels(copySentinels);
        ExpectSentinels(sentinels);
        strategy->OnCloseDocument();
    }
}

} // namespace
