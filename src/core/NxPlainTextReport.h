#pragma once
// A report document in memory: the text as written (line breaks are "\r\n") and the style of
// every run of it. Tests read both back; batch runs and tests can save the text as a file.

#include "core/NxRichTextDocument.h"

#include <QString>

#include <array>
#include <functional>
#include <string>
#include <vector>

class NxPlainTextReport : public NxRichTextDocument {
public:
    // A stretch of the text in one style; neighbouring runs always differ in style.
    struct StyleRun {
        size_t start = 0;
        size_t length = 0;
        uint32_t style = plain;
        bool operator==(const StyleRun&) const = default;
    };

    void SetTitle(const NxLumenString& title) override { m_title = title; }
    const NxLumenString& GetTitle() const { return m_title; }
    void SetTextStyle(uint32_t style) override { m_style = style; }
    uint32_t GetTextStyle() const { return m_style; }
    void SetCaretPosition(int position) override { m_caret = position; }
    int GetCaretPosition() const { return m_caret; }
    void SetPrintMargins(int left, int top, int right, int bottom) override;
    // Left, top, right, bottom; one inch (100) each until set.
    const std::array<int, 4>& GetPrintMargins() const { return m_margins; }
    void ShowFrame() override { m_shown = true; }
    bool IsShown() const { return m_shown; }

    const std::string& GetText() const { return m_text; }
    const std::vector<StyleRun>& GetStyleRuns() const { return m_runs; }

    // Replaces the clock of the report header; an empty function restores the real one.
    void SetClock(std::function<std::time_t()> clock) { m_clock = std::move(clock); }

    // Writes the text as a text file with CR LF line ends; false with the reason on failure.
    bool SaveAsText(const QString& path, QString* error = nullptr) const;

protected:
    void InsertText(std::string_view text, uint32_t style) override;
    std::time_t CurrentTime() const override;

private:
    NxLumenString m_title;
    std::string m_text;
    std::vector<StyleRun> m_runs;
    uint32_t m_style = plain;
    int m_caret = 0;
    std::array<int, 4> m_margins{100, 100, 100, 100};
    bool m_shown = false;
    std::function<std::time_t()> m_clock;
};
