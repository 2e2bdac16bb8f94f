// RAII owners for kernel handles and module handles.
#pragma once
#include <windows.h>
#include <utility>

namespace fw {

// Owns a kernel HANDLE; Invalid is the value that means "no handle" for that API
// (NULL for threads, processes and events; INVALID_HANDLE_VALUE for files).
template <HANDLE (*Invalid)()>
class BasicHandle {
public:
    BasicHandle() = default;
    explicit BasicHandle(HANDLE h) : m_h(h) {}
    ~BasicHandle() { Reset(); }
    BasicHandle(const BasicHandle&) = delete;
    BasicHandle& operator=(const BasicHandle&) = delete;
    BasicHandle(BasicHandle&& o) noexcept : m_h(o.Release()) {}
    BasicHandle& operator=(BasicHandle&& o) noexcept { Reset(o.Release()); return *this; }

    HANDLE Get() const { return m_h; }
    HANDLE* Put() { Reset(); return &m_h; }
    bool Valid() const { return m_h != Invalid() && m_h != nullptr; }
    explicit operator bool() const { return Valid(); }
    HANDLE Release() { HANDLE h = m_h; m_h = Invalid(); return h; }
    void Reset(HANDLE h = Invalid()) {
        if (Valid()) ::CloseHandle(m_h);
        m_h = h;
    }

private:
    HANDLE m_h = Invalid();
};

inline HANDLE NullHandleValue() { return nullptr; }
inline HANDLE InvalidHandleValue() { return INVALID_HANDLE_VALUE; }

using UniqueHandle = BasicHandle<NullHandleValue>;     // threads, processes, pipes, events
using UniqueFile   = BasicHandle<InvalidHandleValue>;  // CreateFileW results

// Owns a module loaded with LoadLibraryW.
class UniqueModule {
public:
    UniqueModule() = default;
    explicit UniqueModule(HMODULE h) : m_h(h) {}
    ~UniqueModule() { Reset(); }
    UniqueModule(const UniqueModule&) = delete;
    UniqueModule& operator=(const UniqueModule&) = delete;
    HMODULE Get() const { return m_h; }
    explicit operator bool() const { return m_h != nullptr; }
    void Reset(HMODULE h = nullptr) {
        if (m_h) ::FreeLibrary(m_h);
        m_h = h;
    }

private:
    HMODULE m_h = nullptr;
};

}  // namespace fw
