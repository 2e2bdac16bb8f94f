// Owners for COM: an interface pointer released once, and the calling thread's apartment.
#pragma once
#include <windows.h>
#include <objbase.h>

#include "framework/Unique.h"

namespace fw {

template <class I>
struct ComTraits : Uncounted {
    using Type = I*;
    static Type Invalid() { return nullptr; }
    static void Close(Type p) { p->Release(); }
};

// Put() takes what a call writes out; PutVoid() the same for calls that want a void**.
template <class I>
class ComPtr : public Unique<ComTraits<I>> {
public:
    ComPtr() noexcept = default;
    I* operator->() const noexcept { return this->Get(); }
    void** PutVoid() noexcept { return reinterpret_cast<void**>(this->Put()); }
};

// A single-threaded apartment on this thread for the owner's life, when the thread has none.
// A thread that is already in an apartment (of either kind) keeps it, and it is not ended here.
class ComApartment {
public:
    ComApartment() {
        const HRESULT hr = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        m_initialised = SUCCEEDED(hr);        // S_OK or S_FALSE: one more to balance
        m_usable = m_initialised || hr == RPC_E_CHANGED_MODE;  // a multithreaded one serves too
    }
    ~ComApartment() {
        if (m_initialised) ::CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    bool Usable() const { return m_usable; }

private:
    bool m_initialised = false;
    bool m_usable = false;
};

}  // namespace fw
