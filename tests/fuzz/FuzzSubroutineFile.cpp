// Subroutine files: any bytes opened as an included subroutine of a strategy and, when they
// open, compiled into the subroutine's controller code. Opening refuses a damaged file with its
// message; neither the open nor the compile crashes or reads past what the file holds, and a
// refused file leaves no scope of the subroutine behind.

#include "FuzzStrategy.h"
#include "compiler/build/NxSubroutineCompile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::StrategyApp& app = fuzz::Strategy();
    NxDataDude& db = app.GetDataDude();
    const std::string path = fuzz::WriteScratchFile("Fill.isb", fuzz::Bytes(data, size)).toStdString();
    bool opened = false;
    int scope = 0;
    {
        CSubroutineDoc subroutine;
        app.subroutine = &subroutine;
        if (subroutine.OnOpenDocument(path)) {
            opened = true;
            scope = subroutine.GetId();
            fuzz::Require(db.FindScope(NxScopeSubroutine, scope) != nullptr,
                          "an open subroutine has its scope");
            CompileSubroutineDocument(subroutine, nullptr);
        }
        app.subroutine = nullptr;
    }
    if (opened)
        db.RemoveScope(NxScopeSubroutine, scope);
    return 0;
}
