// Finished drawings of a drawn control, kept so a repaint is one BitBlt. Scaled GDI+ draws
// resample every pixel in software and cost milliseconds per control; a kept drawing was made
// by the very same draw into a bitmap of the target's format, so copying it gives the same pixels.
#pragma once
#include <windows.h>
#include <functional>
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
    // Every input is known by value: the drawing may be kept for every window of the process,
    // so that a dialog shown again copies what an earlier one drew.
    void KeepForProcess() { processWide = byValue; }
    // The key of the process's store for this drawing over `rc` (the control's client rectangle).
    std::vector<LONG_PTR> ProcessWide(const RECT& rc) const;

    bool byValue = true;      // no input was taken by address
    bool processWide = false;  // kept in the process's store, not the control's
};

// Off: every paint draws anew, as without the cache (tests compare the two).
void SetKeepDrawings(bool keep);
bool KeepDrawings();

// The finished drawings kept for the whole process, by everything their drawing read (with the
// target's format): what does not change between two shows of a dialog is drawn once.
class SharedDrawings {
public:
    // The kept bitmap of `key` and `text` in the format of `target`, width x height, made with
    // `draw` into a new bitmap compatible with `target` when none is kept; null when nothing
    // can be kept for this target (the caller then draws directly).
    HBITMAP Get(HDC target, std::vector<LONG_PTR> key, const std::wstring& text, int width, int height,
                const std::function<void(HDC)>& draw);
    // The same drawing made ahead, from any thread, for a later Get on a target of the same
    // format. Never starts the store again (a bitmap another thread copies from stays); true when
    // the drawing is kept.
    bool Prepare(HDC target, std::vector<LONG_PTR> key, const std::wstring& text, int width, int height,
                 const std::function<void(HDC)>& draw);
    void Clear();
    size_t Count() const;
    // How many kept drawings have `kind` (a SharedKind) first in their key.
    size_t CountOfKind(LONG_PTR kind) const;

private:
    struct Entry {
        std::vector<LONG_PTR> key;
        std::wstring text;
        fw::Bitmap bitmap;
        size_t bytes = 0;
    };
    HBITMAP Make(HDC target, std::vector<LONG_PTR> key, const std::wstring& text, int width, int height,
                 const std::function<void(HDC)>& draw, bool mayStartAgain);
    HBITMAP Find(const std::vector<LONG_PTR>& key, const std::wstring& text) const;

    // Drawing happens outside it: a draw may ask the store for its pieces, and a long one ahead
    // must not hold up the user-interface thread's copies.
    mutable CCriticalSection m_lock;
    std::vector<Entry> m_entries;
    size_t m_bytes = 0;
};
// The process's store. Its bitmaps are copied from on the user-interface thread only; drawings
// are made ahead on other threads through Prepare.
SharedDrawings& Shared();

// Kinds of process-wide drawings, so keys of different kinds never meet.
enum SharedKind : LONG_PTR { kSharedControl = 1, kSharedBackground, kSharedPiece };

class DrawingCache {
public:
    // Copies the kept drawing of `key` to `target` at (0, 0), drawing it first with `draw` into
    // a new bitmap compatible with `target` when none is kept. A change of any shared input (or of
    // the rectangle or the target's format) drops every kept drawing first. False when nothing can
    // be kept for this target: the caller then draws as without the cache.
    bool Paint(HDC target, const RECT& rc, const DrawingKey& key, const std::function<void(HDC)>& draw);
    void Clear();
    size_t Count() const { return m_entries.size(); }

private:
    struct Entry {
        std::vector<LONG_PTR> look;
        fw::Bitmap bitmap;
    };
    std::vector<LONG_PTR> m_shared;
    std::wstring m_text;
    std::vector<Entry> m_entries;
};

}  // namespace skin
