// Owners for kernel handles, file searches, module handles and memory the system hands out with LocalAlloc.
#pragma once
#include <windows.h>

#include "framework/Unique.h"

namespace fw {

// Threads, processes, pipes, events: NULL means "no handle".
struct KernelHandleTraits : Uncounted {
    using Type = HANDLE;
    static Type Invalid() { return nullptr; }
    static void Close(Type h) { ::CloseHandle(h); }
};

// CreateFileW results: INVALID_HANDLE_VALUE means "no handle".
struct FileHandleTraits : KernelHandleTraits {
    static Type Invalid() { return INVALID_HANDLE_VALUE; }
};

// FindFirstFileW searches: INVALID_HANDLE_VALUE means "none".
struct FindTraits : Uncounted {
    using Type = HANDLE;
    static Type Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(Type h) { ::FindClose(h); }
};

// Modules loaded with LoadLibraryW.
struct ModuleTraits : Uncounted {
    using Type = HMODULE;
    static Type Invalid() { return nullptr; }
    static void Close(Type h) { ::FreeLibrary(h); }
};

// What the system allocates for the caller with LocalAlloc: security descriptors, SIDs and
// strings its conversions make.
struct LocalMemoryTraits : Uncounted {
    using Type = HLOCAL;
    static Type Invalid() { return nullptr; }
    static void Close(Type h) { ::LocalFree(h); }
};

using UniqueHandle = Unique<KernelHandleTraits>;
using UniqueFile   = Unique<FileHandleTraits>;
using UniqueFind   = Unique<FindTraits>;
using UniqueModule = Unique<ModuleTraits>;
using UniqueLocal  = Unique<LocalMemoryTraits>;

}  // namespace fw
