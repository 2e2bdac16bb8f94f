/*
 * Keeps finished drawings as bitmaps so that a repaint becomes a single copy. DrawingCache::Paint
 * turns a DrawingKey into a key shared by the process or one owned by the cache, and both end in
 * KeptDrawings::Make, which looks the key up, draws on a miss and stores the result. The same
 * store also holds pixel buffers and decoded pictures, all counted against one byte budget under
 * one lock. Drawing runs outside that lock, so each insertion looks the key up again first.
 */
#include "skin/DrawingCache.h"

#include <cstring>
#include <atomic>
#include <cwchar>
#include <memory>

#include "skin/WineRestack.h"

namespace skin {

namespace {

bool g_keepDrawings = true;

// The screen's bits per pixel, 0 while not asked. Under Wine every such question looks at the
// display settings (round trips to the server, up to a millisecond on a loaded machine); the
// depth changes only with the display mode, which every top-level window hears of.
std::atomic<int> g_screenBits{0};

// Threads that find 0 together each ask the screen and store the answer, so no lock is needed.
int ScreenBits(HDC screen) {
    int bits = g_screenBits.load();
    if (bits) return bits;
    bits = ::GetDeviceCaps(screen, BITSPIXEL) * ::GetDeviceCaps(screen, PLANES);
    g_screenBits.store(bits);
    return bits;
}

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
        // GetObject fills a whole DIBSECTION for a section but only the leading BITMAP for a
        // device bitmap. The returned size tells them apart, and dsBm is valid in both cases.
        const int got = bitmap ? ::GetObjectW(bitmap, sizeof(ds), &ds) : 0;
        if (got == static_cast<int>(sizeof(ds))) {
            section = true;
            if (ds.dsBmih.biCompression == BI_BITFIELDS) std::memcpy(masks, ds.dsBitfields, sizeof(masks));
        } else if (got < static_cast<int>(sizeof(BITMAP))) {
            return false;
        }
        bits = ds.dsBm.bmBitsPixel * ds.dsBm.bmPlanes;
    } else if (WineFenceOn() && ::GetDeviceCaps(target, TECHNOLOGY) == DT_RASDISPLAY) {
        bits = ScreenBits(target);
    } else {
        bits = ::GetDeviceCaps(target, BITSPIXEL) * ::GetDeviceCaps(target, PLANES);
    }
    if (bits < 24) return false;
    // Appends five values, and only on success: a 32-bit device bitmap gives 32, 0, 0, 0, 0. Being
    // part of the key, they keep drawings for different formats apart.
    format->push_back(bits);
    format->push_back(section ? 1 : 0);
    for (DWORD m : masks) format->push_back(static_cast<LONG_PTR>(m));
    return true;
}

// A copy of the 32-bit device bitmap selected into `drawn` as a section of the same format,
// null when it is not one: under Wine selecting a device bitmap for each copy asks for the
// screen's depth every time, selecting a section does not. Made by the copy every paint made
// from the device bitmap, so it holds the same bytes.
fw::Bitmap SectionCopy(HDC drawn, HBITMAP bitmap, int width, int height) {
    if (!WineFenceOn()) return fw::Bitmap();
    DIBSECTION ds{};
    const int got = ::GetObjectW(bitmap, sizeof(ds), &ds);
    // A full DIBSECTION means the bitmap is a section already, and less than a BITMAP means the
    // query failed. Either way the empty result tells Make to keep the bitmap it has.
    if (got == static_cast<int>(sizeof(ds)) || got < static_cast<int>(sizeof(BITMAP))) return fw::Bitmap();
    if (ds.dsBm.bmBitsPixel != 32 || ds.dsBm.bmPlanes != 1) return fw::Bitmap();
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A negative height makes the section top-down, its first row in memory being the top one.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    fw::Bitmap section(::CreateDIBSection(drawn, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    fw::MemoryDC mem(drawn);
    if (!section || !mem) return fw::Bitmap();
    fw::SelectScope select(mem.Get(), section.Get());
    if (!::BitBlt(mem.Get(), 0, 0, width, height, drawn, 0, 0, SRCCOPY)) return fw::Bitmap();
    ::GdiFlush();
    return section;
}

}  // namespace

// Must follow a change of display mode, or TargetFormat goes on keying screen targets with the old
// depth. The next ScreenBits call asks again.
void ForgetScreenFormat() { g_screenBits.store(0); }
int KeptScreenBits() { return g_screenBits.load(); }

void DrawingKey::Share(const RECT& rc) {
    for (LONG v : {rc.left, rc.top, rc.right, rc.bottom}) shared.push_back(v);
}

// Flattens the key into one list whose first value KeyOf later takes off as the kind. Shared {7},
// look {1} and a rectangle 0, 0, 80, 20 give the kind, then 7, 0, 0, 80, 20, 1, 1, where the first
// of the last two is the look's length.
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
    // The float's bits are copied, not converted: a cast to an integer would make 1.25 and 1.5 the
    // same key value.
    std::memcpy(&bits, &scale, sizeof(scale));
    shared.push_back(bits);
}

void DrawingKey::Look(int x, int y, int width, int height) {
    for (int v : {x, y, width, height}) look.push_back(v);
}

// A resource id names the same picture for every control, while a pointer names just this object
// and its address may be reused later. Clearing byValue records that the key depends on such an
// address. A null picture counts as 0 and leaves byValue alone.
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

// Keys the font by its description, so two handles to equal fonts find the same drawing. When the
// font can't be read, the handle itself is the key.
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
    // The size is rounded up to whole words: 92 bytes need twelve 8-byte words. The zeroed array
    // makes the four spare bytes equal in each key.
    LONG_PTR words[(sizeof(lf) + sizeof(LONG_PTR) - 1) / sizeof(LONG_PTR)] = {};
    std::memcpy(words, &lf, sizeof(lf));
    shared.insert(shared.end(), std::begin(words), std::end(words));
}

// Keyed by colour, so a solid brush made anew in the same colour still matches the kept drawing.
void DrawingKey::ShareBrush(HBRUSH brush) {
    LOGBRUSH lb{};
    if (brush && ::GetObjectW(brush, sizeof(lb), &lb) == sizeof(lb)) return Share(static_cast<LONG_PTR>(lb.lbColor));
    Share(reinterpret_cast<LONG_PTR>(brush));
    if (brush) byValue = false;
}

void SetKeepDrawings(bool keep) { g_keepDrawings = keep; }
bool KeepDrawings() { return g_keepDrawings; }

bool KeptKey::operator<(const KeptKey& o) const {
    if (kind != o.kind) return kind < o.kind;
    // std::less gives a total order even for pointers to unrelated objects, which the plain
    // operator does not promise.
    if (owner != o.owner) return std::less<const void*>()(owner, o.owner);
    if (values != o.values) return values < o.values;
    return text < o.text;
}

bool KeptKey::operator==(const KeptKey& o) const {
    return kind == o.kind && owner == o.owner && values == o.values && text == o.text;
}

// An entry holds one of a bitmap, a pixel buffer or a picture. The byte count is what Insert adds
// to the total and what removal must take off again. The bitmap is shared so that a caller of Made
// can still use it after the entry has gone.
struct KeptDrawings::Entry {
    std::shared_ptr<fw::Bitmap> bitmap;
    std::vector<DWORD> pixels;
    std::unique_ptr<Gdiplus::Image> picture;
    size_t bytes = 0;
};

KeptDrawings::KeptDrawings() = default;
KeptDrawings::~KeptDrawings() = default;

namespace {

bool IsProcessDrawing(Kept kind) {
    return kind == Kept::kControl || kind == Kept::kBackground || kind == Kept::kPiece;
}

// An empty key leaves the kind at its default.
KeptKey KeyOf(std::vector<LONG_PTR> key, const std::wstring& text) {
    KeptKey k;
    if (!key.empty()) {
        k.kind = static_cast<Kept>(key.front());
        key.erase(key.begin());
    }
    k.values = std::move(key);
    k.text = text;
    return k;
}

}  // namespace

// The store owns the returned handle, so the caller must not delete it, and it lasts only while
// its entry does. Null means that nothing was kept.
HBITMAP KeptDrawings::Get(HDC target, std::vector<LONG_PTR> key, const std::wstring& text, int width, int height,
                          const std::function<void(HDC)>& draw) {
    auto kept = Make(target, KeyOf(std::move(key), text), width, height, draw, true, false);
    return kept ? kept->Get() : nullptr;
}

// Makes the drawing ahead of its first paint. With mayStartAgain false a full store refuses the
// new drawing instead of dropping the others.
bool KeptDrawings::Prepare(HDC target, std::vector<LONG_PTR> key, const std::wstring& text, int width, int height,
                           const std::function<void(HDC)>& draw) {
    return Make(target, KeyOf(std::move(key), text), width, height, draw, false, false) != nullptr;
}

std::shared_ptr<const fw::Bitmap> KeptDrawings::Made(HDC target, std::vector<LONG_PTR> key, const std::wstring& text,
                                                     int width, int height, const std::function<void(HDC)>& draw) {
    return Make(target, KeyOf(std::move(key), text), width, height, draw, false, false);
}

HBITMAP KeptDrawings::Owned(const void* owner, HDC target, std::vector<LONG_PTR> key, const std::wstring& text,
                            int width, int height, const std::function<void(HDC)>& draw, bool anyFormat) {
    // The values go in whole, not through KeyOf, since the kind is fixed here. The owner keeps
    // equal looks of two controls apart and lets Forget find them.
    KeptKey k{Kept::kOwned, owner, std::move(key), text};
    auto kept = Make(target, std::move(k), width, height, draw, true, anyFormat);
    return kept ? kept->Get() : nullptr;
}

// Takes no lock: the caller must hold m_lock.
std::shared_ptr<const fw::Bitmap> KeptDrawings::FindBitmap(const KeptKey& key) const {
    auto it = m_entries.find(key);
    return it == m_entries.end() ? nullptr : it->second.bitmap;
}

// Call with m_lock held. With a budget of 100 and 90 in use, a request for 20 empties the store if
// mayStartAgain is set and is refused otherwise; a request for 150 is refused either way and
// leaves the store as it was.
bool KeptDrawings::MakeRoom(size_t bytes, bool mayStartAgain) {
    if (m_bytes + bytes <= kBudgetBytes) return true;
    // A process shows few windows at one scale, so this is reached only by something unforeseen,
    // which should not hold memory without end.
    if (!mayStartAgain || bytes > kBudgetBytes) return false;
    m_entries.clear();
    m_bytes = 0;
    return true;
}

void KeptDrawings::Insert(KeptKey key, Entry entry) {
    // The bytes are added even if emplace finds the key taken, so callers must look the key up
    // under the same lock before they come here.
    m_bytes += entry.bytes;
    m_entries.emplace(std::move(key), std::move(entry));
}

std::shared_ptr<const fw::Bitmap> KeptDrawings::Make(HDC target, KeptKey key, int width, int height,
                                                     const std::function<void(HDC)>& draw, bool mayStartAgain,
                                                     bool anyFormat) {
    if (!target || width <= 0 || height <= 0) return nullptr;
    // Size and format join the key, so one drawing at two sizes makes two entries.
    key.values.insert(key.values.end(), {width, height});
    if (!anyFormat && !TargetFormat(target, &key.values)) return nullptr;
    {
        // The lock covers just the lookup. A draw callback may send messages to another window, as
        // DrawTextLook::Draw does, and must not hold up other users of the store meanwhile.
        CSingleLock lock(m_lock);
        if (auto kept = FindBitmap(key)) return kept;
    }
    fw::MemoryDC mem(target);
    // Must be made from the target: a fresh memory DC holds a monochrome bitmap, and one
    // compatible with that would lose the colours.
    fw::Bitmap bitmap(::CreateCompatibleBitmap(target, width, height));
    if (!mem || !bitmap) return nullptr;
    fw::Bitmap section;
    {
        // The scope ends before the bitmap is handed out, because GDI lets a bitmap be selected
        // into only one DC at a time.
        fw::SelectScope select(mem.Get(), bitmap.Get());
        draw(mem.Get());
        ::GdiFlush();
        // Has to run while the bitmap is still selected, since it copies from this DC.
        section = SectionCopy(mem.Get(), bitmap.Get(), width, height);
    }
    ::GdiFlush();
    if (section) bitmap = std::move(section);
    // Four bytes a pixel: 200 x 50 counts as 40000. The cast comes first so that the product is
    // not worked out in int.
    const size_t bytes = static_cast<size_t>(width) * height * 4;
    CSingleLock lock(m_lock);
    // Another thread made the same drawing meanwhile: the same pixels, kept once.
    if (auto kept = FindBitmap(key)) return kept;
    // Without room the finished bitmap is discarded, and the caller gets null although the drawing
    // succeeded.
    if (!MakeRoom(bytes, mayStartAgain)) return nullptr;
    Entry entry;
    entry.bitmap = std::make_shared<fw::Bitmap>(std::move(bitmap));
    entry.bytes = bytes;
    // Taken before the entry is moved into the store, which leaves nothing to read from it here.
    std::shared_ptr<const fw::Bitmap> made = entry.bitmap;
    Insert(std::move(key), std::move(entry));
    return made;
}

void KeptDrawings::Forget(const void* owner) {
    CSingleLock lock(m_lock);
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->first.kind == Kept::kOwned && it->first.owner == owner) {
            m_bytes -= it->second.bytes;
            // Erasing invalidates the iterator, so the loop goes on from the one erase returns.
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}

size_t KeptDrawings::CountOwned(const void* owner) const {
    CSingleLock lock(m_lock);
    size_t n = 0;
    for (const auto& e : m_entries) n += e.first.kind == Kept::kOwned && e.first.owner == owner ? 1 : 0;
    return n;
}

bool KeptDrawings::CopyPixels(const KeptKey& key, DWORD* pixels, size_t count) const {
    CSingleLock lock(m_lock);
    auto it = m_entries.find(key);
    // A buffer of another length counts as a miss and leaves the caller's pixels untouched.
    if (it == m_entries.end() || it->second.pixels.size() != count) return false;
    std::memcpy(pixels, it->second.pixels.data(), count * sizeof(DWORD));
    return true;
}

void KeptDrawings::KeepPixels(KeptKey key, const DWORD* pixels, size_t count, bool mayStartAgain) {
    std::vector<DWORD> copy(pixels, pixels + count);  // copied outside the lock
    CSingleLock lock(m_lock);
    if (m_entries.count(key)) return;  // made meanwhile elsewhere: the same pixels
    const size_t bytes = count * sizeof(DWORD);
    // Without room the pixels are dropped silently; the next CopyPixels simply misses.
    if (!MakeRoom(bytes, mayStartAgain)) return;
    Entry entry;
    entry.pixels = std::move(copy);
    entry.bytes = bytes;
    Insert(std::move(key), std::move(entry));
}

// The caller owns the clone and must delete it, while the kept picture stays in the store.
Gdiplus::Image* KeptDrawings::ClonePicture(const KeptKey& key) const {
    CSingleLock lock(m_lock);
    auto it = m_entries.find(key);
    if (it == m_entries.end() || !it->second.picture) return nullptr;
    return it->second.picture->Clone();
}

bool KeptDrawings::KeepPicture(KeptKey key, Gdiplus::Image* decoded) {
    // Takes ownership at once, so the picture is deleted on each path that doesn't keep it, even
    // when true is returned because the key was already there. The caller must not use it
    // afterwards; ClonePicture gives a copy.
    std::unique_ptr<Gdiplus::Image> owned(decoded);
    if (!owned) return false;
    // What a decoded picture holds: its pixels at four bytes each.
    const size_t bytes = static_cast<size_t>(owned->GetWidth()) * owned->GetHeight() * 4;
    CSingleLock lock(m_lock);
    if (m_entries.count(key)) return true;
    // Pictures are loaded from any thread: they never start the store again.
    if (!MakeRoom(bytes, false)) return false;
    Entry entry;
    entry.picture = std::move(owned);
    entry.bytes = bytes;
    Insert(std::move(key), std::move(entry));
    return true;
}

bool KeptDrawings::Has(const KeptKey& key) const {
    CSingleLock lock(m_lock);
    return m_entries.count(key) != 0;
}

void KeptDrawings::Clear() {
    CSingleLock lock(m_lock);
    m_entries.clear();
    m_bytes = 0;
}

void KeptDrawings::ForgetKind(Kept kind) {
    CSingleLock lock(m_lock);
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->first.kind == kind) {
            m_bytes -= it->second.bytes;
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}

// Counts control, background and piece drawings; owned drawings are left to CountOwned.
size_t KeptDrawings::Count() const {
    CSingleLock lock(m_lock);
    size_t n = 0;
    for (const auto& e : m_entries) n += IsProcessDrawing(e.first.kind) ? 1 : 0;
    return n;
}

size_t KeptDrawings::CountOfKind(Kept kind) const {
    CSingleLock lock(m_lock);
    size_t n = 0;
    for (const auto& e : m_entries) n += e.first.kind == kind ? 1 : 0;
    return n;
}

size_t KeptDrawings::Bytes() const {
    CSingleLock lock(m_lock);
    return m_bytes;
}

KeptDrawings& Store() {
    // Never destroyed, so destructors that run at exit can still call Forget.
    static KeptDrawings* store = new KeptDrawings;  // kept to the process's end, see the header
    return *store;
}

// False means nothing was copied to the target and the caller has to draw for itself.
bool DrawingCache::Paint(HDC target, const RECT& rc, const DrawingKey& key, const std::function<void(HDC)>& draw) {
    const int width = rc.right - rc.left;
    const int height = rc.bottom - rc.top;
    if (!target || width <= 0 || height <= 0) return false;
    HBITMAP kept = nullptr;
    if (key.processWide) {
        kept = Store().Get(target, key.ProcessWide(rc), key.text, width, height, draw);
    } else {
        std::vector<LONG_PTR> shared = key.shared;
        shared.insert(shared.end(), {rc.left, rc.top, rc.right, rc.bottom});
        // The format belongs to the shared inputs, so a change of colour depth drops the old looks
        // as a change of text does.
        if (!TargetFormat(target, &shared)) return false;
        if (shared != m_shared || key.text != m_text) {
            // Clear also empties m_shared and m_text, so it must come before they are set. After a
            // new text the old looks are gone; after a mere hover change both looks stay and the
            // next switch back is a plain copy.
            Clear();
            m_shared = std::move(shared);
            m_text = key.text;
        }
        // One kept drawing per look while the shared inputs stay.
        kept = Store().Owned(this, target, key.look, L"", width, height, draw);
    }
    if (!kept) return false;
    fw::MemoryDC mem(target);
    if (!mem) return false;
    fw::SelectScope select(mem.Get(), kept);
    ::BitBlt(target, 0, 0, width, height, mem.Get(), 0, 0, SRCCOPY);
    return true;
}

void DrawingCache::Clear() {
    // The cache's own address is the owner under which Paint stored its looks; process-wide
    // drawings stay for other controls.
    Store().Forget(this);
    m_shared.clear();
    m_text.clear();
}

}  // namespace skin
