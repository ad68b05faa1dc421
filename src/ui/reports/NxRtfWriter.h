#pragma once
// The rich-text file of a report: one fixed-pitch font, the four character effects of the
// report styles, a paragraph mark per line break and the text in the Western code page.

#include <string>

class QTextDocument;

// The RTF text of the document; its line ends are "\n" (a text-mode writer makes them CR LF).
std::string NxWriteRtf(const QTextDocument& document);
