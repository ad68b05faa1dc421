#pragma once
// The plot module (NxPlotBand.h): loaded from the program's folder when the first plot is made,
// then kept for the program's life.

#include "ui/controls/NxPlotBand.h"

#include <QString>

namespace NxPlotModule {

// The module's band function, loaded at the first call and kept; null when the module cannot
// be loaded, with the reason in *error.
NxCreatePlotBandFunction CreateBandFunction(QString* error);

// The module file: the one beside the program unless a test chose another.
QString File();

// Tests only: the next CreateBandFunction loads this file instead (an empty path: the one beside
// the program again). A module loaded before stays loaded, so the plots made with it stay valid.
void SetFileForTests(const QString& path);

} // namespace NxPlotModule
