#pragma once
// The name of a chart the import makes: letters, digits, blank (typed as '_') and underscore
// only, so no hyphen or other sign can be typed. Unlike the other name fields it leaves a name
// as the user gave it (a leading digit stays), so the import's name check can tell the user
// what is wrong with it.

#include "ui/controls/NxAlphaNumericEditControl.h"

class NxImportChartNameEdit : public NxAlphaNumericEditControl {
public:
    explicit NxImportChartNameEdit(QWidget* parent = nullptr) : NxAlphaNumericEditControl(parent) {
        SetRepairNames(false);
    }
};
