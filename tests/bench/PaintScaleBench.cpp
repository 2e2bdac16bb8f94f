// For the cause of the repaint figures: one draw of the main window's create button at each
// scale, in-process into a memory DC, the way the button draws today (its own DC and bitmap,
// a white fill, its piece of the dialog's background stretched, its picture stretched, one
// BitBlt), taken apart, and set against cheaper ways of getting the same pixels:
//   - the sources converted once to 32-bit premultiplied ARGB (GDI+'s working format);
//   - the background piece from a picture of its own instead of a region of the big one;
//   - nearest-neighbour interpolation (not the same pixels; for scale only);
//   - a finished drawing kept per state and size, copied with one BitBlt.
// Each way is checked for the same pixels as today's draw. Prints rows of the benchmark
// table on standard output and the split on standard error.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "res/resource.h"
#include "skin/PngResource.h"
#include "tests/bench/BenchDriver.h"
#include "tests/support/Dib.h"

namespace {

constexpr RECT kCreateBkSrc = {77, 299, 323, 346};  // the create button's piece of picture 139
constexpr int kRounds = 21;

// A 32-bit top-down DIB in a memory DC, to read pixels back.
class Canvas {
public:
    Canvas(int w, int h) : m_w(w), m_h(h) {
        m_dc = ::CreateCompatibleDC(nullptr);
        void* bits = nullptr;
        m_bmp = testsupport::CreateTopDownDib(m_dc, w, h, &bits);
        m_bits = static_cast<decltype(m_bits)>(bits);
        m_old = ::SelectObject(m_dc, m_bmp);
    }
    ~Canvas() {
        ::SelectObject(m_dc, m_old);
        ::DeleteObject(m_bmp);
        ::DeleteDC(m_dc);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    HDC dc() const { return m_dc; }
    bool SameAs(const Canvas& o) const {
        ::GdiFlush();
        return m_w == o.m_w && m_h == o.m_h && std::memcmp(m_bits, o.m_bits, static_cast<size_t>(m_w) * m_h * 4) == 0;
    }

private:
    int m_w, m_h;
    HDC m_dc = nullptr;
    HBITMAP m_bmp = nullptr;
    HGDIOBJ m_old = nullptr;
    uint32_t* m_bits = nullptr;
};

// The sources of one draw.
struct Sources {
    Gdiplus::Image* bk;       // the dialog's background (or a picture of the button's piece)
    RECT bkSrc;               // region of bk under the button
    Gdiplus::Image* picture;  // the state picture
    Gdiplus::InterpolationMode interpolation;
};

// Which parts of the draw run.
enum Parts { kSetupOnly = 0, kBackground = 1, kPicture = 2, kAll = 3 };

// One draw as the create button makes it today, into `target` at (0, 0), w x h.
void DrawButton(HDC target, int w, int h, const Sources& src, int parts) {
    HDC mem = ::CreateCompatibleDC(target);
    HBITMAP bmp = ::CreateCompatibleBitmap(target, w, h);
    HGDIOBJ old = ::SelectObject(mem, bmp);
    const RECT client = {0, 0, w, h};
    HBRUSH white = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    ::FillRect(mem, &client, white);
    ::SetBkMode(mem, TRANSPARENT);
    {
        Gdiplus::Graphics g(mem);
        g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
        if (src.interpolation != Gdiplus::InterpolationModeDefault) g.SetInterpolationMode(src.interpolation);
        if (parts & kBackground) {
            skin::DrawImageRegion(g, src.bk, src.bkSrc.left, src.bkSrc.top, src.bkSrc.right - src.bkSrc.left,
                                  src.bkSrc.bottom - src.bkSrc.top, client);
        }
        if (parts & kPicture) {
            skin::DrawImageRegion(g, src.picture, 0, 0, static_cast<int>(src.picture->GetWidth()),
                                  static_cast<int>(src.picture->GetHeight()), client);
        }
    }
    ::BitBlt(target, 0, 0, w, h, mem, 0, 0, SRCCOPY);
    ::SelectObject(mem, old);
    ::DeleteObject(bmp);
    ::DeleteDC(mem);
}

double MedianMs(const std::function<void()>& work) {
    work();  // warm
    std::vector<double> t;
    for (int i = 0; i < kRounds; ++i) {
        const double start = bench::NowMs();
        work();
        t.push_back(bench::NowMs() - start);
    }
    return bench::Median(t);
}

// `image` (or its region) as a new 32bpp premultiplied bitmap of the same pixels.
std::unique_ptr<Gdiplus::Bitmap> ToPargb(Gdiplus::Image* image, const RECT& region) {
    const int w = region.right - region.left, h = region.bottom - region.top;
    auto copy = std::make_unique<Gdiplus::Bitmap>(w, h, PixelFormat32bppPARGB);
    Gdiplus::Graphics g(copy.get());
    g.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
    g.SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
    g.DrawImage(image, Gdiplus::Rect(0, 0, w, h), region.left, region.top, w, h, Gdiplus::UnitPixel);
    return copy;
}

std::string FormatName(Gdiplus::PixelFormat f) {
    switch (f) {
    case PixelFormat24bppRGB: return "24bppRGB";
    case PixelFormat32bppRGB: return "32bppRGB";
    case PixelFormat32bppARGB: return "32bppARGB";
    case PixelFormat32bppPARGB: return "32bppPARGB";
    default: return "format " + std::to_string(static_cast<unsigned>(f));
    }
}

// A finished drawing kept per state and size: made once with today's draw, then copied.
class KeptDrawing {
public:
    KeptDrawing(HDC target, int w, int h, const Sources& src) : m_w(w), m_h(h) {
        m_dc = ::CreateCompatibleDC(target);
        m_bmp = ::CreateCompatibleBitmap(target, w, h);
        m_old = ::SelectObject(m_dc, m_bmp);
        DrawButton(m_dc, w, h, src, kAll);
    }
    ~KeptDrawing() {
        ::SelectObject(m_dc, m_old);
        ::DeleteObject(m_bmp);
        ::DeleteDC(m_dc);
    }
    KeptDrawing(const KeptDrawing&) = delete;
    KeptDrawing& operator=(const KeptDrawing&) = delete;
    void CopyTo(HDC target) const { ::BitBlt(target, 0, 0, m_w, m_h, m_dc, 0, 0, SRCCOPY); }

private:
    int m_w, m_h;
    HDC m_dc = nullptr;
    HBITMAP m_bmp = nullptr;
    HGDIOBJ m_old = nullptr;
};

void RunScale(int dpi, Gdiplus::Image* bk, Gdiplus::Image* picture) {
    const float scale = dpi > 100 ? static_cast<float>(dpi) / 96.0f : 1.0f;
    const int w = static_cast<int>(scale * 246.0f), h = static_cast<int>(scale * 47.0f);
    HDC screen = ::GetDC(nullptr);
    // Today's target: a DC of the screen's format, as the paint and erase DCs are.
    HDC target = ::CreateCompatibleDC(screen);
    HBITMAP targetBmp = ::CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ oldTarget = ::SelectObject(target, targetBmp);

    const Sources today{bk, kCreateBkSrc, picture, Gdiplus::InterpolationModeDefault};
    auto bkPargb = ToPargb(bk, RECT{0, 0, static_cast<LONG>(bk->GetWidth()), static_cast<LONG>(bk->GetHeight())});
    auto picPargb = ToPargb(picture, RECT{0, 0, static_cast<LONG>(picture->GetWidth()), static_cast<LONG>(picture->GetHeight())});
    auto piece = ToPargb(bk, kCreateBkSrc);
    const RECT pieceSrc = {0, 0, kCreateBkSrc.right - kCreateBkSrc.left, kCreateBkSrc.bottom - kCreateBkSrc.top};
    const Sources pargb{bkPargb.get(), kCreateBkSrc, picPargb.get(), Gdiplus::InterpolationModeDefault};
    const Sources ownPiece{piece.get(), pieceSrc, picture, Gdiplus::InterpolationModeDefault};
    const Sources nearest{bk, kCreateBkSrc, picture, Gdiplus::InterpolationModeNearestNeighbor};
    KeptDrawing kept(target, w, h, today);

    const double full = MedianMs([&] { DrawButton(target, w, h, today, kAll); });
    const double setup = MedianMs([&] { DrawButton(target, w, h, today, kSetupOnly); });
    const double bkOnly = MedianMs([&] { DrawButton(target, w, h, today, kBackground); }) - setup;
    const double picOnly = MedianMs([&] { DrawButton(target, w, h, today, kPicture); }) - setup;
    const double pargbFull = MedianMs([&] { DrawButton(target, w, h, pargb, kAll); });
    const double pieceFull = MedianMs([&] { DrawButton(target, w, h, ownPiece, kAll); });
    const double nearestFull = MedianMs([&] { DrawButton(target, w, h, nearest, kAll); });
    const double keptCopy = MedianMs([&] { kept.CopyTo(target); });

    // Same pixels as today's draw?
    auto same = [&](const std::function<void(HDC)>& draw) {
        Canvas a(w, h), b(w, h);
        DrawButton(a.dc(), w, h, today, kAll);
        draw(b.dc());
        return a.SameAs(b) ? std::string("same pixels") : std::string("other pixels");
    };
    const std::string pargbSame = same([&](HDC dc) { DrawButton(dc, w, h, pargb, kAll); });
    const std::string pieceSame = same([&](HDC dc) { DrawButton(dc, w, h, ownPiece, kAll); });
    const std::string nearestSame = same([&](HDC dc) { DrawButton(dc, w, h, nearest, kAll); });
    const std::string keptSame = same([&](HDC dc) { KeptDrawing k(dc, w, h, today); k.CopyTo(dc); });

    ::SelectObject(target, oldTarget);
    ::DeleteObject(targetBmp);
    ::DeleteDC(target);
    ::ReleaseDC(nullptr, screen);

    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    bench::Note("create button at " + std::to_string(dpi) + " DPI (" + size + "), one draw " + bench::Ms(full) +
                ": DC, bitmap, fill, graphics and BitBlt " + bench::Ms(setup) + ", background piece " + bench::Ms(bkOnly) +
                ", picture " + bench::Ms(picOnly) + "; sources in 32bppPARGB " + bench::Ms(pargbFull) + " (" + pargbSame +
                "); background piece as a picture of its own " + bench::Ms(pieceFull) + " (" + pieceSame +
                "); nearest neighbour " + bench::Ms(nearestFull) + " (" + nearestSame + "); kept drawing copied " +
                bench::Ms(keptCopy) + " (" + keptSame + ")");
    bench::PrintRow("(Repaint, for the cause: one draw of the create button at " + std::to_string(dpi) + " DPI, " + size +
                        ", in-process, median of " + std::to_string(kRounds) + "; a repaint draws it twice)",
                    bench::Ms(full) + " (background piece " + bench::Ms(bkOnly) + ", picture " + bench::Ms(picOnly) +
                        ", the rest " + bench::Ms(setup) + ")",
                    bench::Ms(keptCopy) + " (the finished drawing kept and copied, " + keptSame + ")",
                    bench::Fixed(keptCopy > 0 ? full / keptCopy : 0, 0) + "x", "report", "");
}

// For the start-up figure, in a fresh process as at the tool's start: GDI+ started, the first
// picture loaded (which also loads the image codec), then the main pair's other pictures in
// the order of a lazy start: what the first paint shows, then the other button states.
void ReportFirstLoads(double startupMs) {
    // The codec's library on its own first, to tell its loading from the codec's set-up.
    const double l0 = bench::NowMs();
    HMODULE codecs = ::LoadLibraryW(L"windowscodecs.dll");
    const double libraryMs = bench::NowMs() - l0;
    const double t0 = bench::NowMs();
    fw::ImagePtr frame;
    LoadPngResource(&frame, IDB_MAIN_FRAME);
    const double first = bench::NowMs() - t0;
    const UINT firstPaint[] = {IDB_MAIN_BK, IDB_CHECKBOX_STRIP, IDB_MAIN_CLOSE_NORMAL, IDB_MAIN_MIN_NORMAL,
                               IDB_CREATE_NORMAL, IDB_MORE_TOOLS_NORMAL};
    const UINT later[] = {IDB_MAIN_CLOSE_HOVER, IDB_MAIN_CLOSE_PRESSED, IDB_MAIN_CLOSE_DISABLED,
                          IDB_MAIN_MIN_HOVER, IDB_MAIN_MIN_PRESSED, IDB_MAIN_MIN_DISABLED,
                          IDB_CREATE_HOVER, IDB_CREATE_PRESSED, IDB_CREATE_DISABLED,
                          IDB_MORE_TOOLS_HOVER, IDB_MORE_TOOLS_PRESSED, IDB_MORE_TOOLS_DISABLED};
    std::vector<fw::ImagePtr> kept;
    auto loadAll = [&](const UINT* ids, size_t n) {
        const double start = bench::NowMs();
        for (size_t i = 0; i < n; ++i) {
            kept.emplace_back();
            LoadPngResource(&kept.back(), ids[i]);
        }
        return bench::NowMs() - start;
    };
    const double shown = loadAll(firstPaint, sizeof(firstPaint) / sizeof(firstPaint[0]));
    const double others = loadAll(later, sizeof(later) / sizeof(later[0]));
    if (codecs) ::FreeLibrary(codecs);
    bench::Note("first loads in a fresh process: GdiplusStartup " + bench::Ms(startupMs) + ", LoadLibrary of the codecs " +
                bench::Ms(libraryMs) + ", frame picture (the first decode) " + bench::Ms(first) + ", background and the 5 pictures the first paint shows " + bench::Ms(shown) +
                ", the 12 other button states " + bench::Ms(others));
    bench::PrintRow("(Start-up, for the cause: the main pair's first picture loads in a fresh process)",
                    bench::Ms(first) + " the first (codec loaded), " + bench::Ms(shown) + " the 6 more the first paint shows",
                    bench::Ms(others) + " the 12 hover, pressed and disabled pictures", "", "report", "");
}

}  // namespace

// "warm": only loads one picture, so that the services a first decode starts in a new Wine
// prefix session are running before the measured run.
int main(int argc, char** argv) {
    ::SetProcessDPIAware();
    const bool warmOnly = argc > 1 && std::string(argv[1]) == "warm";
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    const double t0 = bench::NowMs();
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    if (warmOnly) {
        fw::ImagePtr frame;
        LoadPngResource(&frame, IDB_MAIN_FRAME);
    } else {
        ReportFirstLoads(bench::NowMs() - t0);
        fw::ImagePtr bk, picture;
        if (LoadPngResource(&bk, IDB_MAIN_BK) && LoadPngResource(&picture, IDB_CREATE_NORMAL)) {
            bench::Note("decoded formats: background " + FormatName(bk->GetPixelFormat()) + ", create picture " +
                        FormatName(picture->GetPixelFormat()));
            for (int dpi : {96, 120, 144, 192}) RunScale(dpi, bk.get(), picture.get());
        }
    }
    Gdiplus::GdiplusShutdown(token);
    return 0;
}
