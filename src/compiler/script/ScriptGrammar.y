/* The grammar of the script language. Its productions, their order (the rule numbers), the
   empty mid-rule symbols MidRule1 to MidRule7 and the precedence levels are part of the
   language's definition; the parser is generated from this file at build time.

   The parser builds no tree for a whole block: each statement, and each keyword of a control
   structure, is built and compiled as soon as it is recognised, so the controller text follows
   the script. Type errors the grammar can see are productions that report and go on; syntax
   errors are reported once and parsing resumes at the statement level. */

%code top {
#include "compiler/script/ScriptParserSupport.h"
}

%code requires {
#include "compiler/script/TreeNodeStruct.h"
#include <cstddef>
#include <cstdint>
#include <string_view>
// A token's text as the parser keeps it: a piece of the compile's text store.
struct ScriptTokenText {
    const char* data;
    size_t size;
};
}

%code {
static int vslex(VSSTYPE* value, VSLTYPE* location);
static void vserror(VSLTYPE* location, const char* message);
static ScriptNodeLocation Where(const VSLTYPE& location) {
    return ScriptNodeLocation{location.first_line, location.first_column};
}
static std::string_view Text(const ScriptTokenText& text) {
    return std::string_view(text.data, text.size);
}
}

%define api.prefix {vs}
%define api.pure full
%define api.token.prefix {TOKEN_}
%locations

%union {
    int32_t int32;
    int64_t int64;
    float real;
    ScriptTokenText text;
    TreeNodeStruct* node;
}

%token <int32> LIT_INT32 258
%token <int64> LIT_INT64 259
%token <real> LIT_FLOAT 260
%token <text> LIT_STRING 261
%token <text> VAR_NUM 262 BAD_NAME 263 TABLE_NUM 264 TABLE_STR 265 TABLE_PTR 266 VAR_STR 267 VAR_COM 268
%token <text> VAR_PID 269 VAR_ER 270 VAR_ERG 271 VAR_CHART 272 VAR_DIO 273 VAR_AIO 274 VAR_MIO 275 VAR_PTR 276
%token <text> COMMAND_PROCEDURE 277 COMMAND_PROCEDURE_NO_ARGS 278 COMMAND_FUNCTION 279 COMMAND_FUNCTION_NO_ARGS 280
%token <text> INLINE_FORTH 281
%token WORD_CHR 282 WORD_IF 283 WORD_THEN 284 WORD_ELSE 285 WORD_ELSEIF 286 WORD_ENDIF 287 WORD_NULL 288
%token WORD_FOR 289 WORD_TO 290 WORD_STEP 291 WORD_NEXT 292 WORD_SWITCH 293 WORD_ENDSWITCH 294 WORD_CASE 295
%token WORD_ENDCASE 296 WORD_BREAK 297 WORD_DEFAULT 298 WORD_WHILE 299 WORD_DO 300 WORD_WEND 301
%token WORD_REPEAT 302 WORD_UNTIL 303
%token OP_LAND 304 OP_LOR 305 OP_LXOR 306 OP_BIT_AND 307 OP_BIT_OR 308 OP_BIT_XOR 309 OP_EQUIV 310
%token OP_NOT_EQUIV 311 OP_LESS 312 OP_LESS_EQ 313 OP_GREATER 314 OP_GREATER_EQ 315 OP_LEFT_SHIFT 316
%token OP_RIGHT_SHIFT 317 OP_ADD_ASSIGN 318 OP_NOT 319 OP_BIT_NOT 320 UMINUS 321 LOWER_THAN_ELSE 322

%left OP_LOR OP_LXOR OP_LAND
%left OP_BIT_OR OP_BIT_XOR OP_BIT_AND
%left OP_EQUIV OP_NOT_EQUIV OP_LESS OP_LESS_EQ OP_GREATER OP_GREATER_EQ
%left OP_LEFT_SHIFT OP_RIGHT_SHIFT
%left '+' '-'
%left '*' '/' '%'
%precedence UMINUS OP_NOT OP_BIT_NOT

%type <node> Program StatementListOrEmpty StatementList Statement InlineForth ProcedureCommand
%type <node> CommandProcedureNoArgs CommandProcedure FunctionCommand CommandFunctionNoArgs CommandFunction
%type <node> ArgumentList ArgumentListError NumericExp LogicalExp AdditiveExp MultiplicativeExp ErrorExp
%type <node> NotNumExp BitwiseExp AssignmentStatement PtrAssignmentStatement PointableIdentifier
%type <node> AssignmentError NumTableIndexError StrIndexError StrAssignmentStatement StrExp StrAdditiveExp
%type <node> StrIdentifier NumIdentifier NumVarIdentifier ObjVarIdentifier NumTableIdentifier
%type <node> TableIdentifier PtrTblIdentifier StringCharIdentifier NumericaLiteral LogicalUnaryExp
%type <node> ConditionStatement IfStatement ElseStatement ElseIfStatement ElseIfList EndifStatement
%type <node> CaseList DefaultStatement CaseStatement SwitchStatement ForStatement WhileStatement
%type <node> RepeatStatement MidRule1 MidRule2 MidRule3 MidRule4 MidRule5 MidRule6 MidRule7

%expect 4

%%

Program
    : StatementListOrEmpty                                  { $$ = nullptr; }
    ;

StatementListOrEmpty
    : StatementList                                         { $$ = nullptr; }
    | %empty                                                { $$ = nullptr; }
    ;

StatementList
    : Statement                                             { ReleaseStatementNodes(); $$ = nullptr; }
    | StatementList Statement                               { ReleaseStatementNodes(); $$ = nullptr; }
    | error                                                 { ScriptRecovered(); $$ = nullptr; }
    ;

Statement
    : AssignmentStatement                                   { $$ = nullptr; }
    | StrAssignmentStatement                                { $$ = nullptr; }
    | PtrAssignmentStatement                                { $$ = nullptr; }
    | ProcedureCommand                                      { $$ = nullptr; }
    | FunctionCommand ';'                                   { CompileStatementTree($1); $$ = nullptr; }
    | ConditionStatement                                    { $$ = nullptr; }
    | ForStatement                                          { $$ = nullptr; }
    | WhileStatement                                        { $$ = nullptr; }
    | RepeatStatement                                       { $$ = nullptr; }
    | SwitchStatement                                       { $$ = nullptr; }
    | InlineForth                                           { $$ = nullptr; }
    | AssignmentError                                       { $$ = nullptr; }
    ;

InlineForth
    : INLINE_FORTH                                          { WriteInlineForth(Text($1), @1.first_line); $$ = nullptr; }
    ;

ProcedureCommand
    : CommandProcedureNoArgs '(' ')' ';'                    { $$ = nullptr; }
    | CommandProcedure '(' ArgumentList ')' ';'             { CompileStatementTree(CloseCommand(true)); $$ = nullptr; }
    | CommandProcedure '(' ')' ';'                          { ReportScriptErrorArg("Not enough arguments.", ""); YYERROR; }
    | CommandProcedureNoArgs '(' ArgumentList ')' ';'       { ReportScriptErrorArg("Too many arguments.", ""); YYERROR; }
    ;

CommandProcedureNoArgs
    : COMMAND_PROCEDURE_NO_ARGS                             { $$ = FinishCommandNode(MakeCommandNode(Text($1), Where(@1)));
                                                              CompileStatementTree($$); }
    ;

CommandProcedure
    : COMMAND_PROCEDURE                                     { if (!OpenCommand(Text($1), Where(@1))) YYERROR; $$ = nullptr; }
    ;

FunctionCommand
    : CommandFunctionNoArgs '(' ')'                         { $$ = $1; }
    | CommandFunction '(' ArgumentList ')'                  { $$ = CloseCommand(true); }
    | CommandFunction '(' ')'                               { ReportScriptErrorArg("Not enough arguments.", ""); YYERROR; }
    | CommandFunctionNoArgs '(' ArgumentList ')'            { ReportScriptErrorArg("Too many arguments.", ""); YYERROR; }
    ;

CommandFunctionNoArgs
    : COMMAND_FUNCTION_NO_ARGS                              { $$ = FinishCommandNode(MakeCommandNode(Text($1), Where(@1))); }
    ;

CommandFunction
    : COMMAND_FUNCTION                                      { if (!OpenCommand(Text($1), Where(@1))) YYERROR; $$ = nullptr; }
    ;

ArgumentList
    : NumericExp                                            { AddCommandArgument($1); $$ = nullptr; }
    | ArgumentList ',' NumericExp                           { AddCommandArgument($3); $$ = nullptr; }
    | StrIdentifier                                         { AddCommandArgument($1); $$ = nullptr; }
    | ArgumentList ',' StrIdentifier                        { AddCommandArgument($3); $$ = nullptr; }
    | ObjVarIdentifier                                      { AddCommandArgument($1); $$ = nullptr; }
    | ArgumentList ',' ObjVarIdentifier                     { AddCommandArgument($3); $$ = nullptr; }
    | PtrTblIdentifier                                      { AddCommandArgument($1); $$ = nullptr; }
    | ArgumentList ',' PtrTblIdentifier                     { AddCommandArgument($3); $$ = nullptr; }
    | ArgumentListError                                     { $$ = nullptr; }
    | ArgumentList ',' ArgumentListError                    { $$ = nullptr; }
    ;

ArgumentListError
    : COMMAND_PROCEDURE_NO_ARGS                             { NoReturnValue(Text($1)); $$ = nullptr; }
    | COMMAND_PROCEDURE                                     { NoReturnValue(Text($1)); $$ = nullptr; }
    ;

NumericExp
    : '(' NumericExp ')'                                    { $$ = $2; }
    | '-' NumericExp %prec UMINUS                           { $$ = NegateScriptExpression($2); }
    | LogicalExp                                            { $$ = $1; }
    | LogicalUnaryExp                                       { $$ = $1; }
    | AdditiveExp                                           { $$ = $1; }
    | MultiplicativeExp                                     { $$ = $1; }
    | BitwiseExp                                            { $$ = $1; }
    | NumIdentifier                                         { $$ = $1; }
    | NumericaLiteral                                       { $$ = $1; }
    | FunctionCommand                                       { $$ = $1; }
    | ErrorExp                                              { $$ = $1; }
    ;

LogicalExp
    : NumericExp OP_LAND NumericExp                         { $$ = MakeOperatorNode($1, OP_LAND, $3); }
    | NumericExp OP_LOR NumericExp                          { $$ = MakeOperatorNode($1, OP_LOR, $3); }
    | NumericExp OP_LXOR NumericExp                         { $$ = MakeOperatorNode($1, OP_LXOR, $3); }
    | NumericExp OP_EQUIV NumericExp                        { $$ = MakeCompareNode($1, OP_EQUIV, $3, Where(@2)); }
    | NumericExp OP_NOT_EQUIV NumericExp                    { $$ = MakeCompareNode($1, OP_NOT_EQUIV, $3, Where(@2)); }
    | NumericExp OP_LESS NumericExp                         { $$ = MakeCompareNode($1, OP_LESS, $3, Where(@2)); }
    | NumericExp OP_LESS_EQ NumericExp                      { $$ = MakeCompareNode($1, OP_LESS_EQ, $3, Where(@2)); }
    | NumericExp OP_GREATER NumericExp                      { $$ = MakeCompareNode($1, OP_GREATER, $3, Where(@2)); }
    | NumericExp OP_GREATER_EQ NumericExp                   { $$ = MakeCompareNode($1, OP_GREATER_EQ, $3, Where(@2)); }
    | StrIdentifier OP_EQUIV StrIdentifier                  { $$ = MakeCompareNode($1, OP_EQUIV, $3, Where(@2)); }
    | VAR_PTR OP_EQUIV WORD_NULL                            { $$ = MakeCompareNode(MakeVariableNode(Text($1), Where(@1)), OP_EQUIV, nullptr, Where(@1)); }
    | WORD_NULL OP_EQUIV VAR_PTR                            { $$ = MakeCompareNode(nullptr, OP_EQUIV, MakeVariableNode(Text($3), Where(@3)), Where(@3)); }
    | TABLE_PTR '[' NumericExp ']' OP_EQUIV WORD_NULL       { $$ = MakeCompareNode(MakeTableNode(Text($1), $3, Where(@1)), OP_EQUIV, nullptr, Where(@1)); }
    | WORD_NULL OP_EQUIV TABLE_PTR '[' NumericExp ']'       { $$ = MakeCompareNode(nullptr, OP_EQUIV, MakeTableNode(Text($3), $5, Where(@3)), Where(@3)); }
    ;

AdditiveExp
    : NumericExp '+' NumericExp                             { $$ = MakeBinaryOperatorNode($1, '+', $3); }
    | NumericExp '-' NumericExp                             { $$ = MakeBinaryOperatorNode($1, '-', $3); }
    ;

MultiplicativeExp
    : NumericExp '*' NumericExp                             { $$ = MakeBinaryOperatorNode($1, '*', $3); }
    | NumericExp '/' NumericExp                             { $$ = MakeBinaryOperatorNode($1, '/', $3); }
    | NumericExp '%' NumericExp                             { $$ = MakeOperatorNode($1, '%', $3); }
    ;

ErrorExp
    : NotNumExp '-' NumericExp                  { ReportScriptNodeErrorArg("Syntax error - cannot subtract a number from \"%s\".", $1); $$ = $3; }
    | NotNumExp '*' NumericExp                  { ReportScriptNodeErrorArg("Syntax error - cannot multiply \"%s\" with a number.", $1); $$ = $3; }
    | NotNumExp '/' NumericExp                  { ReportScriptNodeErrorArg("Syntax error - cannot divide \"%s\" by a number.", $1); $$ = $3; }
    | NotNumExp '%' NumericExp                  { ReportScriptNodeErrorArg("Syntax error - cannot divide \"%s\" by a number.", $1); $$ = $3; }
    | NotNumExp OP_BIT_AND NumericExp           { OperatorError("bitand", $1); $$ = $3; }
    | NotNumExp OP_BIT_OR NumericExp            { OperatorError("bitor", $1); $$ = $3; }
    | NotNumExp OP_BIT_XOR NumericExp           { OperatorError("bitxor", $1); $$ = $3; }
    | NotNumExp OP_LEFT_SHIFT NumericExp        { OperatorError("<<", $1); $$ = $3; }
    | NotNumExp OP_RIGHT_SHIFT NumericExp       { OperatorError(">>", $1); $$ = $3; }
    | NotNumExp OP_LAND NumericExp              { OperatorError("and", $1); $$ = $3; }
    | NotNumExp OP_LOR NumericExp               { OperatorError("or", $1); $$ = $3; }
    | NotNumExp OP_LXOR NumericExp              { OperatorError("xor", $1); $$ = $3; }
    | NotNumExp OP_NOT_EQUIV NumericExp         { OperatorError("<>", $1); $$ = $3; }
    | NotNumExp OP_LESS NumericExp              { OperatorError("<", $1); $$ = $3; }
    | NotNumExp OP_LESS_EQ NumericExp           { OperatorError("<=", $1); $$ = $3; }
    | NotNumExp OP_GREATER NumericExp           { OperatorError(">", $1); $$ = $3; }
    | NotNumExp OP_GREATER_EQ NumericExp        { OperatorError(">=", $1); $$ = $3; }
    | NumericExp '+' NotNumExp                  { ReportScriptNodeErrorArg("Syntax error - cannot add \"%s\" with a number.", $3); $$ = $1; }
    | NumericExp '-' NotNumExp                  { ReportScriptNodeErrorArg("Syntax error - cannot subtract \"%s\" from a number.", $3); $$ = $1; }
    | NumericExp '*' NotNumExp                  { ReportScriptNodeErrorArg("Syntax error - cannot multiply \"%s\" with a number.", $3); $$ = $1; }
    | NumericExp '/' NotNumExp                  { ReportScriptNodeErrorArg("Syntax error - cannot divide a number by \"%s\".", $3); $$ = $1; }
    | NumericExp '%' NotNumExp                  { ReportScriptNodeErrorArg("Syntax error - cannot divide a number by \"%s\".", $3); $$ = $1; }
    | NumericExp OP_BIT_AND NotNumExp           { OperatorError("bitand", $3); $$ = $1; }
    | NumericExp OP_BIT_OR NotNumExp            { OperatorError("bitor", $3); $$ = $1; }
    | NumericExp OP_BIT_XOR NotNumExp           { OperatorError("bitxor", $3); $$ = $1; }
    | NumericExp OP_LEFT_SHIFT NotNumExp        { OperatorError("<<", $3); $$ = $1; }
    | NumericExp OP_RIGHT_SHIFT NotNumExp       { OperatorError(">>", $3); $$ = $1; }
    | NumericExp OP_LAND NotNumExp              { OperatorError("and", $3); $$ = $1; }
    | NumericExp OP_LOR NotNumExp               { OperatorError("or", $3); $$ = $1; }
    | NumericExp OP_LXOR NotNumExp              { OperatorError("xor", $3); $$ = $1; }
    | NumericExp OP_NOT_EQUIV NotNumExp         { OperatorError("<>", $3); $$ = $1; }
    | NumericExp OP_LESS NotNumExp              { OperatorError("<", $3); $$ = $1; }
    | NumericExp OP_LESS_EQ NotNumExp           { OperatorError("<=", $3); $$ = $1; }
    | NumericExp OP_GREATER NotNumExp           { OperatorError(">", $3); $$ = $1; }
    | NumericExp OP_GREATER_EQ NotNumExp        { OperatorError(">=", $3); $$ = $1; }
    | OP_BIT_NOT NotNumExp                      { OperatorError("bitnot", $2); $$ = $2; }
    | NotNumExp '-' NotNumExp                   { OperatorError("-", $3); $$ = $1; }
    | NotNumExp '*' NotNumExp                   { OperatorError("*", $3); $$ = $1; }
    | NotNumExp '/' NotNumExp                   { OperatorError("/", $3); $$ = $1; }
    | NotNumExp '%' NotNumExp                   { OperatorError("%", $3); $$ = $1; }
    | NotNumExp OP_BIT_AND NotNumExp            { OperatorError("bitand", $3); $$ = $1; }
    | NotNumExp OP_BIT_OR NotNumExp             { OperatorError("bitor", $3); $$ = $1; }
    | NotNumExp OP_BIT_XOR NotNumExp            { OperatorError("bitxor", $3); $$ = $1; }
    | NotNumExp OP_LEFT_SHIFT NotNumExp         { OperatorError("<<", $3); $$ = $1; }
    | NotNumExp OP_RIGHT_SHIFT NotNumExp        { OperatorError(">>", $3); $$ = $1; }
    | NotNumExp OP_LAND NotNumExp               { OperatorError("and", $3); $$ = $1; }
    | NotNumExp OP_LOR NotNumExp                { OperatorError("or", $3); $$ = $1; }
    | NotNumExp OP_LXOR NotNumExp               { OperatorError("xor", $3); $$ = $1; }
    | NotNumExp OP_NOT_EQUIV NotNumExp          { OperatorError("<>", $3); $$ = $1; }
    | NotNumExp OP_LESS NotNumExp               { OperatorError("<", $3); $$ = $1; }
    | NotNumExp OP_LESS_EQ NotNumExp            { OperatorError("<=", $3); $$ = $1; }
    | NotNumExp OP_GREATER NotNumExp            { OperatorError(">", $3); $$ = $1; }
    | NotNumExp OP_GREATER_EQ NotNumExp         { OperatorError(">=", $3); $$ = $1; }
    | WORD_CHR '(' StrExp ')'                   { ReportScriptNodeError("Syntax error - cannot use a string as a character value.", $3); $$ = nullptr; }
    | WORD_CHR '(' ObjVarIdentifier ')'         { ReportScriptNodeError("Syntax error - cannot use an object as a character value.", $3); $$ = nullptr; }
    ;

NotNumExp
    : ObjVarIdentifier                                      { $$ = $1; }
    | PtrTblIdentifier                                      { $$ = $1; }
    | StrIdentifier                                         { $$ = $1; }
    | PointableIdentifier                                   { $$ = $1; }
    ;

BitwiseExp
    : OP_BIT_NOT NumericExp                                 { $$ = MakeOperatorNode($2, OP_BIT_NOT, nullptr); }
    | NumericExp OP_BIT_AND NumericExp                      { $$ = MakeOperatorNode($1, OP_BIT_AND, $3); }
    | NumericExp OP_BIT_OR NumericExp                       { $$ = MakeOperatorNode($1, OP_BIT_OR, $3); }
    | NumericExp OP_BIT_XOR NumericExp                      { $$ = MakeOperatorNode($1, OP_BIT_XOR, $3); }
    | NumericExp OP_LEFT_SHIFT NumericExp                   { $$ = MakeOperatorNode($1, OP_LEFT_SHIFT, $3); }
    | NumericExp OP_RIGHT_SHIFT NumericExp                  { $$ = MakeOperatorNode($1, OP_RIGHT_SHIFT, $3); }
    ;

AssignmentStatement
    : VAR_NUM '=' NumericExp ';'                            { CompileStatementTree(MakeAssignNode($3, '=', MakeVariableNode(Text($1), Where(@1)), Where(@1))); $$ = nullptr; }
    | TABLE_NUM '[' NumericExp ']' '=' NumericExp ';'       { CompileStatementTree(MakeAssignNode($6, '=', MakeTableNode(Text($1), $3, Where(@1)), Where(@1))); $$ = nullptr; }
    | VAR_STR '[' NumericExp ']' '=' NumericExp ';'         { CompileStatementTree(MakeAssignNode($6, '=', MakeTableNode(Text($1), $3, Where(@1)), Where(@1))); $$ = nullptr; }
    ;

PtrAssignmentStatement
    : VAR_PTR '=' PointableIdentifier ';'                   { CompileStatementTree(MakePtrAssignNode($3, MakeVariableNode(Text($1), Where(@1)), Where(@1))); $$ = nullptr; }
    | VAR_PTR '=' TABLE_PTR '[' NumericExp ']' ';'          { CompileStatementTree(MakePtrAssignNode(MakeTableNode(Text($3), $5, Where(@3)), MakeVariableNode(Text($1), Where(@1)), Where(@1))); $$ = nullptr; }
    | TABLE_PTR '[' NumericExp ']' '=' PointableIdentifier ';' { CompileStatementTree(MakePtrAssignNode($6, MakeTableNode(Text($1), $3, Where(@1)), Where(@1))); $$ = nullptr; }
    ;

PointableIdentifier
    : WORD_NULL                                             { $$ = MakeInt32LiteralNode(0, Where(@1)); }
    | '&' NumVarIdentifier                                  { $$ = $2; }
    | '&' VAR_STR                                           { $$ = MakeVariableNode(Text($2), Where(@2)); }
    | '&' ObjVarIdentifier                                  { $$ = $2; }
    ;

AssignmentError
    : VAR_NUM '=' StrExp ';'                                { ReportScriptNodeError("Syntax error - cannot assign a string to a numeric variable.", $3); $$ = nullptr; }
    | VAR_NUM '=' ObjVarIdentifier ';'                      { ReportScriptNodeErrorArg("Syntax error - cannot assign \"%s\" to a numeric variable.", $3); $$ = nullptr; }
    | VAR_NUM '=' PtrTblIdentifier ';'                      { ReportScriptNodeErrorArg("Syntax error - cannot assign \"%s\" to a numeric variable.", $3); $$ = nullptr; }
    | NumTableIndexError '=' StrExp ';'                     { ReportScriptNodeError("Syntax error - cannot assign a string to a numeric table.", $3); $$ = nullptr; }
    | NumTableIndexError '=' ObjVarIdentifier ';'           { ReportScriptNodeError("Syntax error - cannot assign an object to a numeric table.", $3); $$ = nullptr; }
    | NumTableIndexError '=' PtrTblIdentifier ';'           { ReportScriptNodeError("Syntax error - cannot assign a pointer table to a numeric table.", $3); $$ = nullptr; }
    | NumTableIndexError '=' NumericExp ';'                 { $$ = nullptr; }
    | TABLE_NUM '[' NumericExp ']' '=' StrExp ';'           { ReportScriptNodeError("Syntax error - cannot assign a string to a numeric table.", $6); $$ = nullptr; }
    | TABLE_NUM '[' NumericExp ']' '=' ObjVarIdentifier ';' { ReportScriptNodeError("Syntax error - cannot assign an object to a numeric table.", $6); $$ = nullptr; }
    | TABLE_NUM '[' NumericExp ']' '=' PtrTblIdentifier ';' { ReportScriptNodeError("Syntax error - cannot assign a pointer table to a numeric table.", $6); $$ = nullptr; }
    | VAR_STR '[' NumericExp ']' '=' StrExp ';'             { ReportScriptNodeError("Syntax error - cannot assign a string to a string character.", $6); $$ = nullptr; }
    | StrIndexError '=' StrExp ';'                          { ReportScriptNodeError("Syntax error - cannot assign a string to a string character.", $3); $$ = nullptr; }
    | StrIndexError '=' NumericExp ';'                      { $$ = nullptr; }
    | VAR_STR '=' NumericExp ';'                            { ReportScriptNodeError("Syntax error - cannot assign a number to a string.", $3); $$ = nullptr; }
    | VAR_STR '=' ObjVarIdentifier ';'                      { ReportScriptNodeError("Syntax error - cannot assign an object to a string.", $3); $$ = nullptr; }
    | VAR_STR '=' PtrTblIdentifier ';'                      { ReportScriptNodeError("Syntax error - cannot assign a pointer table to a string.", $3); $$ = nullptr; }
    | VAR_STR OP_ADD_ASSIGN NumericExp ';'                  { ReportScriptNodeError("Syntax error - cannot append a number to a string.", $3); $$ = nullptr; }
    | VAR_NUM '=' COMMAND_PROCEDURE_NO_ARGS                 { NoReturnValue(Text($3)); $$ = nullptr; }
    | VAR_NUM '=' COMMAND_PROCEDURE                         { NoReturnValue(Text($3)); $$ = nullptr; }
    | VAR_STR '=' COMMAND_PROCEDURE_NO_ARGS                 { NoReturnValue(Text($3)); $$ = nullptr; }
    | VAR_STR '=' COMMAND_PROCEDURE                         { NoReturnValue(Text($3)); $$ = nullptr; }
    | VAR_PTR '=' NumVarIdentifier ';'                      { ReportScriptNodeError("Syntax error - incorrect pointer assignment. Use '&' to get the address of the variable.", $3); $$ = nullptr; }
    | VAR_PTR '=' VAR_STR ';'                               { ReportScriptErrorArg("Syntax error - incorrect pointer assignment. Use '&' to get the address of the string.", ""); $$ = nullptr; }
    | VAR_PTR '=' ObjVarIdentifier ';'                      { ReportScriptNodeError("Syntax error - incorrect pointer assignment. Use '&' to get the address of the object.", $3); $$ = nullptr; }
    | VAR_PTR '=' PtrTblIdentifier ';'                      { ReportScriptNodeError("Syntax error - cannot assign a pointer table to a pointer.", $3); $$ = nullptr; }
    | TABLE_PTR '[' NumericExp ']' '=' NumVarIdentifier ';' { ReportScriptNodeError("Syntax error - incorrect pointer assignment. Use '&' to get the address of the variable.", $6); $$ = nullptr; }
    | TABLE_PTR '[' NumericExp ']' '=' VAR_STR ';'          { ReportScriptErrorArg("Syntax error - incorrect pointer assignment. Use '&' to get the address of the string.", ""); $$ = nullptr; }
    | TABLE_PTR '[' NumericExp ']' '=' ObjVarIdentifier ';' { ReportScriptNodeError("Syntax error - incorrect pointer assignment. Use '&' to get the address of the object.", $6); $$ = nullptr; }
    | TABLE_PTR '[' NumericExp ']' '=' PtrTblIdentifier ';' { ReportScriptNodeError("Syntax error - cannot assign a pointer table to a pointer table element", $6); $$ = nullptr; }
    ;

NumTableIndexError
    : TABLE_NUM '[' StrExp ']'                              { ReportScriptNodeError("Syntax error - cannot use a string as a table index.", $3); $$ = nullptr; }
    | TABLE_NUM '[' ObjVarIdentifier ']'                    { ReportScriptNodeError("Syntax error - cannot use an object as a table index.", $3); $$ = nullptr; }
    | TABLE_NUM '[' PtrTblIdentifier ']'                    { ReportScriptNodeError("Syntax error - cannot use a pointer table as a table index.", $3); $$ = nullptr; }
    ;

StrIndexError
    : VAR_STR '[' StrExp ']'                                { ReportScriptNodeError("Syntax error - cannot use a string as a string index.", $3); $$ = nullptr; }
    | VAR_STR '[' ObjVarIdentifier ']'                      { ReportScriptNodeError("Syntax error - cannot use an object as a string index.", $3); $$ = nullptr; }
    | VAR_STR '[' PtrTblIdentifier ']'                      { ReportScriptNodeError("Syntax error - cannot use a pointer table as a string index.", $3); $$ = nullptr; }
    ;

StrAssignmentStatement
    : VAR_STR '=' StrExp ';'                                { CompileStatementTree(MakeAssignNode($3, '=', MakeVariableNode(Text($1), Where(@1)), Where(@1))); $$ = nullptr; }
    | TABLE_STR '[' NumericExp ']' '=' StrExp ';'           { CompileStatementTree(MakeAssignNode($6, '=', MakeTableNode(Text($1), $3, Where(@1)), Where(@1))); $$ = nullptr; }
    | VAR_STR OP_ADD_ASSIGN StrIdentifier ';'               { CompileStatementTree(MakeBinaryOperatorNode($3, OP_ADD_ASSIGN, MakeVariableNode(Text($1), Where(@1)))); $$ = nullptr; }
    | VAR_STR OP_ADD_ASSIGN WORD_CHR '(' NumericExp ')' ';' { if ($5) $5->type = TYPE_INT32;
                                                              CompileStatementTree(MakeBinaryOperatorNode($5, OP_ADD_ASSIGN, MakeVariableNode(Text($1), Where(@1)))); $$ = nullptr; }
    | VAR_STR OP_ADD_ASSIGN WORD_CHR '(' StrExp ')' ';'     { ReportScriptNodeError("Syntax error - cannot use a string as a character value.", $5); $$ = nullptr; }
    ;

StrExp
    : StrAdditiveExp                                        { $$ = $1; }
    | StrIdentifier                                         { $$ = $1; }
    | WORD_CHR '(' NumericExp ')'                           { if ($3) $3->type = TYPE_INT32; $$ = $3; }
    ;

StrAdditiveExp
    : StrExp '+' StrExp                                     { $$ = AppendTreeNode($1, $3); }
    ;

StrIdentifier
    : VAR_STR                                               { $$ = MakeVariableNode(Text($1), Where(@1)); }
    | LIT_STRING                                            { $$ = MakeStringLiteralNode(Text($1), Where(@1)); }
    | TABLE_STR '[' NumericExp ']'                          { $$ = MakeTableNode(Text($1), $3, Where(@1)); }
    ;

NumIdentifier
    : NumVarIdentifier                                      { $$ = $1; }
    | NumTableIdentifier                                    { $$ = $1; }
    | StringCharIdentifier                                  { $$ = $1; }
    | BAD_NAME                                              { YYERROR; }
    ;

NumVarIdentifier
    : VAR_NUM                                               { $$ = MakeVariableNode(Text($1), Where(@1)); }
    ;

ObjVarIdentifier
    : VAR_PID                                               { $$ = MakeVariableNode(Text($1), Where(@1)); }
    | VAR_ER                                                { $$ = MakeVariableNode(Text($1), Where(@1)); }
    | VAR_ERG                                               { $$ = MakeVariableNode(Text($1), Where(@1)); }
    | VAR_CHART                                             { $$ = MakeVariableNode(Text($1), Where(@1)); }
    | VAR_DIO                                               { $$ = MakeVariableNode(Text($1), Where(@1)); }
    | VAR_AIO                                               { $$ = MakeVariableNode(Text($1), Where(@1)); }
    | VAR_MIO                                               { $$ = MakeVariableNode(Text($1), Where(@1)); }
    | VAR_COM                                               { $$ = MakeVariableNode(Text($1), Where(@1)); }
    | VAR_PTR                                               { $$ = MakeVariableNode(Text($1), Where(@1)); }
    | TableIdentifier                                       { $$ = $1; }
    ;

NumTableIdentifier
    : TABLE_NUM '[' NumericExp ']'                          { $$ = MakeTableNode(Text($1), $3, Where(@1)); }
    | TABLE_NUM '[' StrExp ']'                              { ReportScriptNodeError("Syntax error - cannot use a string as a table index.", $3); $$ = nullptr; }
    | TABLE_NUM '[' ObjVarIdentifier ']'                    { ReportScriptNodeErrorArg("Syntax error - cannot use \"%s\" as a table index.", $3); $$ = nullptr; }
    | TABLE_NUM '[' PtrTblIdentifier ']'                    { ReportScriptNodeError("Syntax error - cannot use a pointer table as a table index.", $3); $$ = nullptr; }
    ;

TableIdentifier
    : TABLE_NUM                                             { $$ = MakeTableNode(Text($1), nullptr, Where(@1)); }
    | TABLE_STR                                             { $$ = MakeTableNode(Text($1), nullptr, Where(@1)); }
    ;

PtrTblIdentifier
    : TABLE_PTR                                             { $$ = MakeTableNode(Text($1), nullptr, Where(@1)); }
    ;

StringCharIdentifier
    : VAR_STR '[' NumericExp ']'                            { $$ = MakeTableNode(Text($1), $3, Where(@1)); }
    | VAR_STR '[' StrExp ']'                                { ReportScriptNodeError("Syntax error - cannot use a string as a table index.", $3); $$ = nullptr; }
    | VAR_STR '[' ObjVarIdentifier ']'                      { ReportScriptNodeErrorArg("Syntax error - cannot use \"%s\" as a table index.", $3); $$ = nullptr; }
    | VAR_STR '[' PtrTblIdentifier ']'                      { ReportScriptNodeError("Syntax error - cannot use a pointer table as a table index.", $3); $$ = nullptr; }
    ;

NumericaLiteral
    : LIT_INT32                                             { $$ = MakeInt32LiteralNode($1, Where(@1)); }
    | LIT_INT64                                             { $$ = MakeInt64LiteralNode($1, Where(@1)); }
    | LIT_FLOAT                                             { $$ = MakeFloatLiteralNode($1, Where(@1)); }
    ;

LogicalUnaryExp
    : OP_NOT NumericExp                                     { $$ = MakeOperatorNode($2, OP_NOT, nullptr); }
    ;

ConditionStatement
    : IfStatement StatementListOrEmpty EndifStatement                                           { $$ = nullptr; }
    | IfStatement StatementListOrEmpty ElseStatement StatementListOrEmpty EndifStatement        { $$ = nullptr; }
    | IfStatement StatementListOrEmpty ElseIfList EndifStatement                                { $$ = nullptr; }
    | IfStatement StatementListOrEmpty ElseIfList ElseStatement StatementListOrEmpty EndifStatement { $$ = nullptr; }
    ;

IfStatement
    : WORD_IF '(' NumericExp ')' WORD_THEN                  { if (!OpenIf($3, Where(@1))) YYERROR; $$ = nullptr; }
    ;

ElseStatement
    : WORD_ELSE                                             { CompileStatementTree(MakeMarkerNode(NODE_ELSE, 'e', nullptr, TYPE_INT32, Where(@1))); $$ = nullptr; }
    ;

MidRule1
    : %empty                                                { ElseIf($<node>-2, Where(@-4)); $$ = nullptr; }
    ;

ElseIfStatement
    : WORD_ELSEIF '(' NumericExp ')' WORD_THEN MidRule1 StatementListOrEmpty { $$ = nullptr; }
    ;

ElseIfList
    : ElseIfStatement                                       { $$ = nullptr; }
    | ElseIfList ElseIfStatement                            { $$ = nullptr; }
    ;

EndifStatement
    : WORD_ENDIF                                            { CloseIf(Where(@1)); $$ = nullptr; }
    ;

CaseList
    : CaseStatement                                         { $$ = nullptr; }
    | CaseStatement DefaultStatement                        { $$ = nullptr; }
    | CaseList CaseStatement                                { $$ = nullptr; }
    | CaseList CaseStatement DefaultStatement               { $$ = nullptr; }
    ;

MidRule2
    : %empty                                                { $$ = nullptr; }
    ;

DefaultStatement
    : WORD_DEFAULT ':' MidRule2 StatementListOrEmpty WORD_BREAK { $$ = nullptr; }
    ;

MidRule3
    : %empty                                                { CompileStatementTree(MakeMarkerNode(NODE_CASE, WORD_CASE, $<node>-1, TYPE_INT32, Where(@-2))); $$ = nullptr; }
    ;

CaseStatement
    : WORD_CASE NumericExp ':' MidRule3 StatementListOrEmpty WORD_BREAK
                                                            { CompileStatementTree(MakeMarkerNode(NODE_BREAK, WORD_BREAK, nullptr, TYPE_INT32, Where(@6))); $$ = nullptr; }
    ;

MidRule4
    : %empty                                                { CompileStatementTree(MakeMarkerNode(NODE_SWITCH, WORD_SWITCH, $<node>-1, TYPE_INT32, Where(@-3))); $$ = nullptr; }
    ;

SwitchStatement
    : WORD_SWITCH '(' NumericExp ')' MidRule4 CaseList WORD_ENDSWITCH
                                                            { CompileStatementTree(MakeMarkerNode(NODE_ENDSWITCH, WORD_ENDSWITCH, nullptr, TYPE_INT32, Where(@7))); $$ = nullptr; }
    ;

MidRule5
    : %empty                                                { OpenFor($<node>-4, $<node>-2, $<node>0, Text($<text>-6), Where(@-7), Where(@-6)); $$ = nullptr; }
    ;

ForStatement
    : WORD_FOR VAR_NUM '=' NumericExp WORD_TO NumericExp WORD_STEP NumericExp MidRule5 StatementListOrEmpty WORD_NEXT
                                                            { CompileStatementTree(MakeMarkerNode(NODE_NEXT, WORD_NEXT, $8, TYPE_INT32, Where(@11)));
                                                              CloseFor(); $$ = nullptr; }
    ;

MidRule6
    : %empty                                                { CompileStatementTree(MakeMarkerNode(NODE_WHILE, WORD_WHILE, $<node>-1, TYPE_INT32, Where(@-3))); $$ = nullptr; }
    ;

WhileStatement
    : WORD_WHILE '(' NumericExp ')' MidRule6 StatementListOrEmpty WORD_WEND
                                                            { CompileStatementTree(MakeMarkerNode(NODE_WEND, WORD_WEND, nullptr, TYPE_INT32, Where(@7))); $$ = nullptr; }
    ;

MidRule7
    : %empty                                                { CompileStatementTree(MakeMarkerNode(NODE_REPEAT, WORD_REPEAT, nullptr, TYPE_INT32, Where(@0))); $$ = nullptr; }
    ;

RepeatStatement
    : WORD_REPEAT MidRule7 StatementListOrEmpty WORD_UNTIL NumericExp ';'
                                                            { CompileStatementTree(MakeMarkerNode(NODE_UNTIL, WORD_UNTIL, $5, TYPE_INT32, Where(@4))); $$ = nullptr; }
    ;

%%

static int vslex(VSSTYPE* value, VSLTYPE* location) {
    const int token = ScriptLex();
    const ScriptTokenLocation& at = GetScriptTokenLocation();
    location->first_line = location->last_line = at.line;
    location->first_column = location->last_column = at.column;
    const ScriptTokenValue& token_value = GetScriptTokenValue();
    switch (token) {
    case LIT_INT32:
        value->int32 = token_value.int32;
        break;
    case LIT_INT64:
        value->int64 = token_value.int64;
        break;
    case LIT_FLOAT:
        value->real = token_value.real;
        break;
    default:
        if (token >= LIT_STRING && token <= INLINE_FORTH) {
            value->text.data = KeepScriptTokenText(token_value.text);
            value->text.size = token_value.text.size();
        }
        break;
    }
    return token;
}

static void vserror(VSLTYPE*, const char* message) {
    ReportScriptError(message);
}

/* The parser is compiled twice: as it stands, without its trace, and once more with the trace
   compiled in (ScriptGrammarTraced.cpp), which runs only when a trace is asked for. The parser
   every compile runs then tests no trace switch at each step. */
#ifndef SCRIPT_PARSER_TRACED
int ScriptParse() {
    return ScriptParseTraceWanted() ? ScriptParseTraced() : vsparse();
}
#else
int ScriptParseTraced() {
    vsdebug = 1;
    return vsparse();
}
#endif
