// PNG pictures from the resources, decoded with GDI+, and the drawing helpers every
// skinned window and control uses.
#pragma once
#include "framework/Gdi.h"
#include "skin/Colors.h"
#include <string>

// Loads PNG resource `id` (type "PNG") into *image. FALSE when the resource is missing
// or cannot be loaded; *image is then untouched. Bytes that are not a PNG still give TRUE
// and an image that draws nothing. Each picture is decoded once per process; every call
// gives the caller an image of its own (a copy), which it owns and deletes.
BOOL LoadPngResource(fw::ImagePtr* image, UINT id);

namespace skin {

// PNG resource `id` decoded straight from its bytes, bypassing the copies LoadPngResource keeps;
// null when the resource is missing or cannot be loaded.
fw::ImagePtr DecodePngResource(UINT id);

// Region copy: the part `src` (left, top, right, bottom in picture pixels) of `image`
// stretched into `dst` on `dc`, alpha blended over what the DC holds.
void DrawImageRegion(HDC dc, Gdiplus::Image* image, const RECT& src, const RECT& dst, bool highQuality);
// Same, on an existing graphics object (source given as x, y, width, height).
void DrawImageRegion(Gdiplus::Graphics& g, Gdiplus::Image* image, int sx, int sy, int sw, int sh, const RECT& dst);
// Same, on an existing graphics object (source left, top, right, bottom).
void DrawImageRegion(Gdiplus::Graphics& g, Gdiplus::Image* image, const RECT& src, const RECT& dst);
// Whole-image stretch over `dst`.
void DrawImageStretched(HDC dc, Gdiplus::Image* image, const RECT& dst, bool highQuality);

}  // namespace skin

// A copy of `window`'s font (or the default GUI font), `sizeDelta` pixels taller and with
// `weight` when sizeDelta is not 0; with 0 the font is copied unchanged.
void CreateWindowFont(HWND window, int sizeDelta, int weight, fw::Font& font);

// Width in pixels of `text` in the font CreateWindowFont would make; -1 without window or DC.
int MeasureTextWidth(HWND window, HDC dc, std::wstring text, int sizeDelta, int weight);
