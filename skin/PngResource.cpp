#include "skin/PngResource.h"
#include "framework/Window.h"
#include "framework/Sync.h"
#include "skin/DrawingCache.h"
#include <cstring>

namespace {

// Owns a global memory block until it is handed to a stream.
class GlobalBlock {
public:
    explicit GlobalBlock(SIZE_T size) : m_h(::GlobalAlloc(GMEM_MOVEABLE, size)) {}
    ~GlobalBlock() { if (m_h) ::GlobalFree(m_h); }
    GlobalBlock(const GlobalBlock&) = delete;
    GlobalBlock& operator=(const GlobalBlock&) = delete;
    HGLOBAL Get() const { return m_h; }
    HGLOBAL Release() { HGLOBAL h = m_h; m_h = nullptr; return h; }

private:
    HGLOBAL m_h;
};

// Releases a COM interface at scope end.
template <class T>
class ComRef {
public:
    ~ComRef() { if (m_p) m_p->Release(); }
    T** Put() { return &m_p; }
    T* Get() const { return m_p; }

private:
    T* m_p = nullptr;
};

bool CopyBytes(HGLOBAL block, const void* data, DWORD size) {
    void* dst = ::GlobalLock(block);
    if (!dst) return false;
    std::memcpy(dst, data, size);
    ::GlobalUnlock(block);
    return true;
}

// Decodes the resource's bytes. Bytes that are not a PNG still give an image (that draws nothing).
Gdiplus::Image* DecodeResource(HMODULE module, HRSRC info) {
    DWORD size = ::SizeofResource(module, info);
    HGLOBAL res = ::LoadResource(module, info);
    const void* data = res ? ::LockResource(res) : nullptr;
    if (!data) return nullptr;

    GlobalBlock block(size ? size : 1);
    if (!block.Get() || !CopyBytes(block.Get(), data, size)) return nullptr;
    // The stream frees the block with its last reference, which GDI+ keeps while it needs the bytes.
    ComRef<IStream> stream;
    if (FAILED(::CreateStreamOnHGlobal(block.Get(), TRUE, stream.Put())) || !stream.Get()) return nullptr;
    block.Release();
    if (size == 0) stream.Get()->SetSize(ULARGE_INTEGER{});
    return new Gdiplus::Image(stream.Get(), FALSE);
}

// One decoded copy of each picture, kept in the store; every load hands out a clone, so decoding
// (slow under some GDI+ implementations) happens once per picture, while each owner still holds
// an image of its own. The masters are not counted as anyone's images.
class MasterImages {
public:
    // A clone of the master of (module, id), decoding it first if needed; null when the
    // resource cannot be loaded. A picture that does not decode is not kept: the caller gets
    // a decode of its own, as without the masters.
    Gdiplus::Image* Load(HMODULE module, HRSRC info, UINT id) {
        const skin::KeptKey key{skin::Kept::kPicture, module, {static_cast<LONG_PTR>(id)}, L""};
        if (Gdiplus::Image* clone = skin::Store().ClonePicture(key)) return clone;
        // One decode at a time, so two threads that want the same picture decode it once.
        CSingleLock decoding(m_decoding);
        if (Gdiplus::Image* clone = skin::Store().ClonePicture(key)) return clone;
        Gdiplus::Image* decoded = DecodeResource(module, info);
        if (!decoded) return nullptr;
        // GetLastStatus also clears the status, so a picture that did not decode is
        // decoded once more for the caller, who gets it with its status as it came.
        if (decoded->GetLastStatus() != Gdiplus::Ok) {
            delete decoded;
            return DecodeResource(module, info);
        }
        Gdiplus::Image* clone = decoded->Clone();
        skin::Store().KeepPicture(key, decoded);
        return clone ? clone : DecodeResource(module, info);  // no copy: the caller gets its own decode
    }

private:
    CCriticalSection m_decoding;  // pictures are also loaded ahead on other threads
};

MasterImages& Masters() {
    static MasterImages* masters = new MasterImages;  // process lifetime, as the store's
    return *masters;
}

}  // namespace

BOOL LoadPngResource(fw::ImagePtr* image, UINT id) {
    if (!image) return FALSE;
    HMODULE module = ResourceInstance();
    HRSRC info = ::FindResourceW(module, MAKEINTRESOURCEW(id), L"PNG");
    if (!info) return FALSE;
    Gdiplus::Image* loaded = Masters().Load(module, info, id);
    if (!loaded) return FALSE;
    *image = fw::AdoptImage(loaded);
    return TRUE;
}

namespace skin {

fw::ImagePtr DecodePngResource(UINT id) {
    HMODULE module = ResourceInstance();
    HRSRC info = ::FindResourceW(module, MAKEINTRESOURCEW(id), L"PNG");
    return info ? fw::AdoptImage(DecodeResource(module, info)) : nullptr;
}

void DrawImageRegion(Gdiplus::Graphics& g, Gdiplus::Image* image, int sx, int sy, int sw, int sh, const RECT& dst) {
    if (!image) return;
    Gdiplus::Rect target(dst.left, dst.top, dst.right - dst.left, dst.bottom - dst.top);
    g.DrawImage(image, target, sx, sy, sw, sh, Gdiplus::UnitPixel, nullptr, nullptr, nullptr);
}

void DrawImageRegion(Gdiplus::Graphics& g, Gdiplus::Image* image, const RECT& src, const RECT& dst) {
    DrawImageRegion(g, image, src.left, src.top, src.right - src.left, src.bottom - src.top, dst);
}

void DrawImageRegion(HDC dc, Gdiplus::Image* image, const RECT& src, const RECT& dst, bool highQuality) {
    if (!dc || !image) return;
    Gdiplus::Graphics g(dc);
    if (highQuality) g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    DrawImageRegion(g, image, src, dst);
}

void DrawImageStretched(HDC dc, Gdiplus::Image* image, const RECT& dst, bool highQuality) {
    if (!image) return;
    RECT src{0, 0, static_cast<LONG>(image->GetWidth()), static_cast<LONG>(image->GetHeight())};
    DrawImageRegion(dc, image, src, dst, highQuality);
}

}  // namespace skin

namespace {

HFONT BaseFont(HWND window) {
    HFONT font = window ? reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0)) : nullptr;
    if (!font) font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    if (!font) font = static_cast<HFONT>(::GetStockObject(ANSI_VAR_FONT));
    return font;
}

}  // namespace

void CreateWindowFont(HWND window, int sizeDelta, int weight, fw::Font& font) {
    LOGFONTW lf{};
    HFONT base = BaseFont(window);
    if (!base || !::GetObjectW(base, sizeof(lf), &lf)) return;
    if (sizeDelta != 0) {
        if (weight > 0) lf.lfWeight = weight;
        lf.lfHeight -= sizeDelta;
    }
    font.Reset(::CreateFontIndirectW(&lf));
}

int MeasureTextWidth(HWND window, HDC dc, std::wstring text, int sizeDelta, int weight) {
    if (!window || !dc) return -1;
    fw::Font font;
    CreateWindowFont(window, sizeDelta, weight, font);
    SIZE extent{};
    {
        fw::SelectScope select(dc, font.Get());
        ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    }
    return extent.cx;
}
