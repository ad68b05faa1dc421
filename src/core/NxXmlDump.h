#pragma once
// The diagnostic dump of a chart or subroutine document in an XML-like layout.
//
// While a dump is on, every Serialize that stores writes, right after its archive writes,
// one element for its class and one field or element per member, nested as the archive is
// written. The writers work on one process-wide state and do nothing (returning 0) while the
// dump is off, so Serialize code calls them unconditionally. Nothing is escaped: the dump is
// read by people, never parsed back. User-interface thread only; the state is not locked.
//
// Layout: TAB indentation by depth; a field is one line "<name>value</name>"; an element is
// "<name>" on its own line, its value one level deeper, then "</name>". Lines end with "\n";
// text-mode output turns that into the platform's line end.

#include "core/NxLumenString.h"

#include <cstdint>
#include <ostream>
#include <string_view>
#include <vector>

struct NxRect;
struct NxPoint;
struct NxSize;
struct NxLogFont;
struct NxWindowPlacement;

namespace NxXmlDump {

// True while a dump scope has a stream set.
bool IsEnabled();
// The stream of the dump, or null while it is off.
std::ostream* GetStream();
// The dump file of a document: the path with everything from its last "." replaced by
// ".xml" (".xml" is appended to a path without ".").
NxLumenString MakeXmlPath(const NxLumenString& documentPath);

// Layout primitives.
void WriteIndent(int count);
void EndLine();
void OpenObject(std::string_view tag);  // the whole tag as written, "<NxLumenObject>"
void CloseObject(std::string_view tag); // "</NxLumenObject>"
void BeginField(std::string_view name);
void EndField(std::string_view name);
void OpenElement(std::string_view name);
void CloseElement(std::string_view name);

// Fields: one line each.
int WriteField(const int32_t* value, std::string_view name);
int WriteField(const uint32_t* value, std::string_view name);
int WriteField(const uint16_t* value, std::string_view name);
int WriteField(const uint8_t* value, std::string_view name);
int WriteField(const float* value, std::string_view name); // stream default, at most 6 digits
int WriteField(const uint64_t* value, std::string_view name);

// Elements: the value on lines of its own.
int WriteElement(const int32_t* value, std::string_view name);
int WriteText(std::string_view text, std::string_view name);
int WriteText(const std::string* text, std::string_view name);
int WritePointer(const void* pointer, std::string_view name); // the stream's pointer notation
int WriteTimeStamp(const int64_t* seconds, std::string_view name);
int WriteElement(const NxRect* rect, std::string_view name);
int WriteElement(const NxPoint* point, std::string_view name);
int WriteElement(const NxSize* size, std::string_view name);
int WriteElement(const NxLogFont* font, std::string_view name);
int WriteElement(const NxWindowPlacement* placement, std::string_view name);
int WriteUintArray(const std::vector<uint32_t>* values, std::string_view name);

} // namespace NxXmlDump

// Switches the dump on for its lifetime. Its destructor switches it off and resets the depth
// and both line flags, so a dump that ended unbalanced cannot affect the next one. Only one
// dump can be on at a time: a second scope raises std::logic_error.
class NxXmlDumpScope {
public:
    explicit NxXmlDumpScope(std::ostream& stream);
    ~NxXmlDumpScope();
    NxXmlDumpScope(const NxXmlDumpScope&) = delete;
    NxXmlDumpScope& operator=(const NxXmlDumpScope&) = delete;
};
