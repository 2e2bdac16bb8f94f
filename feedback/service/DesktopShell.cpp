#include "feedback/service/DesktopShell.h"

#include <windows.h>
#include <exdisp.h>
#include <servprov.h>
#include <shldisp.h>
#include <shlguid.h>
#include <shlobj.h>

#include "framework/Com.h"
#include "framework/SysString.h"

namespace feedback {

namespace {

// A VARIANT owned for the length of one call.
class Variant {
public:
    Variant() { ::VariantInit(&m_v); }
    ~Variant() { ::VariantClear(&m_v); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    VARIANT* Get() { return &m_v; }

private:
    VARIANT m_v;
};

// The desktop's shell dispatch: the desktop window among the shell's windows, its browser, the
// view it shows and that view's application object.
bool DesktopShellDispatch(IShellWindows* windows, fw::ComPtr<IShellDispatch2>* out) {
    Variant location;
    V_VT(location.Get()) = VT_I4;
    V_I4(location.Get()) = CSIDL_DESKTOP;
    Variant root;
    long hwnd = 0;
    fw::ComPtr<IDispatch> desktop;
    // S_FALSE, with no object, when the shell has no desktop.
    if (windows->FindWindowSW(location.Get(), root.Get(), SWC_DESKTOP, &hwnd, SWFO_NEEDDISPATCH, desktop.Put()) !=
            S_OK ||
        !desktop)
        return false;
    fw::ComPtr<IServiceProvider> services;
    if (FAILED(desktop->QueryInterface(IID_IServiceProvider, services.PutVoid())) || !services) return false;
    fw::ComPtr<IShellBrowser> browser;
    if (FAILED(services->QueryService(SID_STopLevelBrowser, IID_IShellBrowser, browser.PutVoid())) || !browser)
        return false;
    fw::ComPtr<IShellView> view;
    if (FAILED(browser->QueryActiveShellView(view.Put())) || !view) return false;
    fw::ComPtr<IDispatch> background;
    if (FAILED(view->GetItemObject(SVGIO_BACKGROUND, IID_IDispatch, background.PutVoid())) || !background)
        return false;
    fw::ComPtr<IShellFolderViewDual> folderView;
    if (FAILED(background->QueryInterface(IID_IShellFolderViewDual, folderView.PutVoid())) || !folderView)
        return false;
    fw::ComPtr<IDispatch> application;
    if (FAILED(folderView->get_Application(application.Put())) || !application) return false;
    return SUCCEEDED(application->QueryInterface(IID_IShellDispatch2, out->PutVoid())) && *out;
}

}  // namespace

bool OpenInDesktopShell(const std::wstring& url) {
    fw::ComApartment apartment;
    if (!apartment.Usable()) return false;
    fw::SysString file(url);
    if (!file.Get()) return false;
    // Only the object of a running shell process: one made in this process would open the
    // address with this process's rights.
    fw::ComPtr<IShellWindows> windows;
    if (FAILED(::CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_LOCAL_SERVER, IID_IShellWindows,
                                  windows.PutVoid())) ||
        !windows)
        return false;
    fw::ComPtr<IShellDispatch2> shell;
    if (!DesktopShellDispatch(windows.Get(), &shell)) return false;

    Variant arguments;
    Variant directory;
    Variant operation;
    V_VT(operation.Get()) = VT_BSTR;
    V_BSTR(operation.Get()) = ::SysAllocString(L"open");
    Variant show;
    V_VT(show.Get()) = VT_I4;
    V_I4(show.Get()) = SW_SHOWNORMAL;
    if (!V_BSTR(operation.Get())) return false;
    return SUCCEEDED(shell->ShellExecute(file.Get(), *arguments.Get(), *directory.Get(), *operation.Get(),
                                         *show.Get()));
}

}  // namespace feedback
