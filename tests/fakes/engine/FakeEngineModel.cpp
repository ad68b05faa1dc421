// The fake engine's controller: its programs, the interpreter that reads commands and
// downloaded files, and what tests look at. The words themselves are in FakeEngineWords.cpp
// (values) and FakeEngineTasks.cpp (tasks, stepping, breakpoints, the strategy).

#include "engine/FakeEngineModel.h"

#include "engine/FakeEngineProgram.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace fake_engine {

namespace {

// Each nested definition re-enters Interpret on the native call stack, so ExecuteBody uses this
// bound to end a self-calling word with a Failure rather than a crash.
constexpr int kMaxDepth = 64;
// Past this many words Skipped stops storing names, while Run::skipped goes on counting.
constexpr size_t kMaxSkippedKept = 100;

bool IsBlank(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\f' || ch == '\v';
}

// ASCII only and independent of the locale; Dispatch uses it to look up the built-in words.
std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& ch : upper)
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
    return upper;
}

// The object and word values that Dispatch pushes carry zero, so they count as false here.
bool IsTrue(const Value& value) {
    return value.kind == Value::floating ? value.real != 0 : value.number != 0;
}

// Skips the words of a branch not taken: to the ELSE (when wanted) or THEN that closes it.
void SkipBranch(Source& source, bool toElse) {
    // Counts inner IFs so that their ELSE and THEN are passed over. In "0 IF a IF b THEN ELSE c
    // THEN" the inner IF raises it to 1, its THEN brings it back to 0, and the ELSE after that
    // ends the skip, so c runs.
    int nesting = 0;
    Token token;
    while (source.Next(token)) {
        // Quoted or printed text that happens to read IF or THEN must not change the nesting.
        if (token.kind != Token::word)
            continue;
        if (token.text == "IF") {
            ++nesting;
        } else if (token.text == "THEN") {
            if (nesting == 0)
                return;
            --nesting;
        } else if (token.text == "ELSE" && toElse && nesting == 0) {
            return;
        }
    }
}

// Collects a word of a definition under way; true while the definition goes on.
void Collect(Program& program, const Token& token) {
    Entry& entry = *program.building;
    // The end word counts only as a plain word; the same letters inside quotes stay part of the
    // body.
    const bool end = token.kind == Token::word && token.text == program.buildingEnd;
    if (end) {
        // The entry is moved out before the reset, because the reference points into the optional
        // that the reset empties.
        Entry done = std::move(entry);
        program.building.reset();
        program.Add(std::move(done));
        return;
    }
    // The first token names the definition. A CODE table arrives here already named, so its first
    // token goes straight into a row.
    if (entry.name.empty()) {
        entry.name = token.text;
        program.buildingLine = token.line;
        return;
    }
    if (entry.kind == Entry::colon) {
        entry.body.push_back(token);
        return;
    }
    // Table rows follow the source lines: "T: X A B" with "C" on the next line gives the rows {A,
    // B} and {C}. The check for an empty list starts a row even when the first cell shares a line
    // with the name.
    if (entry.entries.empty() || token.line != program.buildingLine)
        entry.entries.emplace_back();
    program.buildingLine = token.line;
    entry.entries.back().push_back(token);
}

// Runs a colon definition on the caller's stack and output. Depth is tested before it is raised,
// so with kMaxDepth at 64 and depth starting from 0, the 65th level fails.
void ExecuteBody(Run& run, const Entry& entry) {
    if (run.depth >= kMaxDepth)
        throw Failure{kBadValue, entry.name + " nests too deep"};
    // A copy: the body may change the dictionary it came from.
    const std::vector<Token> body = entry.body;
    Source source(body, 0);
    ++run.depth;
    Interpret(run, source);
    --run.depth;
}

} // namespace

// ASCII only. The dictionary index is keyed by this form, so each lookup and insertion has to go
// through it for names to match in any case.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& ch : lower)
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
    return lower;
}

// ---- Objects and the program ----

size_t Object::Size() const {
    // The texts vector holds the elements of pointers and handles too, not only of strings.
    if (kind == string || kind == textTable || kind == pointer || kind == pointerTable || kind == handle)
        return texts.size();
    return IsReal() ? reals.size() : integers.size();
}

// A size estimate by kind. Strings cost their width plus 4 per element, so a table of 5 strings of
// width 10 takes 70 bytes; charts and I/O kinds have a flat size whatever they hold.
int64_t Object::Bytes() const {
    const auto count = static_cast<int64_t>(Size());
    switch (kind) {
    case string:
    case handle:
    case textTable:
        return count * static_cast<int64_t>(width + 4);
    case integer64:
    case integer64Table:
        return count * 8;
    case chartTask:
    case subroutine:
        return 256;
    case ioUnit:
    case ioPoint:
    case pidLoop:
    case eventReaction:
    case eventGroup:
        return 64;
    default:
        return count * 4;
    }
}

// The result points into the dictionary vector, so an Add or a Forget can leave it dangling.
const Entry* Program::Find(std::string_view name) const {
    const auto found = index.find(Lower(name));
    return found == index.end() ? nullptr : &dictionary[found->second];
}

Entry* Program::Find(std::string_view name) {
    const auto found = index.find(Lower(name));
    return found == index.end() ? nullptr : &dictionary[found->second];
}

// Null both for an unknown name and for a name that is a colon definition, table or marker.
Object* Program::FindObject(std::string_view name) {
    Entry* entry = Find(name);
    return entry && entry->kind == Entry::declared ? entry->object.get() : nullptr;
}

void Program::Add(Entry entry) {
    // The index is taken before the push, when the size equals the new position. A repeated name
    // now leads to the newest entry, while the older one stays in the dictionary, hidden.
    index[Lower(entry.name)] = dictionary.size();
    dictionary.push_back(std::move(entry));
}

bool Program::Forget(std::string_view name) {
    const auto found = index.find(Lower(name));
    if (found == index.end())
        return false;
    // Forgetting a word also drops what was defined after it: with A, B, C in order, forgetting B
    // leaves just A.
    dictionary.erase(dictionary.begin() + static_cast<std::ptrdiff_t>(found->second), dictionary.end());
    // The index is rebuilt rather than trimmed, so that an older definition hidden by a forgotten
    // one can be found again. Going upwards keeps the rule that the latest of equal names wins.
    index.clear();
    for (size_t at = 0; at < dictionary.size(); ++at)
        index[Lower(dictionary[at].name)] = at;
    // A breakpoint on a forgotten word stands nowhere.
    for (Breakpoint& slot : breakpoints)
        if (slot.used && !Find(slot.word))
            slot = Breakpoint();
    return true;
}

// Hidden older definitions count as well, since they still occupy the dictionary. A colon word ABC
// whose body is the single token DUP gives 16 + 3 + 4 + 3 = 26.
int64_t Program::Bytes() const {
    int64_t bytes = 0;
    for (const Entry& entry : dictionary) {
        bytes += 16 + static_cast<int64_t>(entry.name.size());
        for (const Token& token : entry.body)
            bytes += 4 + static_cast<int64_t>(token.text.size());
        for (const std::vector<Token>& line : entry.entries)
            bytes += 4 * static_cast<int64_t>(line.size());
        if (entry.object)
            bytes += entry.object->Bytes();
    }
    return bytes;
}

// Tasks come in order of definition. The shared pointers keep each chart alive even if its entry
// is forgotten while the caller walks the list. A declared entry must have its object set, as it
// is read without a test.
std::vector<std::shared_ptr<Object>> Program::Tasks() {
    std::vector<std::shared_ptr<Object>> tasks;
    for (const Entry& entry : dictionary)
        if (entry.kind == Entry::declared && entry.object->task)
            tasks.push_back(entry.object);
    return tasks;
}

// ---- Sources ----

bool Source::Next(Token& token) {
    // A stored body was split into tokens when it was collected, so they are handed out as they
    // are, with their original line numbers.
    if (!m_bText) {
        if (m_pc >= m_body->size())
            return false;
        token = (*m_body)[m_pc++];
        return true;
    }
    for (;;) {
        while (m_pos < m_text.size() && IsBlank(m_text[m_pos])) {
            if (m_text[m_pos] == '\n')
                ++m_line;
            ++m_pos;
        }
        if (m_pos >= m_text.size())
            return false;
        size_t end = m_pos;
        while (end < m_text.size() && !IsBlank(m_text[end]))
            ++end;
        const std::string_view word = m_text.substr(m_pos, end - m_pos);
        // The position moves past the word before the special cases, which all read on from there.
        m_pos = end;
        // A comment runs to the end of its line.
        if (word == "\\" || word == "\\\\") {
            // Stops at the newline without taking it, so that the blank skipping above still
            // counts the line.
            while (m_pos < m_text.size() && m_text[m_pos] != '\n')
                ++m_pos;
            continue;
        }
        token.line = m_line;
        // The opening mark must stand alone as a word. The input ." Hi" gives a printing token Hi;
        // with two blanks after the mark, the second one belongs to the text.
        if (word == "\"" || word == ".\"") {
            // The text after one blank, up to the closing quote.
            if (m_pos < m_text.size() && m_text[m_pos] != '\n')
                ++m_pos;
            const size_t close = m_text.find('"', m_pos);
            // Without a closing quote the text runs to the end of the source.
            const size_t stop = close == std::string_view::npos ? m_text.size() : close;
            token.kind = word == "\"" ? Token::literal : Token::printing;
            token.text = std::string(m_text.substr(m_pos, stop - m_pos));
            m_pos = close == std::string_view::npos ? m_text.size() : close + 1;
            return true;
        }
        token.kind = Token::word;
        token.text = std::string(word);
        return true;
    }
}

// Drops the rest of the current line and returns the next one whole, untokenised. With "A\nB\nC"
// read up to A, it returns B and stands on the newline before C.
std::string Source::NextLine() {
    if (!m_bText)
        throw Failure{kBadValue, "no input line"};
    const size_t end = m_text.find('\n', m_pos);
    // No further line: the source is used up and the result is empty, just as for a line that is
    // blank.
    if (end == std::string_view::npos) {
        m_pos = m_text.size();
        return {};
    }
    m_pos = end + 1;
    ++m_line;
    size_t stop = m_text.find('\n', m_pos);
    if (stop == std::string_view::npos)
        stop = m_text.size();
    std::string line(m_text.substr(m_pos, stop - m_pos));
    // Lines ending in CR LF would otherwise keep the CR.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    // The newline stays unread, so the next reader counts it.
    m_pos = stop;
    return line;
}

// The data start right after the next carriage return and are taken by count, so they may contain
// blanks, quotes or newlines. For "X\rABCD" with X read and a count of 2, it returns AB and stands
// before C.
std::string Source::Raw(size_t count) {
    const size_t cr = m_bText ? m_text.find('\r', m_pos) : std::string_view::npos;
    // The missing return is tested first, since the subtraction makes sense only for a found
    // position. Too few bytes fail before the position moves.
    if (cr == std::string_view::npos || m_text.size() - (cr + 1) < count)
        throw Failure{kBadValue, "the data are missing"};
    m_pos = cr + 1 + count;
    return std::string(m_text.substr(cr + 1, count));
}

// As Raw, but for data whose length is not given; a return at the very end yields empty data.
std::string Source::RawRest() {
    const size_t cr = m_bText ? m_text.find('\r', m_pos) : std::string_view::npos;
    if (cr == std::string_view::npos)
        throw Failure{kBadValue, "the data are missing"};
    m_pos = m_text.size();
    return std::string(m_text.substr(cr + 1));
}

std::string Source::Delimited(char delimiter) {
    if (!m_bText)
        throw Failure{kBadValue, "no input text"};
    // Just one blank separates the word from its text; further blanks belong to the text.
    if (m_pos < m_text.size() && IsBlank(m_text[m_pos]))
        ++m_pos;
    const size_t end = m_text.find(delimiter, m_pos);
    // The delimiter is consumed but not returned; if it is missing, the rest of the source is the
    // text.
    const size_t stop = end == std::string_view::npos ? m_text.size() : end;
    std::string text(m_text.substr(m_pos, stop - m_pos));
    m_pos = end == std::string_view::npos ? m_text.size() : end + 1;
    return text;
}

// Unlike Raw and Delimited, this starts at the current position exactly, including the blank that
// may follow the last word.
std::string Source::Take(size_t count) {
    if (!m_bText || m_text.size() - m_pos < count)
        throw Failure{kBadValue, "the data are missing"};
    m_pos += count;
    return std::string(m_text.substr(m_pos - count, count));
}

// ---- Runs ----

Value Run::Pop() {
    if (stack->empty())
        throw Failure{kBadValue, "the stack is empty"};
    Value value = std::move(stack->back());
    stack->pop_back();
    return value;
}

// A real is cut towards zero: 2.9 gives 2 and -2.9 gives -2. The value has left the stack even
// when its kind is refused.
int64_t Run::PopInteger() {
    const Value value = Pop();
    if (value.kind == Value::integer)
        return value.number;
    if (value.kind == Value::floating)
        return static_cast<int64_t>(value.real);
    throw Failure{kWrongType, "a number is expected"};
}

double Run::PopReal() {
    const Value value = Pop();
    if (value.kind == Value::integer)
        return static_cast<double>(value.number);
    if (value.kind == Value::floating)
        return value.real;
    throw Failure{kWrongType, "a number is expected"};
}

// Values carry an object's name, not a pointer, so the lookup is made anew each time and an object
// forgotten since the push is reported as kNoObject.
Object& Run::ObjectOf(const Value& value) {
    if (value.kind != Value::object && value.kind != Value::element)
        throw Failure{kWrongType, "an object is expected"};
    Object* object = program.FindObject(value.text);
    if (!object)
        throw Failure{kNoObject, value.text + " ?"};
    return *object;
}

Object& Run::PopObject() {
    return ObjectOf(Pop());
}

Task& Run::PopTask() {
    Object& object = PopObject();
    if (!object.task)
        throw Failure{kWrongType, object.name + " is no chart"};
    return *object.task;
}

// Takes the next token unevaluated, so a name need not be defined yet. Quoted text is refused.
std::string Run::ReadName(Source& source) {
    Token token;
    if (!source.Next(token) || token.kind != Token::word)
        throw Failure{kBadValue, "a name is expected"};
    return token.text;
}

// ---- The interpreter ----

void Interpret(Run& run, Source& source) {
    Token token;
    while (source.Next(token)) {
        // Only text feeds an open definition. A stored body goes on executing, or its own words
        // would be swallowed into the definition.
        if (source.IsText() && run.program.building) {
            Collect(run.program, token);
            continue;
        }
        if (!run.lenient) {
            Dispatch(run, token, source);
        } else {
            try {
                Dispatch(run, token, source);
            } catch (const Failure&) {
                // In lenient mode a failure costs one word, and the run goes on. The stack is
                // cleared because the failed word may have left some of its operands behind, which
                // the next words would take for their own.
                ++run.skipped;
                run.engine.Skipped(token.text);
                run.stack->clear();
            }
        }
        // These flags live in the run, so when a word inside a nested body sets one, each
        // enclosing Interpret returns here in turn.
        if (run.lineStop || run.call)
            return;
    }
}

// The order of the tests decides what a word means: definitions and branches first, then numbers,
// the dictionary, the built-in words and the null placeholders.
void Dispatch(Run& run, const Token& token, Source& source) {
    if (token.kind == Token::literal) {
        run.Push(Value::Text(token.text));
        return;
    }
    if (token.kind == Token::printing) {
        run.out += token.text;
        return;
    }
    const std::string& word = token.text;
    // Definition and branch words match in capitals only, while dictionary and built-in words
    // match in any case.
    if (word == ":" || word == "T:" || word == "CODE") {
        Entry entry;
        entry.kind = word == ":" ? Entry::colon : Entry::table;
        run.program.buildingEnd = word == ":" ? ";" : word == "T:" ? "T;" : "ENDCODE";
        // A subroutine's code table: its parameter copies and block words, kept, not run.
        if (word == "CODE")
            entry.name = run.program.lastSubroutine + ".CODE";
        run.program.buildingLine = token.line;
        run.program.building = std::move(entry);
        // The name is read here so that it is also taken out of a stored body, where the
        // definition is then dropped.
        Token name;
        if (word != "CODE" && source.Next(name))
            Collect(run.program, name);
        // The body follows in the same text; a body read from a definition has none.
        if (!source.IsText())
            run.program.building.reset();
        return;
    }
    if (word == "IF" || word == ".IF") {
        // The condition is popped either way. A false IF skips past its ELSE, so the next words
        // are the other branch; a true one falls through until ELSE skips to THEN. "1 IF a ELSE b
        // THEN c" runs a and c.
        if (!IsTrue(run.Pop())) {
            if (word == "IF")
                SkipBranch(source, /*toElse=*/true);
            else
                for (Token skipped; source.Next(skipped) && skipped.text != ".THEN";) {
                }
        }
        return;
    }
    if (word == "ELSE") {
        // Reached only by running the true branch to its end, so what follows is the branch not
        // taken.
        SkipBranch(source, /*toElse=*/false);
        return;
    }
    if (word == "THEN" || word == ".THEN")
        return;
    Value number;
    // Numbers go before the dictionary, so a definition named 5 would not be reached.
    if (ParseNumber(word, &number)) {
        run.Push(std::move(number));
        return;
    }
    // The dictionary goes before the built-in words, so a program can redefine one of them.
    if (const Entry* entry = run.program.Find(word)) {
        switch (entry->kind) {
        case Entry::colon:
            ExecuteBody(run, *entry);
            return;
        case Entry::declared:
            // The name goes on the stack and is resolved by ObjectOf when a word uses it.
            run.Push(Value{Value::object, 0, 0, Lower(word)});
            return;
        case Entry::table:
            run.Push(Value{Value::word, 0, 0, entry->name});
            return;
        case Entry::marker:
            return;
        }
    }
    const std::string upper = Upper(word);
    // The tables are searched in this order, and the first that knows the word wins.
    for (const auto* words : {&ValueWords(), &TaskWords(), &IoWords()}) {
        const auto found = words->find(upper);
        if (found != words->end()) {
            found->second(run, source);
            return;
        }
    }
    // The placeholder objects of empty pointers and subroutine parameters: nullIVAR, nullTASK...
    if (upper.rfind("NULL", 0) == 0) {
        run.Push(Value::Integer(0));
        return;
    }
    // A strict run ends with this; a lenient one records the word and goes on.
    throw Failure{kUnknownWord, word + " ?"};
}

// False means "not a number" and leaves the value untouched, so Dispatch can try the text as a
// word.
bool ParseNumber(std::string_view text, Value* value) {
    if (text.empty())
        return false;
    size_t at = 0;
    const bool negative = text[0] == '-';
    if (text[0] == '-' || text[0] == '+')
        at = 1;
    std::string_view rest = text.substr(at);
    bool doubleCell = false;
    // A trailing ".." marks an integer: 12.. gives 12. The flag keeps such text from being tried
    // as a real, and the length test leaves a bare ".." a word.
    if (rest.size() > 2 && rest.substr(rest.size() - 2) == "..") {
        rest.remove_suffix(2);
        doubleCell = true;
    }
    int base = 10;
    // $FF and 0xFF both give 255, and a sign may stand in front: -$10 gives -16. A lone $ has no
    // digits left and is refused below.
    if (!rest.empty() && rest[0] == '$') {
        base = 16;
        rest.remove_prefix(1);
    } else if (rest.size() > 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
        base = 16;
        rest.remove_prefix(2);
    }
    if (rest.empty())
        return false;
    const std::string digits(rest);
    const bool whole =
        digits.find_first_not_of(base == 16 ? "0123456789abcdefABCDEF" : "0123456789") == std::string::npos;
    if (whole) {
        // strtoull reports overflow through errno and does not clear it on success, so an old
        // error would look like an overflow.
        errno = 0;
        const unsigned long long magnitude = std::strtoull(digits.c_str(), nullptr, base);
        if (errno != 0)
            return false;
        // The upper half of the 64-bit range wraps to negative: $FFFFFFFFFFFFFFFF gives -1.
        const auto signedValue = static_cast<int64_t>(magnitude);
        *value = Value::Integer(negative ? -signedValue : signedValue);
        return true;
    }
    // At least one digit is required, so that words such as E or a lone minus stay words. The
    // character test also keeps out the names strtod would accept, such as inf and nan.
    if (base == 16 || doubleCell || digits.find_first_of("0123456789") == std::string::npos ||
        digits.find_first_not_of("0123456789.eE+-") != std::string::npos)
        return false;
    const std::string whole_text(text);
    char* end = nullptr;
    // Reads the original text, sign included. 1.5e3 gives 1500; 1-2 passes the character test but
    // stops strtod at the minus, so it is no number; 1e999 overflows and is refused as not finite.
    const double real = std::strtod(whole_text.c_str(), &end);
    if (!end || *end != '\0' || !std::isfinite(real))
        return false;
    *value = Value::Real(real);
    return true;
}

// The trailing blank separates values printed one after another.
std::string FormatInteger(int64_t value) {
    return std::to_string(value) + " ";
}

// Seven significant digits: 1234567.8 prints as 1234568, and 12345678 as 1.234568e+07.
std::string FormatReal(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.7g ", value);
    return text;
}

} // namespace fake_engine

using namespace fake_engine;

// ---- The model ----

FakeEngineModel::FakeEngineModel() : FakeEngineModel(Settings()) {}

FakeEngineModel::FakeEngineModel(Settings settings)
    : m_settings(std::move(settings)), m_active(std::make_unique<Program>()) {}

FakeEngineModel::~FakeEngineModel() = default;

// The pending program comes into being with the first session that works on it, so SwapPending can
// tell whether there is anything to swap.
Program& FakeEngineModel::PendingOrNew() {
    if (!m_pending)
        m_pending = std::make_unique<Program>();
    return *m_pending;
}

bool FakeEngineModel::SwapPending() {
    if (!m_pending)
        return false;
    // The program a run works on lives until the run is over.
    m_retired.push_back(std::move(m_active));
    // The move leaves the pending pointer null, so a second swap without new work returns false.
    m_active = std::move(m_pending);
    return true;
}

// Clears the active program in place instead of replacing it, because a run may hold a reference
// to it.
void FakeEngineModel::Empty() {
    Program& program = *m_active;
    program.dictionary.clear();
    program.index.clear();
    program.building.reset();
    for (Breakpoint& slot : program.breakpoints)
        slot = Breakpoint();
    program.autorun = false;
    program.checked = false;
    m_pending.reset();
}

void FakeEngineModel::Skipped(const std::string& word) {
    if (m_skipped.size() < kMaxSkippedKept)
        m_skipped.push_back(word);
}

FakeEngineModel::Answer FakeEngineModel::Interpret(const Session& session, std::string_view text,
                                                   bool lenient) {
    // Programs retired by an earlier run are released here, once that run has returned.
    m_retired.clear();
    // Chosen once: a swap during the run does not move the run to another program.
    Program& program = session.pending ? PendingOrNew() : *m_active;
    // The stack is new for each call, but a definition left open stays in the program, so one may
    // be spread over several calls.
    std::vector<Value> stack;
    Run run{*this, program};
    run.connection = session.connection;
    run.lenient = lenient;
    run.stack = &stack;
    Source source(text);
    Answer answer;
    try {
        fake_engine::Interpret(run, source);
    } catch (const Failure& failure) {
        // The failure's own reply replaces what the run had printed so far.
        answer.status = failure.status;
        answer.bytes = failure.reply;
        return answer;
    }
    answer.bytes = std::move(run.out);
    return answer;
}

FakeEngineModel::Answer FakeEngineModel::Execute(const Session& session, std::string_view payload) {
    return Interpret(session, payload, /*lenient=*/false);
}

// The answer is dropped; what could not be run is left in the list of skipped words.
void FakeEngineModel::Load(const Session& session, std::string_view text) {
    Interpret(session, text, /*lenient=*/true);
}

void FakeEngineModel::EndSession(int connection) {
    // Another connection's lock is left alone; 0 stands for no holder.
    if (m_nLockHolder == connection)
        m_nLockHolder = 0;
}

void FakeEngineModel::SetPointValue(const std::string& name, double value) {
    // Leading marks are stripped so that ~%Tank, %Tank and Tank all set the same point, tank.
    const size_t start = name.find_first_not_of("~%");
    const std::string plain = Lower(start == std::string::npos ? std::string() : name.substr(start));
    // Kept in the settings even when neither program declares the point.
    m_settings.pointValues[plain] = value;
    for (Program* program : {m_active.get(), m_pending.get()})
        if (Object* point = program ? program->FindObject("~" + plain) : nullptr)
            SetChannelValue(*point, value);
}

// Gathers the text from the stored body without running it, so the texts of both branches of an IF
// appear. A null text pointer just asks whether the colon definition exists.
bool FakeEngineModel::PrintedText(const std::string& word, std::string* text) const {
    const Entry* entry = m_active->Find(word);
    if (!entry || entry->kind != Entry::colon)
        return false;
    if (text) {
        text->clear();
        for (const Token& token : entry->body)
            if (token.kind == Token::printing)
                *text += token.text;
    }
    return true;
}

// Looks at the active program's dictionary alone: built-in words and pending definitions do not
// count.
bool FakeEngineModel::IsDefined(const std::string& word) const {
    return m_active->Find(word) != nullptr;
}

std::vector<int32_t> FakeEngineModel::Table(const std::string& name) const {
    // Tables are stored under a leading brace, which the caller leaves out. An unknown name or
    // another kind of object gives an empty list, the same as an empty table.
    const Entry* entry = m_active->Find("}" + name);
    std::vector<int32_t> values;
    if (!entry || !entry->object || entry->object->kind != Object::integerTable)
        return values;
    for (const int64_t value : entry->object->integers)
        values.push_back(static_cast<int32_t>(value));
    return values;
}

// The name comes without its leading ampersand. The result belongs to the active program and may
// not outlive its entry.
const Object* FakeEngineModel::FindTaskObject(const std::string& name) const {
    const Entry* entry = m_active->Find("&" + name);
    return entry && entry->object && entry->object->task ? entry->object.get() : nullptr;
}

uint32_t FakeEngineModel::TaskStatus(const std::string& name) const {
    const Object* object = FindTaskObject(name);
    // An unknown chart reads as 0, so a test that must tell the two apart has to ask IsDefined
    // with the ampersand.
    return object ? StatusOf(*m_active, *object->task) : 0;
}

std::string FakeEngineModel::TaskPosition(const std::string& name) const {
    const Object* object = FindTaskObject(name);
    return object ? Position(*m_active, *object->task) : std::string();
}
