/*
 * Turns a text document into RTF in one pass over its blocks and their fragments. The style last
 * written is carried along, across paragraphs too, and only effects that differ from it produce
 * control words. Text is converted to the code page before it is escaped, so the escaping deals
 * with single bytes.
 */
#include "ui/reports/NxRtfWriter.h"

#include "core/NxRichTextDocument.h"
#include "ui/reports/NxRichTextView.h"

#include <QTextBlock>
#include <QTextDocument>

#include <cstdio>

namespace {

constexpr const char* kHead =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fmodern\\fprq1\\fcharset0 Courier New;}}\n"
    "\\f0\\fs16 ";

// The control words that switch each effect on and off, in the order of the style bits.
struct EffectWords {
    uint32_t bit;
    const char* on;
    const char* off;
};
constexpr EffectWords kEffects[] = {
    {NxRichTextDocument::bold, "\\b", "\\b0"},
    {NxRichTextDocument::italic, "\\i", "\\i0"},
    {NxRichTextDocument::underline, "\\ul", "\\ulnone"},
    {NxRichTextDocument::strikeOut, "\\strike", "\\strike0"},
};

void AppendEscaped(std::string& rtf, const std::string& bytes) {
    for (const char ch : bytes) {
        // char may be signed; as an unsigned value the byte 0xE9 is 233 and passes the test for
        // being above 127.
        const auto byte = static_cast<unsigned char>(ch);
        if (ch == '\\' || ch == '{' || ch == '}') {
            rtf += '\\';
            rtf += ch;
        } else if (ch == '\t') {
            // The space ends the control word and is not part of the text.
            rtf += "\\tab ";
        } else if (byte > 127) {
            // Room for a backslash, an apostrophe, two hex digits and the ending null.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\'%02x", byte);
            rtf += escaped;
        } else {
            rtf += ch;
        }
    }
}

} // namespace

std::string NxWriteRtf(const QTextDocument& document) {
    std::string rtf = kHead;
    uint32_t style = NxRichTextDocument::plain;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin())
            rtf += "\\par\n";
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const uint32_t next = NxRichTextView::StyleOfFormat(fragment.charFormat());
            bool switched = false;
            for (const EffectWords& effect : kEffects) {
                if ((next & effect.bit) == (style & effect.bit))
                    continue;
                rtf += (next & effect.bit) ? effect.on : effect.off;
                switched = true;
            }
            // Without the space, "old" after a switch to bold would read as the control word
            // \bold. When nothing was switched, a space would count as text.
            if (switched)
                rtf += ' ';
            style = next;
            AppendEscaped(rtf, NxRichTextView::ToCodePage(fragment.text()));
        }
    }
    rtf += "}\n";
    return rtf;
}
