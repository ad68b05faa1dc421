/*
 * Turns a JSON channel dictionary into NxChannelDescription records in two stages: the whole
 * parsed tree is checked first, then converted. The small helpers read members by position and do
 * little checking of their own, so MakeDescription relies on IsChannelElement having accepted the
 * element. The parsed tree lives only during ReadChannelDescriptions; the records keep their own
 * copies of the texts and numbers.
 */
#include "core/NxChannelDescription.h"

#include "platform/system/NxTextFields.h"
#include "platform/text/NxScan.h"
#include "platform/text/NxTextFileReader.h"

#include <json-parser/json.h>

#include <memory>

namespace {

// Counted in bytes of the parsed string, before CleanUtf8Text runs.
constexpr size_t kMaxTextLength = 255;
constexpr size_t kMaxDictionarySize = 16 * 1024 * 1024;

// Frees the whole tree from its root, so pointers obtained through Member must not outlive the
// root's JsonValuePtr.
struct JsonFree {
    void operator()(json_value* value) const { json_value_free(value); }
};
using JsonValuePtr = std::unique_ptr<json_value, JsonFree>;

bool IsShortString(const json_value* value) {
    return value && value->type == json_string && value->u.string.length <= kMaxTextLength;
}

// The parser gives 5 and 5.0 different types; a limit may be written either way.
bool IsNumber(const json_value* value) {
    return value && (value->type == json_integer || value->type == json_double);
}

// The two number kinds share a union, so the type decides which field may be read.
float ToFloat(const json_value* value) {
    return value->type == json_integer ? static_cast<float>(value->u.integer)
                                       : static_cast<float>(value->u.dbl);
}

std::string ToText(const json_value* value) {
    return std::string(value->u.string.ptr, value->u.string.length);
}

// The caller must have checked that the value is an object; an index past the end gives null.
const json_value* Member(const json_value* object, unsigned index) {
    return index < object->u.object.length ? object->u.object.values[index].value : nullptr;
}

// An element either has two members (id, name object) or at least seven (id, name object,
// units, four numbers); anything else is not a channel of this layout.
bool IsChannelElement(const json_value* element) {
    if (!element || element->type != json_object || element->u.object.length < 2)
        return false;
    const json_value* name = Member(element, 1);
    if (!IsShortString(Member(element, 0)) || !name || name->type != json_object ||
        name->u.object.length < 1 || !IsShortString(Member(name, 0)))
        return false;
    if (element->u.object.length == 2)
        return true;
    if (element->u.object.length < 7 || !IsShortString(Member(element, 2)))
        return false;
    for (unsigned i = 3; i < 7; ++i) {
        if (!IsNumber(Member(element, i)))
            return false;
    }
    return true;
}

NxChannelDescription MakeDescription(const json_value* element) {
    NxChannelDescription description;
    uint32_t id = 0;
    if (NxScan(ToText(Member(element, 0)), "%X", &id) == 1)
        description.m_nId = id;

    std::string name = ToText(Member(Member(element, 1), 0));
    CleanUtf8Text(name);
    // In raw UTF-8 a C2 byte would precede B0 and prevent the match, hence the search after
    // CleanUtf8Text. The literal is split because C is a hex digit and would join the escape.
    // "Input (°C)" becomes "Input".
    const size_t celsiusSuffix = name.find(" (\xB0"
                                           "C)");
    if (celsiusSuffix != std::string::npos)
        name.erase(celsiusSuffix);
    description.m_strName = name;

    // IsChannelElement refuses 3 to 6 members, so indexes 2 to 6 exist here.
    if (element->u.object.length > 2) {
        std::string units = ToText(Member(element, 2));
        CleanUtf8Text(units);
        if (units.find("\xB0"
                       "C") != std::string::npos) {
            units = "Degrees C";
            description.m_bIsTemperature = 1;
        }
        description.m_strUnits = units;
        for (unsigned i = 0; i < 4; ++i)
            description.m_fValues[i] = ToFloat(Member(element, 3 + i));
    }
    return description;
}

} // namespace

bool ReadChannelDescriptions(const QString& path, NxChannelDescriptionList& list) {
    NxTextFileReader reader;
    if (!reader.Open(path) || reader.GetContent().size() > kMaxDictionarySize)
        return false;
    const std::string& text = reader.GetContent();

    json_settings settings{};
    // Caps the parser's allocations at 128 MB, eight times the largest accepted file.
    settings.max_memory = 8 * kMaxDictionarySize;
    char error[json_error_max] = {};
    JsonValuePtr root(json_parse_ex(&settings, text.data(), text.size(), error));
    if (!root || root->type != json_object || root->u.object.length < 3 || !Member(root.get(), 0) ||
        !Member(root.get(), 1))
        return false;
    const json_value* channels = Member(root.get(), 2);
    if (!channels || channels->type != json_array || channels->u.array.length == 0)
        return false;
    // Checking every element before the first append leaves the caller's list untouched on
    // refusal.
    for (const json_value* element : channels->u.array) {
        if (!IsChannelElement(element))
            return false;
    }
    for (const json_value* element : channels->u.array)
        list.push_back(MakeDescription(element));
    return true;
}
