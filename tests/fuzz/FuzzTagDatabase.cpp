// The tag database file (".idb"): any bytes, opened as a strategy's database is opened (every
// table counted and every record read into the strategy's items), then saved and closed. A
// file that is damaged, or no database at all, is refused or fails its save with the
// database's message, never a crash.
//
// The seeds are the tag databases of tests/data (scripts/fuzz.sh passes the folder), written
// by the program; a find goes to tests/data/tagdatabase/ as a regression input of
// DamagedTagDatabaseTest.

#include "FuzzSupport.h"

#include "core/NxFileName.h"
#include "database/NxDataDude.h"
#include "strategy/CStrategyDoc.h"

#include <QFile>

namespace {

// The application with its catalogue: a record names what only the catalogue holds.
NxLumenApp& LoadedApp() {
    static NxLumenApp& app = []() -> NxLumenApp& {
        NxLumenApp& made = fuzz::App();
        fuzz::Require(made.LoadDefinitionFiles(NxFileName(ZEL_DEF_DIR "/")) == 1, "the catalogue loads");
        return made;
    }();
    return app;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    NxDataDude& database = LoadedApp().GetDataDude();
    // A journal left by the last input would be played back into this one.
    const QString path = fuzz::ScratchFolder() + QStringLiteral("/Fuzz.idb");
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
    fuzz::WriteScratchFile("Fuzz.idb", fuzz::Bytes(data, size));

    CStrategyDoc document;
    const NxFileName file(path.toStdString()); // the scratch folder's path is ASCII
    document.SetStrategyPath(file);
    int32_t databaseWord = 0;
    if (database.OpenStrategyFile(file, &databaseWord, &document) != 1)
        return 0;
    database.SaveDatabase(/*timeStamp=*/1);
    database.CloseDatabase();
    return 0;
}
