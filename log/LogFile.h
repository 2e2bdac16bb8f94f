// One record appended to a log file in a checked folder.
#pragma once
#include <string>

#include "log/LogFolder.h"

namespace wlog {

constexpr unsigned long long kMaxLogFileBytes = 6020000;
// How long a record waits for another writer (or a reader that denies writing) to let the
// file go. Only the writer thread waits.
constexpr unsigned long kBusyWaitMs = 5000;

// Appends prefix + text (wide, written as GBK) to the file named fileName in the folder, the
// prefix made from the local time once the file is ours. Written only to a plain file with
// one link at that place; a file over the size limit afterwards is renamed to its backup
// through the same handle. False when the record was dropped.
bool AppendRecord(const CheckedFolder& folder, const std::wstring& folderPath, const std::wstring& fileName,
                  const std::wstring& text);

}  // namespace wlog
