#pragma once
// Chart dialogs for tests: each answers from what the test set and records that it was asked.

#include "core/uihooks/ChartUiHooks.h"

#include <string>
#include <vector>

class NxFakeChartUiHooks : public ChartUiHooks {
public:
    // The answers: 0 for Cancel, else the values the dialog hands back.
    int colorAnswer = 0;
    uint32_t chosenColor = 0;
    uint32_t chosenCustomColor0 = 0;
    int nameAnswer = 0;
    NxLumenString enteredName;
    int fontAnswer = 0;
    NxLogFont chosenFont;
    uint32_t chosenFontColor = 0;
    int detailsAnswer = 2;
    void* tabEditor = nullptr;

    std::vector<std::string> calls;

    int ChooseColor(uint32_t& color, std::array<uint32_t, 16>& customColors) override {
        calls.push_back("color " + std::to_string(color));
        if (!colorAnswer)
            return 0;
        color = chosenColor;
        customColors[0] = chosenCustomColor0;
        return 1;
    }
    int ChooseFont(NxLogFont& font, uint32_t& color) override {
        calls.push_back("font");
        if (!fontAnswer)
            return 0;
        font = chosenFont;
        color = chosenFontColor;
        return 1;
    }
    int EditBlockName(NxView*, NxLumenString& name, int justification) override {
        calls.push_back("name " + name + " justification " + std::to_string(justification));
        if (!nameAnswer)
            return 0;
        name = enteredName;
        return 1;
    }
    int EditBlockInstructions(NxView*, NxInstructionBlock&, int mode, int argument) override {
        calls.push_back("details mode " + std::to_string(mode) + " argument " + std::to_string(argument));
        return detailsAnswer;
    }
    void* OpenBlockInstructionTab(NxFrame*, NxInstructionBlock&, int mode) override {
        calls.push_back("open tab mode " + std::to_string(mode));
        return tabEditor;
    }
    void SetBlockEditorLine(void*, int line) override { calls.push_back("line " + std::to_string(line)); }
    void CloseBlockEditor(void*) override { calls.push_back("close tab"); }
};
