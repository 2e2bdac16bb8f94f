/*
 * Writes a log line for a zero result, showing the user nothing.
 */
#include "ui/WebPages.h"

#include "log/ToolLog.h"
#include "res/Texts.h"

void RecordIfPageNotOpened(int result, const std::wstring& page) {
    // Any nonzero result, even negative, counts as opened.
    if (result == 0) WriteToolLog(texts::kLogPageNotOpened + page);
}
