// The rules text of the fake control engine (see FakeControlEngine::ParseRules).

#include "engine/FakeControlEngine.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {

// Turns rules text into a FakeControlEngine::RulesText, one line at a time. ParseRules has
// Tokenize cut a line into these tokens, offers them to ParseDirective (which passes fault lines
// on to ParseFaultLine), and takes what neither claims as a rule for ParseRule. ParseSetting,
// ParseFault and ParsePointValue work on plain strings, so the line parsers join tokens back into
// forms such as COMMAND:MS or NAME=VALUE before calling them. Problems travel back as a text in
// *error, and the results of a read reach the caller's object only once the whole input has
// parsed.
struct Token {
    enum Kind { word, number, text, arrow, semicolon } kind;
    std::string value;
};

// Accepts both cases and leaves *value alone when the character is not a hexadecimal digit.
bool HexDigit(char ch, int* value) {
    if (ch >= '0' && ch <= '9')
        *value = ch - '0';
    else if (ch >= 'a' && ch <= 'f')
        *value = ch - 'a' + 10;
    else if (ch >= 'A' && ch <= 'F')
        *value = ch - 'A' + 10;
    else
        return false;
    return true;
}

// Splits a line into tokens; false with *error on a text that does not close or a bad escape.
bool Tokenize(const std::string& line, std::vector<Token>* tokens, std::string* error) {
    size_t at = 0;
    while (at < line.size()) {
        const char ch = line[at];
        // Only a # met between tokens or at the end of a bare word starts a comment; inside quotes
        // it is consumed by the loop below and stays part of the text.
        if (ch == '#')
            break;
        // The cast matters: isspace is undefined for a negative char, which a byte above 127 can
        // be.
        if (std::isspace(static_cast<unsigned char>(ch))) {
            ++at;
            continue;
        }
        if (ch == ';') {
            tokens->push_back({Token::semicolon, ";"});
            ++at;
            continue;
        }
        // This has to come before the bare-word branch, which would take "->" as a word. It is
        // tried only where a token starts, so a->b without blanks stays one word, while "a"->"b"
        // splits because the quote ends the text.
        if (line.compare(at, 2, "->") == 0) {
            tokens->push_back({Token::arrow, "->"});
            at += 2;
            continue;
        }
        if (ch == '"') {
            std::string value;
            ++at;
            for (;;) {
                if (at >= line.size()) {
                    *error = "a quoted text does not end";
                    return false;
                }
                char next = line[at++];
                // Leaves the loop with the closing quote already passed. An escaped quote never
                // gets here, since the backslash branch consumes the character after it.
                if (next == '"')
                    break;
                if (next != '\\') {
                    value.push_back(next);
                    continue;
                }
                if (at >= line.size()) {
                    *error = "a quoted text does not end";
                    return false;
                }
                next = line[at++];
                int high = 0, low = 0;
                switch (next) {
                case 'n':
                    value.push_back('\n');
                    break;
                case 'r':
                    value.push_back('\r');
                    break;
                case 't':
                    value.push_back('\t');
                    break;
                // Stands for one zero byte, not an octal escape: \012 gives a zero byte followed
                // by the characters 1 and 2.
                case '0':
                    value.push_back('\0');
                    break;
                case '\\':
                    value.push_back('\\');
                    break;
                case '"':
                    value.push_back('"');
                    break;
                case 'x':
                    // Here at stands on the first character after the x. Exactly two digits are
                    // taken: \x1F gives 1 * 16 + 15 = 31, and \x414 gives the byte 0x41 followed
                    // by the character 4.
                    if (at + 1 < line.size() && HexDigit(line[at], &high) && HexDigit(line[at + 1], &low)) {
                        value.push_back(static_cast<char>(high * 16 + low));
                        at += 2;
                        break;
                    }
                    *error = "\\x needs two hexadecimal digits";
                    return false;
                default:
                    *error = std::string("unknown escape \\") + next;
                    return false;
                }
            }
            tokens->push_back({Token::text, value});
            continue;
        }
        // A bare word runs to the next blank, tab, semicolon, quote or #. It has at least one
        // character, because the branches above took each of those delimiters, and this is what
        // makes value[0] valid below.
        const size_t end = line.find_first_of(" \t;\"#", at);
        const std::string value = line.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? line.size() : end;
        // Only decimal digits with an optional leading minus count as a number. 0x1F, 1.5 and a
        // lone - become words, so the directives read a token's value whatever its kind.
        const bool numeric =
            (std::isdigit(static_cast<unsigned char>(value[0])) || (value.size() > 1 && value[0] == '-')) &&
            value.find_first_not_of("0123456789", value[0] == '-' ? 1 : 0) == std::string::npos;
        tokens->push_back({numeric ? Token::number : Token::word, value});
    }
    return true;
}

// The whole text must be consumed and lie within min and max, both included; errno catches what
// does not fit a long. *value is written even when the answer is false.
bool ParseNumber(const std::string& text, long min, long max, long* value) {
    char* end = nullptr;
    errno = 0;
    *value = std::strtol(text.c_str(), &end, 10);
    return errno == 0 && *end == '\0' && *value >= min && *value <= max;
}

// Needs at least one token, as tokens[0] is read unchecked. On failure the rule may be partly
// filled, so the caller must discard it.
bool ParseRule(const std::vector<Token>& tokens, FakeControlEngine::Rule* rule, std::string* error) {
    using Match = FakeControlEngine::Match;
    const std::string& kind = tokens[0].value;
    if (kind == "exact")
        rule->match = Match::exact;
    else if (kind == "prefix")
        rule->match = Match::prefix;
    else if (kind == "pattern")
        rule->match = Match::pattern;
    else {
        *error = "unknown word \"" + kind + "\" (exact, prefix, pattern or a directive)";
        return false;
    }
    if (tokens.size() < 4 || tokens[1].kind != Token::text || tokens[2].kind != Token::arrow) {
        *error = "expected: " + kind + " \"command\" -> reply";
        return false;
    }
    rule->command = tokens[1].value;
    FakeControlEngine::Reply reply;
    bool empty = true;
    // Runs one step past the last token so that the end of the line closes a reply just as a
    // semicolon does. For exact "F" -> 0 "1" ; -1 the semicolon stores status 0 with the text 1,
    // and the extra step stores status -1.
    for (size_t index = 3; index <= tokens.size(); ++index) {
        if (index == tokens.size() || tokens[index].kind == Token::semicolon) {
            // Catches a semicolon with nothing before it since the arrow or the previous
            // semicolon. A semicolon at the end of the line fails here too, on the extra step.
            if (empty) {
                *error = "an empty reply";
                return false;
            }
            rule->replies.push_back(reply);
            reply = {};
            empty = true;
            continue;
        }
        // The parts of a reply may come in any order, and a later status, text, delay or fault
        // replaces an earlier one of the same sort.
        const Token& token = tokens[index];
        empty = false;
        long number = 0;
        if (token.kind == Token::number) {
            if (!ParseNumber(token.value, -32768, 32767, &number)) {
                *error = "status " + token.value + " is not a 16-bit number";
                return false;
            }
            reply.status = static_cast<int16_t>(number);
        } else if (token.kind == Token::text) {
            reply.bytes = token.value;
        } else if (token.value == "delay") {
            if (index + 1 >= tokens.size() || !ParseNumber(tokens[index + 1].value, 0, 600000, &number)) {
                *error = "delay needs milliseconds";
                return false;
            }
            reply.delayMs = static_cast<int>(number);
            // Skips the milliseconds, which the next turn would otherwise take as the reply's
            // status.
            ++index;
        } else if (token.value == "close") {
            reply.fault = FakeControlEngine::Fault::close;
        } else if (token.value == "truncate") {
            reply.fault = FakeControlEngine::Fault::truncate;
        } else if (token.value == "absurd") {
            reply.fault = FakeControlEngine::Fault::absurdLength;
        } else if (token.value == "malformed") {
            reply.fault = FakeControlEngine::Fault::malformed;
        } else {
            *error = "unknown reply word \"" + token.value + "\"";
            return false;
        }
    }
    return true;
}

} // namespace

// Reads an unsigned decimal or 0x number within min and max. The base is chosen explicitly, so 010
// is ten and not octal eight. *value is written only on success.
bool FakeControlEngine::ParseSetting(const std::string& text, int64_t min, int64_t max, int64_t* value) {
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    if (text.empty() || text[0] == '-' || text[0] == '+')
        return false;
    char* end = nullptr;
    errno = 0;
    const long long number = std::strtoll(text.c_str(), &end, hex ? 16 : 10);
    if (errno != 0 || *end != '\0' || number < min || number > max)
        return false;
    *value = number;
    return true;
}

// Appends one fault to *faults, or sets *error and returns false without changing *faults.
bool FakeControlEngine::ParseFault(const std::string& name, const std::string& value, Faults* faults,
                                   std::string* error) {
    int64_t number = 0;
    if (name == "cut-after") {
        if (!ParseSetting(value, 1, int64_t(1) << 40, &number)) {
            *error = "cut-after needs a number of bytes";
            return false;
        }
        faults->cutAfter = number;
        return true;
    }
    std::string command = value;
    if (name == "delay") {
        // The last colon separates the time, so the command may hold colons itself: A:B:250 delays
        // the command A:B by 250 ms.
        const size_t colon = value.rfind(':');
        if (colon == std::string::npos || !ParseSetting(value.substr(colon + 1), 0, 600000, &number)) {
            *error = "delay needs COMMAND:MS";
            return false;
        }
        command = value.substr(0, colon);
    }
    if (command.find_first_not_of(" \t") == std::string::npos) {
        *error = name + " needs a command";
        return false;
    }
    if (name == "delay")
        faults->delays.emplace_back(command, static_cast<int>(number));
    else if (name == "drop")
        faults->drops.push_back(command);
    else if (name == "busy")
        faults->busy.push_back(command);
    else if (name == "short-reply")
        faults->shorts.push_back(command);
    else {
        *error = "unknown fault \"" + name + "\"";
        return false;
    }
    return true;
}

// Splits at the first equals sign, so a name cannot contain one. *name is set only on success, but
// *value may already be overwritten when the answer is false.
bool FakeControlEngine::ParsePointValue(const std::string& text, std::string* name, double* value) {
    const size_t equals = text.find('=');
    if (equals == std::string::npos || equals == 0)
        return false;
    const std::string number = text.substr(equals + 1);
    char* end = nullptr;
    errno = 0;
    *value = std::strtod(number.c_str(), &end);
    // strtod also accepts inf and nan; isfinite turns them away.
    if (number.empty() || errno != 0 || *end != '\0' || !std::isfinite(*value))
        return false;
    *name = text.substr(0, equals);
    return true;
}

namespace {

// A fault line: true when the line is one (*error set when it is one but wrong).
bool ParseFaultLine(const std::vector<Token>& tokens, FakeControlEngine::RulesText* parsed,
                    std::string* error) {
    // A true answer says whose line it is, not that it was good; the caller has to look at *error.
    // That is why the result of ParseFault can be ignored: it sets *error whenever it fails.
    const std::string& word = tokens[0].value;
    if (word == "cut-after") {
        if (tokens.size() != 2)
            *error = "cut-after takes one value";
        else
            FakeControlEngine::ParseFault(word, tokens[1].value, &parsed->faults, error);
        return true;
    }
    if (word != "delay" && word != "drop" && word != "busy" && word != "short-reply")
        return false;
    const size_t wanted = word == "delay" ? 3 : 2;
    if (tokens.size() != wanted || tokens[1].kind != Token::text) {
        *error = word == "delay" ? "expected: delay \"command\" MS" : "expected: " + word + " \"command\"";
        return true;
    }
    // Rebuilds the COMMAND:MS form that ParseFault splits again: delay "F" 250 becomes F:250.
    const std::string value = word == "delay" ? tokens[1].value + ":" + tokens[2].value : tokens[1].value;
    FakeControlEngine::ParseFault(word, value, &parsed->faults, error);
    return true;
}

// A directive line: true when the line is one (*error set when it is one but wrong).
bool ParseDirective(const std::vector<Token>& tokens, FakeControlEngine::RulesText* parsed,
                    std::string* error) {
    const std::string& word = tokens[0].value;
    if (tokens[0].kind != Token::word)
        return false;
    if (word == "powerup" && tokens.size() == 1) {
        parsed->powerup = true;
        return true;
    }
    if (ParseFaultLine(tokens, parsed, error))
        return true;
    if (word == "set") {
        std::string name;
        double value = 0;
        // Joined as NAME=VALUE to share ParsePointValue's checks. A name with an equals sign
        // fails: a=b with 3 gives a=b=3, whose value part b=3 is no number.
        if (tokens.size() != 3 ||
            !FakeControlEngine::ParsePointValue(tokens[1].value + "=" + tokens[2].value, &name, &value))
            *error = "expected: set NAME VALUE";
        else
            parsed->pointValues[name] = value;
        return true;
    }
    if (word != "memory" && word != "firmware" && word != "features" && word != "tick")
        return false;
    if (tokens.size() != 2) {
        *error = word + " takes one value";
        return true;
    }
    const std::string& text = tokens[1].value;
    int64_t value = 0;
    if (word == "firmware") {
        if (text.empty())
            *error = "firmware needs a text";
        else
            parsed->firmware = text;
    } else if (word == "memory") {
        if (FakeControlEngine::ParseSetting(text, 0, int64_t(1) << 40, &value))
            parsed->memoryBytes = value;
        else
            *error = "memory needs a number of bytes";
    } else if (word == "features") {
        // The upper limit is the largest 32-bit value, so the cast loses nothing.
        if (FakeControlEngine::ParseSetting(text, 0, 0xFFFFFFFFLL, &value))
            parsed->features = static_cast<uint32_t>(value);
        else
            *error = "features needs a 32-bit word";
    } else if (FakeControlEngine::ParseSetting(text, 0, 600000, &value)) {
        // Only tick gets this far, as the other directive words were handled or turned away above.
        parsed->tickMs = static_cast<int>(value);
    } else {
        *error = "tick needs milliseconds";
    }
    return true;
}

} // namespace

bool FakeControlEngine::ParseRules(std::istream& in, RulesText* parsed, std::string* error) {
    // Collects the whole input apart from *parsed, so a bad line anywhere leaves the caller's
    // object as it was.
    RulesText read;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Blank and comment lines count too, so the number in an error message matches the text.
        ++number;
        std::vector<Token> tokens;
        std::string why;
        bool good = Tokenize(line, &tokens, &why);
        // The parsers below read tokens[0] unchecked, so a line without tokens must stop here.
        if (good && tokens.empty())
            continue;
        if (good && ParseDirective(tokens, &read, &why)) {
            // why starts empty for each line, so a text in it now means the line was a directive
            // with a mistake.
            good = why.empty();
        } else if (good) {
            Rule rule;
            // The comma expression sets the message and yields false, for a line that starts with
            // a number, text, arrow or semicolon.
            good = tokens[0].kind == Token::word
                       ? ParseRule(tokens, &rule, &why)
                       : (why = "a line starts with exact, prefix, pattern or a directive", false);
            if (good)
                read.rules.push_back(std::move(rule));
        }
        if (!good) {
            if (error)
                *error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
    }
    // Merges into what *parsed already holds: rules go after the existing ones, powerup once set
    // stays set, a setting this read left unset keeps its earlier value, and a point named again
    // takes the new value.
    parsed->rules.insert(parsed->rules.end(), read.rules.begin(), read.rules.end());
    parsed->powerup = parsed->powerup || read.powerup;
    if (read.memoryBytes)
        parsed->memoryBytes = read.memoryBytes;
    if (read.firmware)
        parsed->firmware = read.firmware;
    if (read.features)
        parsed->features = read.features;
    if (read.tickMs)
        parsed->tickMs = read.tickMs;
    for (const auto& [name, value] : read.pointValues)
        parsed->pointValues[name] = value;
    parsed->faults.Append(read.faults);
    return true;
}
