/*
 * Lets chart code that opens dialogs run unattended. The dialogs with a yes or no outcome first
 * log the values they were given, then return 0 with the caller's values untouched, or copy the
 * preset ones out and return 1. All entries go into one list, so a test can check the order of
 * calls across dialogs and editors as well as their arguments.
 */
#pragma once
// Chart dialogs for tests: each answers from what the test set and records that it was asked.

#include "core/NxLumenDefaults.h"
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
    // Handed back as it is, not reduced to 0 or 1 as the other answers are.
    int detailsAnswer = 2;
    // The block editor the instruction tab opens (null: none opens); it records into calls.
    class Editor : public NxBlockEditor {
    public:
        // Keeps a reference, so the list must outlive the editor. Pass the calls of the hooks
        // object to get tab actions in the same log as the dialogs.
        explicit Editor(std::vector<std::string>& calls) : m_calls(calls) {}
        void SetLine(int line) override { m_calls.push_back("line " + std::to_string(line)); }
        void Close() override { m_calls.push_back("close tab"); }
        bool IsScript() const override { return false; }

    private:
        std::vector<std::string>& m_calls;
    };
    // Not owned: the test creates the editor and keeps it alive while it can be used.
    Editor* tabEditor = nullptr;

    std::vector<std::string> calls;

    int ChooseColor(uint32_t& color, std::array<uint32_t, 16>& customColors) override {
        // Logged before the overwrite, so the entry shows the incoming colour, in decimal: 0xFF
        // gives "color 255".
        calls.push_back("color " + std::to_string(color));
        if (!colorAnswer)
            return 0;
        color = chosenColor;
        // Only the first of the sixteen custom colours changes.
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
    NxBlockEditor* OpenBlockInstructionTab(NxFrame*, NxInstructionBlock&, int mode) override {
        calls.push_back("open tab mode " + std::to_string(mode));
        return tabEditor;
    }

    // Continue target chooser: 0 cancels, else the target becomes chosenTarget.
    int continueAnswer = 0;
    int chosenTarget = -1;
    int ChooseContinueTarget(NxView*, int& targetId, int ownerKind, int ownerId) override {
        // A target of -1 with owner kind 1 and id 7 is logged as "continue target -1 of 1/7".
        calls.push_back("continue target " + std::to_string(targetId) + " of " + std::to_string(ownerKind) +
                        "/" + std::to_string(ownerId));
        if (!continueAnswer)
            return 0;
        targetId = chosenTarget;
        return 1;
    }
    // Properties dialog: 0 cancels, else the grid colour becomes chosenGridColor.
    int defaultsAnswer = 0;
    uint32_t chosenGridColor = 0;
    int EditDefaults(NxLumenDefaults& defaults) override {
        calls.push_back("properties");
        if (!defaultsAnswer)
            return 0;
        // Only the grid colour changes, so other defaults a test sees afterwards are the ones it
        // passed in.
        defaults.m_crefGrid = chosenGridColor;
        return 1;
    }

    // Script editors: the (block id, owner id) pairs with an open modeless editor.
    std::vector<std::pair<int, int>> openScriptEditors;
    int RaiseScriptEditor(int blockId, int ownerId, int line) override {
        // Both ids must match. An unlisted pair returns 0 and logs nothing, so a "raise" entry
        // means an open editor was found.
        for (const auto& editor : openScriptEditors)
            if (editor == std::make_pair(blockId, ownerId)) {
                calls.push_back("raise script editor " + std::to_string(blockId) + " line " +
                                std::to_string(line));
                return 1;
            }
        return 0;
    }
    // Does not add to openScriptEditors; a test that wants a later raise to succeed lists the pair
    // itself.
    void OpenScriptEditor(NxFlowchartWndSeam*, const NxScriptBlock&, int mode, int line) override {
        calls.push_back("open script editor mode " + std::to_string(mode) + " line " + std::to_string(line));
    }
    int sortAnswer = 0;
    int chosenByName = 1;
    // The log holds the order passed in, and the chosen one replaces it only if sortAnswer is
    // nonzero.
    int ChooseInstructionsSort(int& byName) override {
        calls.push_back("sort " + std::to_string(byName));
        if (!sortAnswer)
            return 0;
        byName = chosenByName;
        return 1;
    }
    // Name Flowchart dialog: 0 cancels, else name and description become the entered ones.
    int flowchartNameAnswer = 0;
    NxLumenString enteredFlowchartName;
    NxLumenString enteredDescription;
    int EditFlowchartName(int, NxLumenString& name, NxLumenString& description) override {
        calls.push_back("name flowchart " + name + " / " + description);
        if (!flowchartNameAnswer)
            return 0;
        name = enteredFlowchartName;
        description = enteredDescription;
        return 1;
    }
    void PrintFlowchart(NxView*, int preview) override { calls.push_back(preview ? "preview" : "print"); }
};
