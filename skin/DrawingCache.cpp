#include "skin/DrawingCache.h"

#include <cstring>
#include <cwchar>

namespace skin {

namespace {

bool g_keepDrawings = true;

// The format of the bitmaps CreateCompatibleBitmap makes for `target`: bits per pixel, device
// or section bitmap, and the colour masks of a section. False for palette and 16-bit formats,
// whose drawings depend on more than this, and for other than screen and memory DCs; those
// targets are drawn every time.
bool TargetFormat(HDC target, std::vector<LONG_PTR>* format) {
    int bits = 0;
    DWORD masks[3] = {};
    bool section = false;
    const DWORD type = ::GetObjectType(target);
    if (type != OBJ_MEMDC && type != OBJ_DC) return false;  // metafiles and printers draw anew
    if (type == OBJ_MEMDC) {
        HGDIOBJ bitmap = ::GetCurrentObject(target, OBJ_BITMAP);
        DIBSECTION ds{};
        const int got = bitmap ? ::GetObjectW(bitmap, sizeof(ds), &ds) : 0;
        if (got == static_cast<int>(sizeof(ds))) {
            section = true;
            if (ds.dsBmih.biCompression == BI_BITFIELDS) std::memcpy(masks, ds.dsBitfields, sizeof(masks));
        } else if (got < static_cast<int>(sizeof(BITMAP))) {
            return false;
        }
        bits = ds.dsBm.bmBitsPixel * ds.dsBm.bmPlanes;
    } else {
        bits = ::GetDeviceCaps(target, BITSPIXEL) * ::GetDeviceCaps(target, PLANES);
    }
    if (bits < 24) return false;
    format->push_back(bits);
    format->push_back(section ? 1 : 0);
    for (DWORD m : masks) format->push_back(static_cast<LONG_PTR>(m));
    return true;
}

}  // namespace

void DrawingKey::Share(const RECT& rc) {
    for (LONG v : {rc.left, rc.top, rc.right, rc.bottom}) shared.push_back(v);
}

std::vector<LONG_PTR> DrawingKey::ProcessWide(const RECT& rc) const {
    std::vector<LONG_PTR> full{kSharedControl};
    full.insert(full.end(), shared.begin(), shared.end());
    full.insert(full.end(), {rc.left, rc.top, rc.right, rc.bottom, static_cast<LONG_PTR>(look.size())});
    full.insert(full.end(), look.begin(), look.end());
    return full;
}

void DrawingKey::ShareScale(float scale) {
    LONG_PTR bits = 0;
    static_assert(sizeof(scale) <= sizeof(bits), "a float fits a key value");
    std::memcpy(&bits, &scale, sizeof(scale));
    shared.push_back(bits);
}

void DrawingKey::Look(int x, int y, int width, int height) {
    for (int v : {x, y, width, height}) look.push_back(v);
}

void DrawingKey::SharePicture(const void* picture, UINT resourceId) {
    if (!picture) return Share(0);
    if (!resourceId) byValue = false;
    Share(resourceId ? static_cast<LONG_PTR>(resourceId) : reinterpret_cast<LONG_PTR>(picture));
}

void DrawingKey::LookPicture(const void* picture, UINT resourceId) {
    if (!picture) return Look(0);
    if (!resourceId) byValue = false;
    Look(resourceId ? static_cast<LONG_PTR>(resourceId) : reinterpret_cast<LONG_PTR>(picture));
}

void DrawingKey::ShareFont(HFONT font) {
    LOGFONTW lf{};
    if (!font || ::GetObjectW(font, sizeof(lf), &lf) != sizeof(lf)) {
        Share(reinterpret_cast<LONG_PTR>(font));
        if (font) byValue = false;
        return;
    }
    // What follows the face name's end is whatever the font's maker left there.
    const size_t nameLength = wcsnlen(lf.lfFaceName, LF_FACESIZE);
    for (size_t i = nameLength; i < LF_FACESIZE; ++i) lf.lfFaceName[i] = L'\0';
    LONG_PTR words[(sizeof(lf) + sizeof(LONG_PTR) - 1) / sizeof(LONG_PTR)] = {};
    std::memcpy(words, &lf, sizeof(lf));
    shared.insert(shared.end(), std::begin(words), std::end(words));
}

void SetKeepDrawings(bool keep) { g_keepDrawings = keep; }
bool KeepDrawings() { return g_keepDrawings; }

namespace {
// Beyond this the store starts again: a process shows few windows at one scale, so this is
// reached only by something unforeseen, which should not hold memory without end.
constexpr size_t kSharedBytesLimit = 48u * 1024u * 1024u;
}  // namespace

HBITMAP SharedDrawings::Get(HDC target, std::vector<LONG_PTR> key, const std::wstring& text, int width, int height,
                            const std::function<void(HDC)>& draw) {
    return Make(target, std::move(key), text, width, height, draw, true);
}

bool SharedDrawings::Prepare(HDC target, std::vector<LONG_PTR> key, const std::wstring& text, int width, int height,
                             const std::function<void(HDC)>& draw) {
    return Make(target, std::move(key), text, width, height, draw, false) != nullptr;
}

HBITMAP SharedDrawings::Find(const std::vector<LONG_PTR>& key, const std::wstring& text) const {
    for (const Entry& e : m_entries)
        if (e.key == key && e.text == text) return e.bitmap.Get();
    return nullptr;
}

HBITMAP SharedDrawings::Make(HDC target, std::vector<LONG_PTR> key, const std::wstring& text, int width, int height,
                             const std::function<void(HDC)>& draw, bool mayStartAgain) {
    if (!target || width <= 0 || height <= 0) return nullptr;
    key.insert(key.end(), {width, height});
    if (!TargetFormat(target, &key)) return nullptr;
    {
        CSingleLock lock(m_lock);
        if (HBITMAP kept = Find(key, text)) return kept;
    }
    fw::MemoryDC mem(target);
    fw::Bitmap bitmap(::CreateCompatibleBitmap(target, width, height));
    if (!mem || !bitmap) return nullptr;
    {
        fw::SelectScope select(mem.Get(), bitmap.Get());
        draw(mem.Get());
    }
    ::GdiFlush();
    const size_t bytes = static_cast<size_t>(width) * height * 4;
    CSingleLock lock(m_lock);
    // Another thread made the same drawing meanwhile: the same pixels, kept once.
    if (HBITMAP kept = Find(key, text)) return kept;
    if (m_bytes + bytes > kSharedBytesLimit) {
        if (!mayStartAgain) return nullptr;
        m_entries.clear();
        m_bytes = 0;
    }
    m_bytes += bytes;
    m_entries.push_back(Entry{std::move(key), text, std::move(bitmap), bytes});
    return m_entries.back().bitmap.Get();
}

void SharedDrawings::Clear() {
    CSingleLock lock(m_lock);
    m_entries.clear();
    m_bytes = 0;
}

size_t SharedDrawings::Count() const {
    CSingleLock lock(m_lock);
    return m_entries.size();
}

size_t SharedDrawings::CountOfKind(LONG_PTR kind) const {
    CSingleLock lock(m_lock);
    size_t n = 0;
    for (const Entry& e : m_entries) n += !e.key.empty() && e.key.front() == kind ? 1 : 0;
    return n;
}

SharedDrawings& Shared() {
    static SharedDrawings* shared = new SharedDrawings;  // kept to the process's end, as the pictures are
    return *shared;
}

bool DrawingCache::Paint(HDC target, const RECT& rc, const DrawingKey& key, const std::function<void(HDC)>& draw) {
    const int width = rc.right - rc.left;
    const int height = rc.bottom - rc.top;
    if (!target || width <= 0 || height <= 0) return false;
    if (key.processWide) {
        HBITMAP kept = Shared().Get(target, key.ProcessWide(rc), key.text, width, height, draw);
        if (!kept) return false;
        fw::MemoryDC mem(target);
        if (!mem) return false;
        fw::SelectScope select(mem.Get(), kept);
        ::BitBlt(target, 0, 0, width, height, mem.Get(), 0, 0, SRCCOPY);
        return true;
    }
    std::vector<LONG_PTR> shared = key.shared;
    shared.insert(shared.end(), {rc.left, rc.top, rc.right, rc.bottom});
    if (!TargetFormat(target, &shared)) return false;
    if (shared != m_shared || key.text != m_text) {
        Clear();
        m_shared = std::move(shared);
        m_text = key.text;
    }

    fw::MemoryDC mem(target);
    if (!mem) return false;
    Entry* kept = nullptr;
    for (Entry& e : m_entries)
        if (e.look == key.look) kept = &e;
    if (!kept) {
        // Made exactly as the per-paint bitmap of the direct draw is.
        fw::Bitmap bitmap(::CreateCompatibleBitmap(target, width, height));
        if (!bitmap) return false;
        {
            fw::SelectScope select(mem.Get(), bitmap.Get());
            draw(mem.Get());
        }
        m_entries.push_back(Entry{key.look, std::move(bitmap)});
        kept = &m_entries.back();
    }
    fw::SelectScope select(mem.Get(), kept->bitmap.Get());
    ::BitBlt(target, 0, 0, width, height, mem.Get(), 0, 0, SRCCOPY);
    return true;
}

void DrawingCache::Clear() {
    m_entries.clear();
    m_shared.clear();
    m_text.clear();
}

}  // namespace skin
