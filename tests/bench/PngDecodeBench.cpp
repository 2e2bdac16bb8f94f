// For the start-up figure: how long the pictures take to decode that the main pair decodes
// before its first paint (all four states of every picture button), against only those the
// first paint shows (frame, background, check box strip and the normal state of each button).
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <string>
#include <vector>

#include "res/resource.h"
#include "skin/PngResource.h"
#include "tests/bench/BenchDriver.h"

namespace {

const UINT kShown[] = {IDB_MAIN_FRAME, IDB_MAIN_BK, IDB_CHECKBOX_STRIP, IDB_MAIN_CLOSE_NORMAL,
                       IDB_MAIN_MIN_NORMAL, IDB_CREATE_NORMAL, IDB_MORE_TOOLS_NORMAL};
const UINT kOtherStates[] = {IDB_MAIN_CLOSE_HOVER, IDB_MAIN_CLOSE_PRESSED, IDB_MAIN_CLOSE_DISABLED,
                             IDB_MAIN_MIN_HOVER, IDB_MAIN_MIN_PRESSED, IDB_MAIN_MIN_DISABLED,
                             IDB_CREATE_HOVER, IDB_CREATE_PRESSED, IDB_CREATE_DISABLED,
                             IDB_MORE_TOOLS_HOVER, IDB_MORE_TOOLS_PRESSED, IDB_MORE_TOOLS_DISABLED};

// Decodes the pictures and touches every pixel once (GDI+ may decode lazily), as a paint would.
double Decode(bool all) {
    std::vector<UINT> ids(std::begin(kShown), std::end(kShown));
    if (all) ids.insert(ids.end(), std::begin(kOtherStates), std::end(kOtherStates));
    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    HBITMAP bmp = ::CreateCompatibleBitmap(screen, 64, 64);
    HGDIOBJ old = ::SelectObject(mem, bmp);
    const double start = bench::NowMs();
    std::vector<fw::ImagePtr> images(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        if (LoadPngResource(&images[i], ids[i])) skin::DrawImageStretched(mem, images[i].get(), RECT{0, 0, 64, 64}, false);
    }
    const double elapsed = bench::NowMs() - start;
    ::SelectObject(mem, old);
    ::DeleteObject(bmp);
    ::DeleteDC(mem);
    ::ReleaseDC(nullptr, screen);
    return elapsed;
}

// The content dialog's background drawn over w x h the way its erase handler draws it (whole
// picture, edge pixels mirrored, high-quality smoothing), and in cheaper ways, for the cause
// of the repaint time at 144 DPI.
enum class Stretch { AsErased, NoAttributes, NearestNoAttributes, Unscaled };

double DrawBackground(Gdiplus::Image* image, int w, int h, Stretch how) {
    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    HBITMAP bmp = ::CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old = ::SelectObject(mem, bmp);
    const double start = bench::NowMs();
    {
        Gdiplus::Graphics g(mem);
        const INT iw = static_cast<INT>(image->GetWidth()), ih = static_cast<INT>(image->GetHeight());
        Gdiplus::Rect target(0, 0, how == Stretch::Unscaled ? iw : w, how == Stretch::Unscaled ? ih : h);
        if (how == Stretch::AsErased) {
            g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
            Gdiplus::ImageAttributes edges;
            edges.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
            g.DrawImage(image, target, 0, 0, iw, ih, Gdiplus::UnitPixel, &edges);
        } else {
            if (how == Stretch::NearestNoAttributes) g.SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
            g.DrawImage(image, target, 0, 0, iw, ih, Gdiplus::UnitPixel);
        }
    }
    const double elapsed = bench::NowMs() - start;
    ::SelectObject(mem, old);
    ::DeleteObject(bmp);
    ::DeleteDC(mem);
    ::ReleaseDC(nullptr, screen);
    return elapsed;
}

void ReportStretch() {
    fw::ImagePtr bk;
    if (!LoadPngResource(&bk, IDB_MAIN_BK)) return;
    const char* names[] = {"as the erase handler draws it", "without image attributes",
                           "nearest neighbour, no attributes", "unscaled (96 DPI)"};
    std::string line = "background picture drawn over 600x899:";
    for (int how = 0; how < 4; ++how) {
        std::vector<double> t;
        for (int i = 0; i < 9; ++i) t.push_back(DrawBackground(bk.get(), 600, 899, static_cast<Stretch>(how)));
        line += std::string(" ") + names[how] + " " + bench::Ms(bench::Median(t)) + ";";
    }
    bench::Note(line);
}

}  // namespace

int main() {
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    std::vector<double> all, shown;
    for (int i = -2; i < 21; ++i) {  // the first rounds warm up and are not counted
        const double a = (i & 1) ? Decode(true) : 0, s = Decode(false);
        const double b = (i & 1) ? 0 : Decode(true);
        if (i >= 0) {
            all.push_back(a + b);
            shown.push_back(s);
        }
    }
    ReportStretch();
    Gdiplus::GdiplusShutdown(token);
    const double a = bench::Median(all), s = bench::Median(shown);
    bench::PrintRow("(Start-up, for the cause: decoding the 19 pictures the main pair loads before its first paint)",
                    bench::Ms(a), bench::Ms(s) + " (the 7 the first paint shows)", bench::Fixed(s > 0 ? a / s : 0, 2) + "x",
                    "report", "");
    return 0;
}
