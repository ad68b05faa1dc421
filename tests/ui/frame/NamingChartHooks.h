#pragma once
// The program's chart windows, but a new chart takes the name the test gives (and a fixed
// description) instead of asking for one.

#include "ui/flowchart/QtChartUiHooks.h"

#include <string>

class NamingChartHooks : public QtChartUiHooks {
public:
    bool Provides(ChartUiOperation operation) const override {
        return operation == ChartUiOperation::EditFlowchartName || QtChartUiHooks::Provides(operation);
    }
    int EditFlowchartName(int, NxLumenString& name, NxLumenString& description) override {
        name = next;
        description = "made by the test";
        return 1;
    }
    std::string next = "Main";
};
