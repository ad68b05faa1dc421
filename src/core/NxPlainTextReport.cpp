#include "core/NxPlainTextReport.h"

#include "platform/text/NxTextFileReader.h"
#include "platform/text/NxTextFileWriter.h"

void NxPlainTextReport::SetPrintMargins(int left, int top, int right, int bottom) {
    m_margins = {left, top, right, bottom};
}

void NxPlainTextReport::InsertText(std::string_view text, uint32_t style) {
    if (text.empty())
        return;
    if (!m_runs.empty() && m_runs.back().style == style)
        m_runs.back().length += text.size();
    else
        m_runs.push_back(StyleRun{m_text.size(), text.size(), style});
    m_text.append(text);
    m_style = style;
}

std::time_t NxPlainTextReport::CurrentTime() const {
    return m_clock ? m_clock() : NxRichTextDocument::CurrentTime();
}

bool NxPlainTextReport::SaveAsText(const QString& path, QString* error) const {
    // The writer turns every "\n" into CR LF, so the document's own CR LF pairs go in as "\n",
    // as the text-mode reader gives them.
    const NxTextFileReader lines(m_text);
    NxTextFileWriter writer;
    const bool written = writer.Open(path) && writer.Write(lines.GetContent()) && writer.Close();
    if (!written && error)
        *error = writer.GetErrorText();
    return written;
}
