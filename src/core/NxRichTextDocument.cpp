/*
 * Builds the shared report output on top of the virtual InsertText, which the concrete document
 * supplies. Strings, formatted text and plain line breaks pass through AppendText, which pads
 * them, while character runs go to InsertText directly. WriteReportHeader combines these calls
 * into labelled lines, with labels in bold and values in plain style.
 */
#include "core/NxRichTextDocument.h"

#include "platform/strings/NxStrings.h"
#include "platform/text/NxFormat.h"

#include <cstdarg>
#include <iterator>
#include <string>

namespace {

// Labels of the report header, in the order of WriteReportHeader's arguments.
constexpr int kHeaderLabelIds[] = {2766, 2767, 2768, 2769};
constexpr int kDateLabelId = 2770;
constexpr int kTimeLabelId = 2771;
constexpr int kHeaderRuleWidth = 80;

// The text of strftime into a 128-byte buffer, empty when it does not fit.
std::string FormatTime(const char* format, const std::tm& time) {
    char buffer[128];
    // strftime returns 0 when the result does not fit and leaves the buffer's contents
    // unspecified, so the buffer is not read then.
    return std::strftime(buffer, sizeof buffer, format, &time) ? std::string(buffer) : std::string();
}

} // namespace

void NxRichTextDocument::AppendText(const char* text, uint32_t style, uint32_t width) {
    std::string run = text ? text : "";
    // The guard keeps the unsigned subtraction from wrapping; "abc" with width 8 gets five blanks,
    // and a null text with width 8 gets eight.
    if (run.size() < width)
        run.append(width - run.size(), ' ');
    if (!run.empty())
        InsertText(run, style);
}

void NxRichTextDocument::AppendFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = NxVFormat(format, args);
    va_end(args);
    AppendText(text.c_str());
}

int NxRichTextDocument::AppendNewLines(int count) {
    if (count <= 0)
        return 0;
    for (int i = 0; i < count; ++i)
        AppendNewLine();
    return count;
}

void NxRichTextDocument::AppendCharRun(int count, uint32_t style, char ch) {
    // A negative count cast to size_t would become a huge length, so it has to be stopped here.
    if (count > 0)
        InsertText(std::string(static_cast<size_t>(count), ch), style);
}

void NxRichTextDocument::AppendCharLine(int count, uint32_t style, char ch) {
    AppendCharRun(count, style, ch);
    InsertText("\r\n", style);
}

void NxRichTextDocument::WriteReportHeader(const char* title, const char* strategy, const char* chart,
                                           const char* subroutine) {
    const char* values[] = {title, strategy, chart, subroutine};
    // Labels and values are paired by index, so both arrays must keep the same length and order.
    for (size_t i = 0; i < std::size(values); ++i) {
        if (!values[i])
            continue;
        AppendString(NxStrings::Get(kHeaderLabelIds[i]), bold);
        AppendText(values[i], plain);
        AppendNewLine();
    }

    // Date and time come from one reading of the clock.
    const std::time_t now = CurrentTime();
    std::tm local{};
    // If the conversion fails, the date and time labels still appear, with empty values after
    // them.
    const bool converted = localtime_r(&now, &local) != nullptr;
    AppendString(NxStrings::Get(kDateLabelId), bold);
    AppendString(converted ? FormatTime("%x", local) : std::string(), plain);
    AppendString(NxStrings::Get(kTimeLabelId), bold);
    AppendString(converted ? FormatTime("%X", local) : std::string(), plain);
    AppendNewLine();

    AppendCharLine(kHeaderRuleWidth, plain, '_');
}
