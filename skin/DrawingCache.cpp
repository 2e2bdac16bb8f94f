#include "skin/DrawingCache.h"

#include <cstring>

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

void DrawingKey::ShareScale(float scale) {
    LONG_PTR bits = 0;
    static_assert(sizeof(scale) <= sizeof(bits), "a float fits a key value");
    std::memcpy(&bits, &scale, sizeof(scale));
    shared.push_back(bits);
}

void DrawingKey::Look(int x, int y, int width, int height) {
    for (int v : {x, y, width, height}) look.push_back(v);
}

void SetKeepDrawings(bool keep) { g_keepDrawings = keep; }
bool KeepDrawings() { return g_keepDrawings; }

bool DrawingCache::Paint(HDC target, const RECT& rc, const DrawingKey& key, const std::function<void(HDC)>& draw) {
    const int width = rc.right - rc.left;
    const int height = rc.bottom - rc.top;
    if (!target || width <= 0 || height <= 0) return false;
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
