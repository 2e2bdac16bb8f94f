// Finished drawings of a drawn control, kept so a repaint is one BitBlt. Scaled GDI+ draws
// resample every pixel in software and cost milliseconds per control; a kept drawing was made
// by the very same draw into a bitmap of the target's format, so copying it gives the same pixels.
#pragma once
#include <windows.h>
#include <functional>
#include <string>
#include <vector>

#include "framework/Gdi.h"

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
};

// Off: every paint draws anew, as without the cache (tests compare the two).
void SetKeepDrawings(bool keep);
bool KeepDrawings();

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
