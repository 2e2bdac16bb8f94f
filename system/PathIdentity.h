// What the file system calls a path, and opening a path as itself. A name is trusted only as
// far as the handle opened on it ends at that very name: a link at it, or a folder renamed and
// replaced, leads elsewhere.
#pragma once
#include <windows.h>

#include <string>

#include "framework/Handle.h"

// Every sharing: an open that only looks must never clash with anyone's hold.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// path made full against the current folder; path itself when it cannot be.
std::wstring FullPathOf(const std::wstring& path);

// A path the system gives, in the form every call takes: "\\?\C:\a" is "C:\a", "\\?\UNC\s\h" is
// "\\s\h"; any other path stays as it is.
std::wstring WithoutLongPrefix(const std::wstring& path);
// The native form of a full path ("\??\C:\a", "\??\UNC\s\h"), which a rename through a handle
// takes on every version of the system.
std::wstring NativePathOf(const std::wstring& fullPath);
// A full path without its drive ("C:"), or a share's with one backslash of its two: the form
// of VolumePathOf.
std::wstring VolumeRelative(const std::wstring& fullPath);

// The path the file system gives an open file or folder, in WithoutLongPrefix's form; empty
// when it cannot be read.
std::wstring FinalPathOf(HANDLE handle);
// Where an open file or folder lies on its volume ("\ProgramData\ToolLog"), as the system
// resolved it; empty when it cannot be read.
std::wstring VolumePathOf(HANDLE handle);

// The folder as the file system names it (full, its links resolved, without a trailing
// backslash but a root's); its full path when it cannot be opened.
std::wstring CanonicalFolderPath(const std::wstring& folder);

// Opens what lies at path itself: a link there is opened, not followed, and a folder opens
// too. Invalid when nothing can be opened there (the last error says why).
fw::UniqueFile OpenAsItself(const std::wstring& path, DWORD access, DWORD share = kShareAll);

// Whether the handle, opened on path, ends at path's own name in the folder that holds it, as
// the system names that folder. Some systems (Wine, for one) follow a link even when asked not
// to and show the target as a plain file or folder: the name the handle ends at is then another.
bool EndsAtItsOwnName(HANDLE handle, const std::wstring& path);

// Deletes the file the handle is open on (opened with DELETE and FILE_WRITE_ATTRIBUTES), a
// read-only one made writable first through the same handle; `attributes` are the file's as
// that handle shows them.
bool DeleteThroughHandle(HANDLE file, DWORD attributes);
