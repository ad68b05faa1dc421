#pragma once
// A report document that records every text run with its style, for tests of report writers.

#include "core/NxRichTextDocument.h"

#include <string>
#include <vector>

class NxRecordingReport : public NxRichTextDocument {
public:
    struct Run {
        std::string text;
        uint32_t style;
        bool operator==(const Run&) const = default;
    };

    void SetTitle(const NxLumenString& title) override { m_title = title; }
    void SetTextStyle(uint32_t style) override { m_style = style; }
    void SetCaretPosition(int) override {}
    void SetPrintMargins(int, int, int, int) override {}
    void ShowFrame() override { shown = true; }

    // Everything appended, styles left out.
    std::string Text() const {
        std::string text;
        for (const Run& run : m_runs)
            text += run.text;
        return text;
    }
    const std::vector<Run>& Runs() const { return m_runs; }
    const NxLumenString& Title() const { return m_title; }
    bool shown = false;

protected:
    // One run per append (AppendText has already padded the text to its width).
    void InsertText(std::string_view text, uint32_t style) override {
        m_runs.push_back({std::string(text), style});
    }

private:
    std::vector<Run> m_runs;
    NxLumenString m_title;
    uint32_t m_style = plain;
};
