// Finished drawings of a drawn control, kept so a repaint is one BitBlt. Scaled GDI+ draws
// resample every pixel in software and cost milliseconds per control; a kept drawing was made
// by the very same draw into a bitmap of the target's format (under Wine then held as a section
// of the same bytes), so copying it gives the same pixels.
#pragma once
#include <windows.h>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/Gdi.h"
#include "framework/Sync.h"

namespace skin {

// Everything a control's drawing reads. Equal keys (on targets of one format) give equal pixels.
struct DrawingKey {
    std::vector<LONG_PTR> shared;  // size, background, picture set, text, font, colours
    std::wstring text;             // part of the shared inputs
    std::vector<LONG_PTR> look;    // the state's part: one kept drawing per look

    void Share(LONG_PTR v) { shared.push_back(v); }
    void Share(const RECT& rc);
    void ShareScale(float scale);
    void Look(LONG_PTR v) { look.push_back(v); }
    void Look(int x, int y, int width, int height);
    // A picture by its resource id when known (the same for every window of the process), else
    // by its address, which keeps the drawing to this control.
    void SharePicture(const void* picture, UINT resourceId);
    void LookPicture(const void* picture, UINT resourceId);
    // A font by what it is (its LOGFONT), not by its handle.
    void ShareFont(HFONT font);
    // A solid brush by its colour.
    void ShareBrush(HBRUSH brush);
    // Every input is known by value: the drawing may be kept for every window of the process,
    // so that a dialog shown again copies what an earlier one drew.
    void KeepForProcess() { processWide = byValue; }
    // The key of the process's store for this drawing over `rc` (the control's client rectangle).
    std::vector<LONG_PTR> ProcessWide(const RECT& rc) const;

    bool byValue = true;      // no input was taken by address
    bool processWide = false;  // kept in the process's store, not the control's
};

// Under Wine the screen's depth, part of every kept drawing's key, is asked once and kept until
// the display changes: a window hearing WM_DISPLAYCHANGE forgets it. KeptScreenBits: what is
// kept, 0 while it is to be asked again.
void ForgetScreenFormat();
int KeptScreenBits();

// Off: every paint draws anew, as without the cache (tests compare the two).
void SetKeepDrawings(bool keep);
bool KeepDrawings();

// What a kept thing is. Keys of different kinds never meet.
enum class Kept : LONG_PTR {
    kControl = 1,  // a drawn control's look, for every window of the process
    kBackground,   // a content's background picture stretched to its size
    kPiece,
    kOwned,        // a drawing one window keeps for itself until it forgets it
    kFrame,        // a frame's composed pixels
    kPicture,      // a decoded picture, the master every load clones
};

// The key of one kept thing: its kind, whose it is (null: the process's), what its making read.
struct KeptKey {
    Kept kind = Kept::kControl;
    const void* owner = nullptr;
    std::vector<LONG_PTR> values;
    std::wstring text;

    bool operator<(const KeptKey& o) const;
    bool operator==(const KeptKey& o) const;
};

// The one store of everything the process keeps drawn or decoded: finished drawings, composed
// frames, decoded pictures and the drawings a window keeps for itself. One lock and one byte
// budget over all of them; beyond the budget the store starts again, which only a call from the
// user-interface thread may do (its bitmaps are copied from there only). Making happens outside
// the lock: a draw may ask the store for its pieces, and a long one ahead must not hold up the
// user-interface thread's copies.
class KeptDrawings {
public:
    KeptDrawings();
    ~KeptDrawings();
    KeptDrawings(const KeptDrawings&) = delete;
    KeptDrawings& operator=(const KeptDrawings&) = delete;

    // The kept bitmap of `key` in the format of `target`, width x height, made with `draw` into
    // a new bitmap compatible with `target` when none is kept; null when nothing can be kept for
    // this target (the caller then draws directly).
    HBITMAP Get(HDC target, std::vector<LONG_PTR> key, const std::wstring& text, int width, int height,
                const std::function<void(HDC)>& draw);
    // The same drawing made ahead, from any thread, for a later Get on a target of the same
    // format. Never starts the store again; true when the drawing is kept.
    bool Prepare(HDC target, std::vector<LONG_PTR> key, const std::wstring& text, int width, int height,
                 const std::function<void(HDC)>& draw);
    // The same, giving the kept bitmap to draw from on that thread; it stays while held, even
    // should the store start again meanwhile. Null when not kept.
    std::shared_ptr<const fw::Bitmap> Made(HDC target, std::vector<LONG_PTR> key, const std::wstring& text, int width,
                                           int height, const std::function<void(HDC)>& draw);
    // A drawing of `owner`'s own, kept until Forget(owner). `anyFormat`: the target's format is
    // not part of the key (one copy for whatever DC it is copied to).
    HBITMAP Owned(const void* owner, HDC target, std::vector<LONG_PTR> key, const std::wstring& text, int width,
                  int height, const std::function<void(HDC)>& draw, bool anyFormat = false);
    void Forget(const void* owner);
    size_t CountOwned(const void* owner) const;

    // Premultiplied pixels (a frame's), copied out whole into `pixels` of `count`; false when none.
    bool CopyPixels(const KeptKey& key, DWORD* pixels, size_t count) const;
    // `mayStartAgain`: only from the user-interface thread.
    void KeepPixels(KeptKey key, const DWORD* pixels, size_t count, bool mayStartAgain);

    // A clone of the kept picture of `key`, null when none is kept (or it gives no clone).
    Gdiplus::Image* ClonePicture(const KeptKey& key) const;
    // Keeps `decoded` (taken) as the master of `key`; false when it is not kept (then deleted).
    bool KeepPicture(KeptKey key, Gdiplus::Image* decoded);

    bool Has(const KeptKey& key) const;
    // Empties the store (tests; a window's drawings then are made again at its next paint).
    void Clear();
    void ForgetKind(Kept kind);
    // How many bitmaps are kept for the process (of the kinds control, background and piece).
    size_t Count() const;
    size_t CountOfKind(Kept kind) const;
    size_t CountOfKind(LONG_PTR kind) const { return CountOfKind(static_cast<Kept>(kind)); }
    size_t Bytes() const;
    static constexpr size_t kBudgetBytes = 48u * 1024u * 1024u;

private:
    struct Entry;
    std::shared_ptr<const fw::Bitmap> Make(HDC target, KeptKey key, int width, int height,
                                           const std::function<void(HDC)>& draw, bool mayStartAgain, bool anyFormat);
    std::shared_ptr<const fw::Bitmap> FindBitmap(const KeptKey& key) const;
    // Needs the lock; false when `bytes` do not fit and the store may not start again.
    bool MakeRoom(size_t bytes, bool mayStartAgain);
    void Insert(KeptKey key, Entry entry);

    mutable CCriticalSection m_lock;
    std::map<KeptKey, Entry> m_entries;
    size_t m_bytes = 0;
};
using SharedDrawings = KeptDrawings;
// The process's store, kept to the process's end (its pictures must never be deleted after
// GDI+ has shut down).
KeptDrawings& Store();
inline KeptDrawings& Shared() { return Store(); }

// Kinds of process-wide drawings, as the values of their keys' kind.
enum SharedKind : LONG_PTR {
    kSharedControl = static_cast<LONG_PTR>(Kept::kControl),
    kSharedBackground = static_cast<LONG_PTR>(Kept::kBackground),
    kSharedPiece = static_cast<LONG_PTR>(Kept::kPiece),
};

// The drawings one control keeps of its looks, in the store under the control's name. A change
// of any shared input (or of the rectangle or the target's format) drops every one first.
class DrawingCache {
public:
    DrawingCache() = default;
    ~DrawingCache() { Clear(); }
    DrawingCache(const DrawingCache&) = delete;
    DrawingCache& operator=(const DrawingCache&) = delete;

    // Copies the kept drawing of `key` to `target` at (0, 0), drawing it first with `draw` into
    // a new bitmap compatible with `target` when none is kept. False when nothing can be kept
    // for this target: the caller then draws as without the cache.
    bool Paint(HDC target, const RECT& rc, const DrawingKey& key, const std::function<void(HDC)>& draw);
    void Clear();
    size_t Count() const { return Store().CountOwned(this); }

private:
    std::vector<LONG_PTR> m_shared;
    std::wstring m_text;
};

}  // namespace skin
