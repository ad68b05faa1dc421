/*
 * Writes the dump through one process-wide state: the stream, the nesting depth and two flags
 * about the current line. The typed writers pass a lambda to a field or element helper, which
 * checks the stream and then calls the layout primitives in opening and closing pairs. The
 * primitives consult the flags before writing tabs or a line end, so nested writers can each ask
 * for both without doubling them. A scope object sets the stream, which is what switches the
 * writers on.
 */
#include "core/NxXmlDump.h"

#include "platform/gdi/NxGdiTypes.h"
#include "platform/gdi/NxLogFont.h"
#include "platform/gdi/NxWindowPlacement.h"

#include <cstring>
#include <stdexcept>

namespace {

// The stream doubles as the on/off switch: null means that no dump is running.
struct DumpState {
    std::ostream* stream = nullptr;
    int depth = 0;
    // Set once the current line has its tabs, so a second WriteIndent on that line adds none.
    bool lineIndented = false;
    // Set after a line end and cleared by WriteIndent, so repeated EndLine calls leave no blank
    // line.
    bool lineEnded = false;
};

DumpState g_state;

// Does not test the stream, so callers must have done so.
void Write(std::string_view text) {
    g_state.stream->write(text.data(), static_cast<std::streamsize>(text.size()));
}

// A field: indentation, "<name>", the value from writeValue, "</name>", line end.
template <class WriteValue> int Field(std::string_view name, WriteValue writeValue) {
    if (!g_state.stream)
        return 0;
    NxXmlDump::BeginField(name);
    writeValue(*g_state.stream);
    NxXmlDump::EndField(name);
    return 1;
}

// An element whose value is one line of text one level deeper.
template <class WriteValue> int ValueElement(std::string_view name, WriteValue writeValue) {
    if (!g_state.stream)
        return 0;
    NxXmlDump::OpenElement(name);
    NxXmlDump::WriteIndent(g_state.depth);
    writeValue(*g_state.stream);
    // The value's line is still open here; CloseElement ends it before writing the closing tag.
    NxXmlDump::CloseElement(name);
    return 1;
}

// An element whose parts are fields or elements one level deeper.
template <class WriteParts> int CompositeElement(std::string_view name, WriteParts writeParts) {
    if (!g_state.stream)
        return 0;
    // The depth goes up here, so whatever writeParts writes is indented one level deeper without
    // passing a depth along. The lambda runs only while the dump is on, so the members it reads
    // are not touched otherwise.
    NxXmlDump::OpenElement(name);
    writeParts();
    NxXmlDump::CloseElement(name);
    return 1;
}

} // namespace

namespace NxXmlDump {

bool IsEnabled() {
    return g_state.stream != nullptr;
}

std::ostream* GetStream() {
    return g_state.stream;
}

NxLumenString MakeXmlPath(const NxLumenString& documentPath) {
    // Without a dot, rfind gives npos and substr keeps the whole path: "plan" becomes "plan.xml".
    const size_t dot = documentPath.rfind('.');
    return NxLumenString(documentPath.substr(0, dot) + ".xml");
}

void WriteIndent(int count) {
    if (!g_state.stream)
        return;
    if (!g_state.lineIndented)
        for (int i = 0; i < count; ++i)
            g_state.stream->put('\t');
    g_state.lineIndented = true;
    // Cleared even if count is 0, so that the next EndLine does end this line.
    g_state.lineEnded = false;
}

void EndLine() {
    if (!g_state.stream)
        return;
    if (!g_state.lineEnded)
        g_state.stream->put('\n');
    g_state.lineEnded = true;
    g_state.lineIndented = false;
}

void OpenObject(std::string_view tag) {
    if (!g_state.stream)
        return;
    WriteIndent(g_state.depth);
    Write(tag);
    EndLine();
    // Raised only after the tag is written, so that the closing tag, written after the matching
    // decrement, lines up with it.
    ++g_state.depth;
}

void CloseObject(std::string_view tag) {
    if (!g_state.stream)
        return;
    // A close without a matching open leaves the depth at 0 instead of making it negative.
    if (g_state.depth > 0)
        --g_state.depth;
    WriteIndent(g_state.depth);
    Write(tag);
    EndLine();
}

void BeginField(std::string_view name) {
    if (!g_state.stream)
        return;
    WriteIndent(g_state.depth);
    *g_state.stream << '<' << name << '>';
}

void EndField(std::string_view name) {
    if (!g_state.stream)
        return;
    *g_state.stream << "</" << name << '>';
    EndLine();
}

void OpenElement(std::string_view name) {
    if (!g_state.stream)
        return;
    WriteIndent(g_state.depth);
    *g_state.stream << '<' << name << '>';
    EndLine();
    ++g_state.depth;
}

void CloseElement(std::string_view name) {
    if (!g_state.stream)
        return;
    // Ends the line of a plain value; after nested fields or elements the line has already ended
    // and this writes nothing. At depth 1, text "ab" named "t" gives one tab and "<t>", two tabs
    // and "ab", then one tab and "</t>".
    EndLine();
    if (g_state.depth > 0)
        --g_state.depth;
    WriteIndent(g_state.depth);
    *g_state.stream << "</" << name << '>';
    EndLine();
}

int WriteField(const int32_t* value, std::string_view name) {
    return Field(name, [&](std::ostream& out) { out << *value; });
}

int WriteField(const uint32_t* value, std::string_view name) {
    return Field(name, [&](std::ostream& out) { out << *value; });
}

int WriteField(const uint16_t* value, std::string_view name) {
    return Field(name, [&](std::ostream& out) { out << *value; });
}

int WriteField(const uint8_t* value, std::string_view name) {
    // Streams print uint8_t as a character, so without the cast 65 would appear as "A".
    return Field(name, [&](std::ostream& out) { out << static_cast<int>(*value); });
}

int WriteField(const float* value, std::string_view name) {
    return Field(name, [&](std::ostream& out) { out << *value; });
}

int WriteField(const uint64_t* value, std::string_view name) {
    return Field(name, [&](std::ostream& out) { out << *value; });
}

int WriteElement(const int32_t* value, std::string_view name) {
    return ValueElement(name, [&](std::ostream& out) { out << *value; });
}

// The text is written as it is: line breaks inside it get no indentation, and an empty text still
// yields a line holding only tabs.
int WriteText(std::string_view text, std::string_view name) {
    return ValueElement(name, [&](std::ostream& out) { out << text; });
}

int WriteText(const std::string* text, std::string_view name) {
    // The pointer is dereferenced before the stream is checked, so it must be valid even while the
    // dump is off.
    return WriteText(std::string_view(*text), name);
}

int WritePointer(const void* pointer, std::string_view name) {
    // Prints the address and never reads through it, so a null pointer is acceptable.
    return ValueElement(name, [&](std::ostream& out) { out << pointer; });
}

int WriteTimeStamp(const int64_t* seconds, std::string_view name) {
    // Written as the plain number of seconds, with no conversion to a calendar date.
    return ValueElement(name, [&](std::ostream& out) { out << *seconds; });
}

int WriteElement(const NxRect* rect, std::string_view name) {
    return CompositeElement(name, [&] {
        WriteField(&rect->left, "rectangle.left");
        WriteField(&rect->right, "rectangle.right");
        WriteField(&rect->top, "rectangle.top");
        WriteField(&rect->bottom, "rectangle.bottom");
    });
}

int WriteElement(const NxPoint* point, std::string_view name) {
    return CompositeElement(name, [&] {
        WriteField(&point->x, "size.cx");
        WriteField(&point->y, "size.cy");
    });
}

int WriteElement(const NxSize* size, std::string_view name) {
    return CompositeElement(name, [&] {
        WriteField(&size->cx, "size.cx");
        WriteField(&size->cy, "size.cy");
    });
}

int WriteElement(const NxLogFont* font, std::string_view name) {
    return CompositeElement(name, [&] {
        WriteField(&font->lfHeight, "font.lfHeight");
        WriteField(&font->lfWidth, "font.lfWidth");
        WriteField(&font->lfEscapement, "font.lfEscapement");
        WriteField(&font->lfOrientation, "font.lfOrientation");
        WriteField(&font->lfWeight, "font.lfWeight");
        WriteField(&font->lfItalic, "font.lfItalic");
        WriteField(&font->lfUnderline, "font.lfUnderline");
        WriteField(&font->lfStrikeOut, "font.lfStrikeOut");
        WriteField(&font->lfCharSet, "font.lfCharSet");
        WriteField(&font->lfOutPrecision, "font.lfOutPrecision");
        WriteField(&font->lfClipPrecision, "font.lfClipPrecision");
        WriteField(&font->lfQuality, "font.lfQuality");
        WriteField(&font->lfPitchAndFamily, "font.lfPitchAndFamily");
        // A face name without its NUL is shown up to the end of the field.
        const char* face = font->lfFaceName;
        WriteText(std::string_view(face, strnlen(face, NxLogFont::kFaceSize)), "font.lfFaceName");
    });
}

int WriteElement(const NxWindowPlacement* placement, std::string_view name) {
    // Each point opens an element of its own, so its coordinates sit two levels below the
    // placement's tag.
    return CompositeElement(name, [&] {
        WriteField(&placement->length, "wp.length");
        WriteField(&placement->flags, "wp.flags");
        WriteField(&placement->showCmd, "wp.showCmd");
        WriteElement(&placement->ptMinPosition, "wp.ptMinPosition");
        WriteElement(&placement->ptMaxPosition, "wp.ptMaxPosition");
    });
}

int WriteUintArray(const std::vector<uint32_t>* values, std::string_view name) {
    return CompositeElement(name, [&] {
        // Puts all values on one line, each followed by a blank: 3 and 5 give "3 5 ". An empty
        // vector leaves a line with tabs only.
        ValueElement("UintArray", [&](std::ostream& out) {
            for (uint32_t value : *values)
                out << value << ' ';
        });
    });
}

} // namespace NxXmlDump

NxXmlDumpScope::NxXmlDumpScope(std::ostream& stream) {
    // Tested before the state is touched. As a throwing constructor runs no destructor, the dump
    // already in progress continues undisturbed.
    if (g_state.stream)
        throw std::logic_error("an XML dump is already being written");
    g_state = DumpState{};
    // Only the address is kept, so the stream must outlive the scope.
    g_state.stream = &stream;
}

// Forgets the stream without flushing or closing it; that remains with its owner.
NxXmlDumpScope::~NxXmlDumpScope() {
    g_state = DumpState{};
}
