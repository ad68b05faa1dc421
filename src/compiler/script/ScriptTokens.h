#pragma once
// The tokens of the script language: the codes the scanner (yylex) returns, the value of the
// token just returned and where it stood in the text.
//
// Codes: 0 at the end of the text, the character code for the one-character tokens
// - + * / % ; ( ) , [ ] = & :, and the named codes below, consecutive from 258 in a fixed
// order (callers test ranges of them, and the parser's tables are built on them).

#include <cstdint>
#include <string>
#include <string_view>

enum ScriptTokenCode : int {
    LIT_INT32 = 258,
    LIT_INT64,
    LIT_FLOAT,
    LIT_STRING,
    // Names of strategy items (the name classifier decides which).
    VAR_NUM, // 262
    BAD_NAME,
    TABLE_NUM,
    TABLE_STR,
    TABLE_PTR,
    VAR_STR,
    VAR_COM,
    VAR_PID,
    VAR_ER,
    VAR_ERG,
    VAR_CHART,
    VAR_DIO,
    VAR_AIO,
    VAR_MIO,
    VAR_PTR, // 276
    // Names of commands.
    COMMAND_PROCEDURE, // 277
    COMMAND_PROCEDURE_NO_ARGS,
    COMMAND_FUNCTION,
    COMMAND_FUNCTION_NO_ARGS, // 280
    INLINE_FORTH,             // 281
    WORD_CHR,                 // 282
    WORD_IF,
    WORD_THEN,
    WORD_ELSE,
    WORD_ELSEIF,
    WORD_ENDIF,
    WORD_NULL,
    WORD_FOR,
    WORD_TO,
    WORD_STEP,
    WORD_NEXT,
    WORD_SWITCH,
    WORD_ENDSWITCH,
    WORD_CASE,
    WORD_ENDCASE, // never produced: "endcase" is an ordinary name
    WORD_BREAK,
    WORD_DEFAULT,
    WORD_WHILE,
    WORD_DO, // produced for "do", accepted by no rule of the grammar
    WORD_WEND,
    WORD_REPEAT,
    WORD_UNTIL, // 303
    OP_LAND,    // 304
    OP_LOR,
    OP_LXOR,
    OP_BIT_AND,
    OP_BIT_OR,
    OP_BIT_XOR,
    OP_EQUIV,
    OP_NOT_EQUIV,
    OP_LESS,
    OP_LESS_EQ,
    OP_GREATER,
    OP_GREATER_EQ,
    OP_LEFT_SHIFT,
    OP_RIGHT_SHIFT,
    OP_ADD_ASSIGN,   // 318
    OP_NOT,          // 319
    OP_BIT_NOT,      // 320
    UMINUS,          // 321, never produced (the parser's precedence of unary minus)
    LOWER_THAN_ELSE, // 322, never produced
};

static_assert(VAR_PTR == 276 && COMMAND_FUNCTION_NO_ARGS == 280 && WORD_UNTIL == 303 &&
              OP_ADD_ASSIGN == 318 && LOWER_THAN_ELSE == 322);

// True for the name tokens of strategy items (262 to 276) and of commands (277 to 280).
inline bool IsScriptItemToken(int token) {
    return token >= VAR_NUM && token <= VAR_PTR;
}
inline bool IsScriptCommandToken(int token) {
    return token >= COMMAND_PROCEDURE && token <= COMMAND_FUNCTION_NO_ARGS;
}

// The value of the token just returned; which member counts depends on the token:
// LIT_INT32 int32, LIT_INT64 int64, LIT_FLOAT real; LIT_STRING and INLINE_FORTH the text;
// item names the item's stored name ("*" before it for a dereferenced pointer); command names
// and BAD_NAME the name as written. One-character tokens, keywords and operators have none.
struct ScriptTokenValue {
    int32_t int32 = 0;
    int64_t int64 = 0;
    float real = 0;
    std::string text;
};

// Where a token (blanks and comments included) stood: its line, the column of its last
// character on that line (1-based) and its text (a view of the compile's copy of the script,
// valid until the next token or EndScriptCompile).
struct ScriptTokenLocation {
    int line = 0;
    int column = 0;
    std::string_view text;
};
