#pragma once
// The parser of the script language. It parses the whole text that BeginScriptCompile
// installed and writes the controller code of each statement as it recognises it. Returns 0
// when the text was accepted, 1 when error recovery reached the end of the text, 2 after
// "parser stack overflow"; callers judge a compile by the error count, not by this result.
int yyparse();
