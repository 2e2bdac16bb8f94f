/*
 * Hands wide text to a log facade as GBK.
 */
#include "log/ToolLog.h"

#include "log/Gbk.h"
#include "log/LogSave.h"
#include "res/Texts.h"

void WriteToolLog(const std::wstring& text) { WriteToolLog(CLogSave::GetInstance(), text); }

void WriteToolLog(CLogSave& log, const std::wstring& text) {
    // true passes the record even with printing off.
    log.WriteLog(ToGbk(text), texts::kLogFileName, true);
}
