// I/O configuration moved between strategies as text: a saved strategy's units are exported,
// imported into an empty strategy with the same definitions, which is saved and opened again,
// and exported once more: the two files are byte for byte the same.

#include "NxTestPaths.h"
#include "TagFixture.h"
#include "strategy/StrategyLifecycleTestSupport.h"

#include "tools/tags/NxTagDatabaseExport.h"
#include "tools/tags/NxTagDatabaseImport.h"

using namespace tag_test;

namespace {

class RoundTripApp : public lifecycle_test::LifecycleApp {
public:
    RoundTripApp() {
        GetUiHooks().SetIo(std::make_unique<PromptHooks>());
        const NxFileName folder((NxDefDir() + "/"));
        EXPECT_EQ(ReadUnitTypeColumns(folder), 1);
        EXPECT_EQ(LoadDefinitionFiles(folder), 1);
    }
};

class TagRoundTrip : public lifecycle_test::BasicLifecycleFixture<RoundTripApp> {
protected:
    // Saves, closes and opens the strategy again, so that what follows reads the tag database.
    CStrategyDoc* Reopen(CStrategyDoc* strategy) {
        const std::string path = strategy->GetPathName();
        strategy->OnFileSaveStrategy();
        strategy->OnCloseDocument();
        return Open(path);
    }
    std::string Export(const std::string& name) {
        EXPECT_EQ(ExportTagDatabase(Path(name)), 1);
        return ReadBytes(QString::fromStdString(Path(name + ".vtg")));
    }
};

} // namespace

TEST_F(TagRoundTrip, ExportImportAndExportAgainGiveTheSameFile) {
    CStrategyDoc* source = CreateStrategy("Source");
    ASSERT_NE(source, nullptr);
    TagFixture(app.GetDataDude(), app.GetDefinitionLists()).Build();
    source = Reopen(source);
    ASSERT_NE(source, nullptr);
    const std::string first = Export("first");
    ASSERT_EQ(Lines(first).size(), 25u) << first;
    source->OnCloseDocument();

    ASSERT_TRUE(QDir(m_dir.path()).mkdir("target"));
    CStrategyDoc* target = CreateStrategy("target/Target");
    ASSERT_NE(target, nullptr);
    target->SetModifiedFlag(0);
    ASSERT_EQ(ImportTagDatabase(Path("first.vtg")), 0);
    EXPECT_TRUE(app.GetReportDocuments().empty()) << "nothing to report";
    target = Reopen(target);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(Export("second"), first);

    // Imported again over the saved units (a legacy rack now holds 512 channels), every record
    // updates its item in place.
    auto& prompt = static_cast<PromptHooks&>(app.GetUiHooks().Io());
    prompt.m_answers = {IoUiHooks::unitExistsYesToAll};
    EXPECT_EQ(ImportTagDatabase(Path("first.vtg")), 0);
    EXPECT_TRUE(app.GetReportDocuments().empty());
    EXPECT_EQ(Export("third"), first);
}
