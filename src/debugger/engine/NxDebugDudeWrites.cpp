// The live-value writes: variables, table elements and strings in the strategy, parameter and
// local forms, point blocks and features, PID loops, event/reactions and the states of an I/O
// unit's targets. Value texts are checked before anything is sent: they go into the command as
// they stand, so only a well-formed number may.

#include "core/NxTypeMaskWords.h"
#include "debugger/engine/NxDebugDude.h"
#include "debugger/engine/NxDebugDudeValueForms.h"

#include "core/NxHexText.h"
#include "core/NxLumenItem.h"
#include "core/NxNumberText.h"
#include "platform/text/NxFormat.h"

#include <cstring>
#include <string_view>

using namespace NxValueForms;

namespace {

namespace words = NxTypeMaskWords;

// The features whose clear command drops the pulse or totalizer value.
constexpr uint32_t kPulseAndTotalizerFeatures = words::kOnPulseMeasurement | words::kOffPulseMeasurement |
                                                words::kPeriodMeasurement | words::kOnTimeTotalizer |
                                                words::kOffTimeTotalizer | words::kOnTimeTotalizerOutput |
                                                words::kOffTimeTotalizerOutput;

// Decides three things for a write: which texts pass the check, how the text is completed before
// sending, and which table word a table write uses.
enum class ValueKind { floating, integer, integer64 };

// A number of the kind, without blanks or anything else around it.
bool IsNumberOfKind(const NxLumenString& text, ValueKind kind) {
    // The character filter runs before the parsers, so a blank, a carriage return or a word can
    // never reach the command line through a value. "1e5" passes it, while "1 DROP" stops at the
    // blank and "nan" at its first letter.
    if (text.empty() || text.find_first_not_of("0123456789abcdefABCDEFxX+-.") != NxLumenString::npos)
        return false;
    switch (kind) {
    case ValueKind::floating:
        return IsValidNumberText(text, NxFloatText);
    case ValueKind::integer:
        return IsValidNumberText(text, NxSignedDecimal) || IsHex32Text(text);
    case ValueKind::integer64:
        return IsValidNumberText(text, NxSignedDecimal) || IsHex64Text(text);
    }
    // Reached only by a kind outside the three enumerators, which then counts as no number.
    return false;
}

// Checks the caller's value and gives it the form the command takes: a float gets its decimal
// point (in the caller's string), a 64-bit integer is followed by "..".
bool PrepareValue(NxLumenString* value, ValueKind kind, NxLumenString& text) {
    // A null or malformed value ends here with text left empty. The callers return 0 on it before
    // they resolve the scope, so nothing is sent.
    if (!value || !IsNumberOfKind(*value, kind))
        return false;
    // This changes the caller's own string, and the change stays even if the write then fails.
    if (kind == ValueKind::floating)
        value->EnsureDecimalPoint();
    text = *value;
    // The suffix goes on the copy only: the caller's "12" stays "12" while the command carries
    // "12..".
    if (kind == ValueKind::integer64)
        text += "..";
    return true;
}

// Only the low 16 bits of the status count, so 0x00010000 is still a success. The result turns the
// sense round: status 0 becomes 1, the success value of the writers here, and a failure becomes 0.
bool Succeeded(int32_t status) {
    return static_cast<int16_t>(status) == 0;
}

// The reply text is dropped and the status alone decides the result. The form must be the one the
// command was built for, because it also selects the status list handed to Transact.
int32_t SendText(NxDebugDude& dude, const NxLumenString& command, ScopeForm form, int connection) {
    NxLumenString reply;
    return Succeeded(dude.Transact(command, reply, 1025, connection, StatusListOf(form, true)));
}

// Sends the command text followed by the bytes (and " CONTINUE" in a subroutine form).
int32_t SendBinary(NxDebugDude& dude, const NxLumenString& command, const void* bytes, size_t length,
                   ScopeForm form, int capacity, int connection) {
    // The payload may hold zero bytes, so it is appended and sent by count and never treated as a
    // terminated string.
    std::string data = command;
    data.append(static_cast<const char*>(bytes), length);
    // Closes the PAUSE that opens the parameter and local commands. It has to follow the payload,
    // which is why the binary commands leave it out of their own text, while the text commands
    // carry it themselves.
    if (form == ScopeForm::parameter || form == ScopeForm::local)
        data += " CONTINUE";
    // The capacity sizes the reply buffer only and puts no limit on what is sent. The reply and
    // its received count are not looked at afterwards.
    std::vector<char> reply(static_cast<size_t>(capacity));
    int received = 0;
    return Succeeded(dude.TransactBinary(data.data(), static_cast<int>(data.size()), reply.data(), capacity,
                                         &received, connection));
}

// A string value: its length as 32-bit little-endian, then its bytes.
std::string StringValue(const char* bytes, int length) {
    std::string value(4, '\0');
    // Shifting out one byte at a time gives the same order on any host: length 300 (0x12C) becomes
    // 2C 01 00 00.
    for (int shift = 0; shift < 4; ++shift)
        value[static_cast<size_t>(shift)] =
            static_cast<char>((static_cast<uint32_t>(length) >> (8 * shift)) & 0xff);
    // The length must not be negative, as the cast would turn it into a huge count. Both string
    // writers refuse that before they get here.
    value.append(bytes, static_cast<size_t>(length));
    return value;
}

// The common path of the four variable writers: check the value, resolve the scope to a form, then
// build the command for that form. A refused value returns 0, but an unresolved scope returns 1
// with nothing sent, so a 1 alone does not prove that a value was written.
int32_t WriteVariable(NxDebugDude& dude, ValueKind kind, const NxLumenString& name, NxLumenString* value,
                      int isParameter, int parameterIndex, int scopeId, const NxFileName& path,
                      int connection) {
    NxLumenString text;
    if (!PrepareValue(value, kind, text))
        return 0;
    NxLumenString chart;
    int32_t chartId = -1;
    int32_t isStrategyItem = 1;
    // Fills in the chart name that the parameter and local commands need. The chart id and the
    // strategy flag are only there for the call and are not read again.
    const ScopeForm form = ResolveForm(dude, isParameter, scopeId, path, &chart, &chartId, &isStrategyItem);
    const char* v = text.c_str();
    switch (form) {
    case ScopeForm::unresolved:
        return 1;
    case ScopeForm::strategy:
        // An integer "5" for Count goes out as "5 ^Count @!", and the 64-bit kind as "5.. ^Count
        // @!".
        return SendText(dude, NxFormat("%s ^%s @!", v, name.c_str()), form, connection);
    case ScopeForm::parameter:
        // A parameter is addressed by its number and the chart, so the item's name plays no part
        // in this command.
        return SendText(dude,
                        NxFormat("PAUSE %s %d 0 &%s LOCAL.PARAM @! CONTINUE", v,
                                 ParameterNumber(parameterIndex), chart.c_str()),
                        form, connection);
    case ScopeForm::local:
        // With chart Main, writing "5" to Count gives "PAUSE 5 0 &Main LOCAL ^Count @! CONTINUE".
        return SendText(dude,
                        NxFormat("PAUSE %s 0 &%s LOCAL ^%s @! CONTINUE", v, chart.c_str(), name.c_str()),
                        form, connection);
    }
    return 0;
}

// Works like WriteVariable with an element index added. The index is not checked against the
// table's length here and goes into the command as given.
int32_t WriteTableElement(NxDebugDude& dude, ValueKind kind, const NxLumenString& name, NxLumenString* value,
                          int index, int isParameter, int parameterIndex, int scopeId, const NxFileName& path,
                          int connection) {
    NxLumenString text;
    if (!PrepareValue(value, kind, text))
        return 0;
    NxLumenString chart;
    int32_t chartId = -1;
    int32_t isStrategyItem = 1;
    const ScopeForm form = ResolveForm(dude, isParameter, scopeId, path, &chart, &chartId, &isStrategyItem);
    // Variables of every kind share one store word, but a 64-bit table element needs a word of its
    // own.
    const char* word = kind == ValueKind::integer64 ? "2TABLE!" : "TABLE!";
    const char* v = text.c_str();
    // The formats below use %ld, so the index has to be passed as a long.
    const long i = index;
    switch (form) {
    case ScopeForm::unresolved:
        return 1;
    case ScopeForm::strategy:
        // The value comes first and the index second: "7" into element 3 of Temps is "7 3 }Temps
        // TABLE!".
        return SendText(dude, NxFormat("%s %ld }%s %s", v, i, name.c_str(), word), form, connection);
    case ScopeForm::parameter:
        return SendText(dude,
                        NxFormat("PAUSE %s %ld %d 0 &%s LOCAL.PARAM %s CONTINUE", v, i,
                                 ParameterNumber(parameterIndex), chart.c_str(), word),
                        form, connection);
    case ScopeForm::local:
        return SendText(
            dude,
            NxFormat("PAUSE %s %ld 0 &%s LOCAL }%s %s CONTINUE", v, i, chart.c_str(), name.c_str(), word),
            form, connection);
    }
    return 0;
}

} // namespace

int32_t NxDebugDude::WriteFloatVariable(NxLumenString name, NxLumenString* value, int isParameter,
                                        int parameterIndex, int scopeId, NxFileName subroutinePath,
                                        int connection) {
    return WriteVariable(*this, ValueKind::floating, name, value, isParameter, parameterIndex, scopeId,
                         subroutinePath, connection);
}

// A timer takes the same float text and the same command as a float variable; nothing sent marks
// it as a timer.
int32_t NxDebugDude::WriteTimerVariable(NxLumenString name, NxLumenString* value, int isParameter,
                                        int parameterIndex, int scopeId, NxFileName subroutinePath,
                                        int connection) {
    return WriteVariable(*this, ValueKind::floating, name, value, isParameter, parameterIndex, scopeId,
                         subroutinePath, connection);
}

int32_t NxDebugDude::WriteIntegerVariable(NxLumenString name, NxLumenString* value, int isParameter,
                                          int parameterIndex, int scopeId, NxFileName subroutinePath,
                                          int connection) {
    return WriteVariable(*this, ValueKind::integer, name, value, isParameter, parameterIndex, scopeId,
                         subroutinePath, connection);
}

int32_t NxDebugDude::WriteInteger64Variable(NxLumenString name, NxLumenString* value, int isParameter,
                                            int parameterIndex, int scopeId, NxFileName subroutinePath,
                                            int connection) {
    return WriteVariable(*this, ValueKind::integer64, name, value, isParameter, parameterIndex, scopeId,
                         subroutinePath, connection);
}

int32_t NxDebugDude::WriteFloatTableElement(NxLumenString name, NxLumenString* value, int index,
                                            int isParameter, int parameterIndex, int scopeId,
                                            NxFileName subroutinePath, int connection) {
    return WriteTableElement(*this, ValueKind::floating, name, value, index, isParameter, parameterIndex,
                             scopeId, subroutinePath, connection);
}

int32_t NxDebugDude::WriteIntegerTableElement(NxLumenString name, NxLumenString* value, int index,
                                              int isParameter, int parameterIndex, int scopeId,
                                              NxFileName subroutinePath, int connection) {
    return WriteTableElement(*this, ValueKind::integer, name, value, index, isParameter, parameterIndex,
                             scopeId, subroutinePath, connection);
}

int32_t NxDebugDude::WriteInteger64TableElement(NxLumenString name, NxLumenString* value, int index,
                                                int isParameter, int parameterIndex, int scopeId,
                                                NxFileName subroutinePath, int connection) {
    return WriteTableElement(*this, ValueKind::integer64, name, value, index, isParameter, parameterIndex,
                             scopeId, subroutinePath, connection);
}

// Null bytes are accepted with length 0, which writes an empty string: the payload is then just
// four zero length bytes. As in the number writers, bad input returns 0 and an unresolved scope
// returns 1 with nothing sent.
int32_t NxDebugDude::WriteStringVariable(NxLumenString name, const char* bytes, int length, int isParameter,
                                         int parameterIndex, int scopeId, NxFileName subroutinePath,
                                         int connection) {
    if (length < 0 || (length > 0 && !bytes))
        return 0;
    NxLumenString chart;
    int32_t chartId = -1;
    int32_t isStrategyItem = 1;
    const ScopeForm form =
        ResolveForm(*this, isParameter, scopeId, subroutinePath, &chart, &chartId, &isStrategyItem);
    NxLumenString command;
    if (form == ScopeForm::unresolved)
        return 1;
    // Each command text ends with a carriage return, and the counted value follows directly after
    // it. The value is not part of the command text, so it may contain blanks or zero bytes.
    if (form == ScopeForm::strategy)
        command = NxFormat("*%s $#IN\r", name.c_str());
    else if (form == ScopeForm::parameter)
        command =
            NxFormat("PAUSE %d 0 &%s LOCAL.PARAM $#IN\r", ParameterNumber(parameterIndex), chart.c_str());
    else
        command = NxFormat("PAUSE 0 &%s LOCAL *%s $#IN\r", chart.c_str(), name.c_str());
    // "AB" becomes 02 00 00 00 41 42. In a subroutine form SendBinary adds the nine characters of
    // " CONTINUE" behind these six bytes.
    const std::string value = StringValue(bytes, length);
    return SendBinary(*this, command, value.data(), value.size(), form, 1025, connection);
}

int32_t NxDebugDude::WriteStringTableElement(NxLumenString name, const char* bytes, int length, int index,
                                             int isParameter, int parameterIndex, int scopeId,
                                             NxFileName subroutinePath, int connection) {
    if (length < 0 || (length > 0 && !bytes))
        return 0;
    NxLumenString chart;
    int32_t chartId = -1;
    int32_t isStrategyItem = 1;
    const ScopeForm form =
        ResolveForm(*this, isParameter, scopeId, subroutinePath, &chart, &chartId, &isStrategyItem);
    NxLumenString command;
    if (form == ScopeForm::unresolved)
        return 1;
    // The element is selected with $TABLE@ before $#IN takes the value, as in "3 {Names $TABLE@
    // $#IN". In the parameter form the index stands before the parameter number.
    if (form == ScopeForm::strategy)
        command = NxFormat("%d {%s $TABLE@ $#IN\r", index, name.c_str());
    else if (form == ScopeForm::parameter)
        command = NxFormat("PAUSE %d %d 0 &%s LOCAL.PARAM $TABLE@ $#IN\r", index,
                           ParameterNumber(parameterIndex), chart.c_str());
    else
        command = NxFormat("PAUSE %d 0 &%s LOCAL {%s $TABLE@ $#IN\r", index, chart.c_str(), name.c_str());
    const std::string value = StringValue(bytes, length);
    return SendBinary(*this, command, value.data(), value.size(), form, 1025, connection);
}

int32_t NxDebugDude::WritePoint(NxLumenString name, NxPointRecord record, int isParameter, int parameterIndex,
                                int scopeId, NxFileName subroutinePath, int connection) {
    // These two elements are set for each write, so whatever the caller had in them is not sent.
    record.block[2] = 51;
    record.block[3] = 0;
    NxLumenString chart;
    int32_t chartId = -1;
    int32_t isStrategyItem = 1;
    const ScopeForm form =
        ResolveForm(*this, isParameter, scopeId, subroutinePath, &chart, &chartId, &isStrategyItem);
    switch (form) {
    case ScopeForm::unresolved:
        return 1;
    case ScopeForm::strategy:
        // The block goes out at its fixed size with no length in front, unlike a string value.
        return SendBinary(*this, NxFormat("~%s POINT!K \r", name.c_str()), record.block, kPointBlockSize,
                          form, 200, connection);
    case ScopeForm::parameter:
        return SendBinary(
            *this,
            NxFormat("PAUSE %d 0 &%s LOCAL.PARAM POINT!K \r", ParameterNumber(parameterIndex), chart.c_str()),
            record.block, kPointBlockSize, form, 200, connection);
    case ScopeForm::local:
        // A local point has no write command.
        return 0;
    }
    return 0;
}

// Codes 0 and 1 clear a latch, code 2 clears a count or a pulse or totalizer value depending on
// the point's type, and codes 3 and 4 store a zero in a time-proportional output feature.
int32_t NxDebugDude::ClearPointFeature(const NxLumenItem* point, int featureCode, int isParameter,
                                       int parameterIndex, int scopeId, NxFileName subroutinePath,
                                       int connection) {
    if (!point || featureCode < 0 || featureCode > 4)
        return 0;
    // The type matters for code 2 only. The counter bits are tested first, so a point with both
    // counter and pulse bits gets the counter's clear command.
    const uint32_t kinds = point->GetTypeMask().GetWord(0);
    const char* word = "";
    if (featureCode == 0)
        word = "CLR.+LATCH";
    else if (featureCode == 1)
        word = "CLR.-LATCH";
    else if (featureCode == 2 && (kinds & (words::kCounter | words::kQuadratureOrHighSpeedCounters)))
        word = "CLR.CNTR";
    else if (featureCode == 2 && (kinds & kPulseAndTotalizerFeatures))
        word = "CLR.PULSE@F DROP";
    const NxLumenString name = point->GetName();
    NxLumenString chart;
    int32_t chartId = -1;
    int32_t isStrategyItem = 1;
    const ScopeForm form =
        ResolveForm(*this, isParameter, scopeId, subroutinePath, &chart, &chartId, &isStrategyItem);
    NxLumenString command;
    switch (form) {
    case ScopeForm::unresolved:
        return 1;
    case ScopeForm::strategy:
        // These two features have no clear word and are set to 0 instead. The doubled percent sign
        // is format escaping: the command reads "0 ~Heater F!TPO%".
        if (featureCode == 3)
            command = NxFormat("0 ~%s F!TPO. \r", name.c_str());
        else if (featureCode == 4)
            command = NxFormat("0 ~%s F!TPO%% \r", name.c_str());
        else
            command = NxFormat("~%s %s \r", name.c_str(), word);
        break;
    case ScopeForm::parameter:
        // The time-proportional output's features have no parameter form.
        if (featureCode >= 3)
            return 0;
        command = NxFormat("PAUSE %d 0 &%s LOCAL.PARAM %s \r", ParameterNumber(parameterIndex), chart.c_str(),
                           word);
        break;
    case ScopeForm::local:
        return 0;
    }
    // There is no payload, but the call still adds the closing " CONTINUE" behind the carriage
    // return when the form is parameter.
    return SendBinary(*this, command, "", 0, form, 200, connection);
}

// Mode 1 sends data as a raw block of length bytes; mode 0 reads it as text to be checked and
// placed in the command; other modes return 0. No scope is resolved: isParameter only drops the
// "|" before the name, and the strategy form keeps SendBinary from adding CONTINUE.
int32_t NxDebugDude::WritePidLoop(NxLumenString name, const uint8_t* data, int length, int mode,
                                  int isParameter, int connection) {
    if (mode == 1) {
        if (length < 0 || (length > 0 && !data))
            return 0;
        return SendBinary(*this, NxFormat(isParameter ? "%s PID!K \r" : "|%s PID!K \r", name.c_str()), data,
                          static_cast<size_t>(length), ScopeForm::strategy, 200, connection);
    }
    if (mode != 0 || !data)
        return 0;
    // The input value text: numbers separated by blanks, a 64-bit one followed by "..".
    const NxLumenString value(reinterpret_cast<const char*>(data));
    // Each round checks one piece up to the next blank. For "1.5  7.." (8 characters) the pieces
    // are "1.5", an empty one that is skipped, and "7..", after which start is 9 and the loop
    // ends.
    size_t start = 0;
    while (start <= value.size()) {
        const size_t end = std::min(value.find(' ', start), value.size());
        NxLumenString number(value.substr(start, end - start));
        // Blanks may stand doubled (before the mask); an empty piece is no number.
        if (number.empty() && end < value.size()) {
            // Only an empty piece with a blank after it is skipped. An empty text or a trailing
            // blank leaves an empty last piece, which fails the number check and refuses the whole
            // write.
            start = end + 1;
            continue;
        }
        // The suffix is cut from the piece being checked only; the command is built from the full
        // text and keeps it.
        if (number.size() > 2 && number.compare(number.size() - 2, 2, "..") == 0)
            number.resize(number.size() - 2);
        // Either kind will do because the text may mix them; the integer64 check also lets
        // hexadecimal through.
        if (!IsNumberOfKind(number, ValueKind::floating) && !IsNumberOfKind(number, ValueKind::integer64))
            return 0;
        start = end + 1;
    }
    return SendBinary(
        *this, NxFormat(isParameter ? "%s %s IN.!PID \r" : "%s |%s IN.!PID \r", value.c_str(), name.c_str()),
        "", 0, ScopeForm::strategy, 200, connection);
}

int32_t NxDebugDude::WriteEventReaction(NxLumenString name, NxEventReactionBlock block, int isParameter,
                                        int connection) {
    // An event/reaction passed as a parameter has no write command.
    if (isParameter)
        return 0;
    // The format yields "%~" before the name, and the block follows the carriage return at its
    // full size.
    return SendBinary(*this, NxFormat("%%~%s E/R!K \r", name.c_str()), block.bytes, sizeof block.bytes,
                      ScopeForm::strategy, 200, connection);
}

namespace {

// The three numbers are bit masks, with bit 0 for target 1 and bit 1 for target 2. A unit given by
// name gets a "%" in front, and a parameter's text is used as it stands.
int32_t SetTargetState(NxDebugDude& dude, const NxLumenString& name, int enable, int disable, int active,
                       int isParameter, int connection) {
    NxLumenString reply;
    const NxLumenString command =
        NxFormat(isParameter ? "%d %d %d %s SET.TARGET.STATE" : "%d %d %d %%%s SET.TARGET.STATE", enable,
                 disable, active, name.c_str());
    return Succeeded(dude.Transact(command, reply, 1025, connection));
}

} // namespace

int32_t NxDebugDude::SetUnitTargetEnabled(NxLumenString name, int enable, int target, int isParameter,
                                          int connection) {
    if (target != 1 && target != 2)
        return 0;
    // Target 1 gives mask 1 and target 2 gives mask 2; the check above keeps the shift within
    // these two.
    const int bit = 1 << (target - 1);
    // The bit goes into exactly one of the first two masks: enabling target 2 sends "2 0 0",
    // disabling it sends "0 2 0".
    return SetTargetState(*this, name, enable ? bit : 0, enable ? 0 : bit, 0, isParameter, connection);
}

int32_t NxDebugDude::SetUnitTargetActive(NxLumenString name, int target, int isParameter, int connection) {
    if (target != 1 && target != 2)
        return 0;
    // Both enable masks stay 0, so making target 2 active sends "0 0 2".
    return SetTargetState(*this, name, 0, 0, 1 << (target - 1), isParameter, connection);
}
