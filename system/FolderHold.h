// A folder held open so that it cannot be renamed, moved or deleted while the handle lives: its
// path keeps naming this folder, so what goes through the path reaches what was checked.
#pragma once
#include <windows.h>

#include <string>

#include "framework/Handle.h"

// Opens the folder at path for listing, sharing reading and writing only: anyone may still add,
// change and delete what it holds, nobody may rename or delete the folder itself. asItself: a
// link at the name is opened, not followed, and refused, and so is a path whose last part is
// not the folder's own name. Invalid when no folder is there.
fw::UniqueFile HoldFolder(const std::wstring& path, bool asItself);

// Whether the handle is open on a folder that is no link of any kind.
bool IsPlainFolder(HANDLE folder);

// What DeletePlainFileIn did.
enum class PlainFileResult {
    kNone,     // nothing of that name
    kDeleted,  // a plain file with no other name, deleted
    kLeft,     // a folder, a link, a file with more names, or one that could not be deleted
};

// Deletes the file `name` in the held folder through one handle opened on that name as itself,
// only when that handle shows a plain file with one name, at that very name in that folder.
PlainFileResult DeletePlainFileIn(HANDLE folder, const std::wstring& name);
