// What the command interpreter does to the text of a command it runs after /C.
#pragma once
#include <string>

// cmd /C drops the first and the last quotation mark of a command that starts with one, so a
// command whose program is quoted is quoted once more as a whole.
std::wstring QuotedForCmdC(const std::wstring& command);

// Whether text reaches the program as it is when it stands inside double quotes, typed there or
// as the value of a variable named there: cmd expands % (and ! when delayed expansion is on)
// even inside quotes, and some interpreters (Wine's) expand a variable's value once more; a
// quotation mark would end the quotes and a control character the line. Operators (& | < > ( )
// ^) are text inside quotes.
bool ReachesCmdAsIs(const std::wstring& text);
