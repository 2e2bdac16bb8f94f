// The tool's own record: one call for every site. The text is converted to code page 936 and
// goes to the tool's log file, whatever logCfg.ini says.
#pragma once
#include <string>

class CLogSave;

void WriteToolLog(const std::wstring& text);
// The same through another facade (the tests' own folder).
void WriteToolLog(CLogSave& log, const std::wstring& text);
