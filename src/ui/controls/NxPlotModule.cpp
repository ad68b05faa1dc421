#include "ui/controls/NxPlotModule.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QtGlobal>

namespace {

struct LoadedModule {
    QString fileForTests;
    bool tried = false;
    NxCreatePlotBandFunction create = nullptr;
    QString error;
};

LoadedModule& Module() {
    static LoadedModule module;
    return module;
}

// The function of the module in the file; null with the reason when it is not there.
NxCreatePlotBandFunction Load(const QString& file, QString& error) {
    // QLibrary tries other names when the file is missing and tells the last one's failure.
    if (!QFileInfo::exists(file)) {
        error = QStringLiteral("%1 does not exist").arg(file);
        return nullptr;
    }
    // Never unloaded (a QLibrary leaves the library loaded when it goes): the bands made with the
    // module live in the windows.
    QLibrary library(file);
    library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!library.load()) {
        error = library.errorString();
        return nullptr;
    }
    auto create = reinterpret_cast<NxCreatePlotBandFunction>(library.resolve(kCreatePlotBandName));
    if (!create)
        error = QStringLiteral("%1 has no function %2").arg(file, QLatin1String(kCreatePlotBandName));
    return create;
}

} // namespace

namespace NxPlotModule {

QString File() {
    if (!Module().fileForTests.isEmpty())
        return Module().fileForTests;
    // The program's folder from its own resolved path: the installed bin/zelcontrol is a link
    // into the program folder, where the module lies.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/" ZEL_PLOT_MODULE_FILE);
}

NxCreatePlotBandFunction CreateBandFunction(QString* error) {
    LoadedModule& module = Module();
    if (!module.tried) {
        module.tried = true;
        module.create = Load(File(), module.error);
        if (!module.create)
            qWarning("The plot module could not be loaded: %s", qUtf8Printable(module.error));
    }
    if (!module.create && error)
        *error = module.error;
    return module.create;
}

void SetFileForTests(const QString& path) {
    Module().fileForTests = path;
    Module().tried = false;
    Module().create = nullptr;
    Module().error.clear();
}

} // namespace NxPlotModule
