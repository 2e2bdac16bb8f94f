/*
 * Registers a COM class object under CLSID_ShellWindows and answers the shell's window list from
 * objects of its own. A creation request reaches the class factory, which queries the one list
 * object for the interface asked; a desktop lookup on that list then gives either S_FALSE or the
 * one desktop object. The three objects sit together in one heap block that the public class owns,
 * and their reference counts destroy nothing. The counts and the number of lookups are plain
 * fields, which the public accessors read without a lock.
 */
#include "tests/support/FakeShellWindows.h"

#include <exdisp.h>
#include <objbase.h>

namespace testsupport {

namespace {

// IDispatch's four methods, none of them served.
#define FAKE_NO_DISPATCH                                                                                   \
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }                       \
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }          \
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {             \
        return E_NOTIMPL;                                                                                  \
    }                                                                                                      \
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) \
        override {                                                                                         \
        return E_NOTIMPL;                                                                                  \
    }

// Objects that live as long as the fake; their counts show what callers still hold.
class DesktopObject : public IDispatch {
public:
    // Serves IUnknown and IDispatch alone. A caller asking for IServiceProvider gets
    // E_NOINTERFACE, which is what makes the kWithoutServices case end here.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        *out = nullptr;
        if (iid != IID_IUnknown && iid != IID_IDispatch) return E_NOINTERFACE;
        *out = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++m_refs); }
    // Reaching zero deletes nothing, since the object is a member of Objects. The count starts at
    // 0 rather than 1, so it is exactly what callers hold.
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--m_refs); }
    FAKE_NO_DISPATCH
    long m_refs = 0;
};

class ShellWindowsObject : public IShellWindows {
public:
    ShellWindowsObject(FakeShellWindows::Desktop desktop, DesktopObject* object)
        : m_desktop(desktop), m_object(object) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        *out = nullptr;
        // The three interfaces form one inheritance line, so the same pointer serves for each of
        // them.
        if (iid != IID_IUnknown && iid != IID_IDispatch && iid != IID_IShellWindows) return E_NOINTERFACE;
        *out = static_cast<IShellWindows*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++m_refs); }
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--m_refs); }
    FAKE_NO_DISPATCH
    HRESULT STDMETHODCALLTYPE get_Count(LONG* count) override {
        *count = 0;
        return S_OK;
    }
    // Agrees with get_Count's zero: no index has a window, which is S_FALSE with a null object
    // rather than an error.
    HRESULT STDMETHODCALLTYPE Item(VARIANT, IDispatch** out) override {
        *out = nullptr;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE _NewEnum(IUnknown** out) override {
        *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Register(IDispatch*, LONG, int, LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RegisterPending(LONG, VARIANT*, VARIANT*, int, LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Revoke(LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnNavigate(LONG, VARIANT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnActivated(LONG, VARIANT_BOOL) override { return E_NOTIMPL; }
    // Counts the lookup before deciding its outcome, so Lookups() includes those that find no
    // desktop.
    HRESULT STDMETHODCALLTYPE FindWindowSW(VARIANT*, VARIANT*, int, LONG* hwnd, int, IDispatch** out) override {
        ++m_lookups;
        if (hwnd) *hwnd = 0;
        *out = nullptr;
        if (m_desktop == FakeShellWindows::Desktop::kNone) return S_FALSE;
        // The returned pointer carries a reference that the caller must release; until then it
        // shows in References().
        m_object->AddRef();
        *out = m_object;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnCreated(LONG, IUnknown*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ProcessAttachDetach(VARIANT_BOOL) override { return E_NOTIMPL; }

    FakeShellWindows::Desktop m_desktop;
    DesktopObject* m_object;
    long m_refs = 0;
    int m_lookups = 0;
};

class Factory : public IClassFactory {
public:
    explicit Factory(ShellWindowsObject* windows) : m_windows(windows) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        *out = nullptr;
        if (iid != IID_IUnknown && iid != IID_IClassFactory) return E_NOINTERFACE;
        *out = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    // Constant counts: the factory lives as long as Objects, and what COM's registration holds on
    // it stays out of References().
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    // Creates nothing new: each request gets the same list object, so lookups and references of
    // several callers add up in one place.
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
        *out = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        return m_windows->QueryInterface(iid, out);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
    ShellWindowsObject* m_windows;
};

}  // namespace

// Members are built in the order declared: the list takes the address of the desktop object, the
// factory that of the list. They point at each other's places, so an Objects must not be copied or
// moved.
struct FakeShellWindows::Objects {
    explicit Objects(Desktop desktop) : windows(desktop, &desktopObject), factory(&windows) {}
    DesktopObject desktopObject;
    ShellWindowsObject windows;
    Factory factory;
};

FakeShellWindows::FakeShellWindows(Desktop desktop) : m_objects(std::make_unique<Objects>(desktop)) {
    // REGCLS_MULTIPLEUSE with a local server context also serves requests from inside this
    // process. On failure the cookie is 0, which Registered() reports and the destructor skips.
    if (FAILED(::CoRegisterClassObject(CLSID_ShellWindows, &m_objects->factory, CLSCTX_LOCAL_SERVER,
                                       REGCLS_MULTIPLEUSE, &m_cookie)))
        m_cookie = 0;
}

FakeShellWindows::~FakeShellWindows() {
    // Runs before m_objects is destroyed, as members go after the destructor's body, so COM gives
    // up the factory while it still exists. It must happen on the thread that registered.
    if (m_cookie) ::CoRevokeClassObject(m_cookie);
}

bool FakeShellWindows::Registered() const { return m_cookie != 0; }
int FakeShellWindows::Lookups() const { return m_objects->windows.m_lookups; }
// One list pointer and one desktop object still held give 2; 0 means that each reference was
// released.
long FakeShellWindows::References() const { return m_objects->windows.m_refs + m_objects->desktopObject.m_refs; }

}  // namespace testsupport
