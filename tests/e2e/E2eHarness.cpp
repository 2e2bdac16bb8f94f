/*
 * Supplies the fixture and the tests with paths of the built files, folder listings, window
 * lookups, real mouse and keyboard input, screen pixels and the tool's log. Window and input
 * helpers work from outside the tool's process, so they send messages with a time limit or poll
 * until a condition holds, and pause after input to let the tool catch up. Pictures pass through
 * Pixels as rows of 32-bit values from the top down, whether captured or loaded, so they can be
 * compared and saved alike. The PNG functions need GDI+ started, which the fixture does in SetUp.
 */
#include "tests/e2e/E2eHarness.h"

#include <objidl.h>
#include <oleacc.h>
#include <gdiplus.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <atomic>
#include <memory>

#include <gtest/gtest.h>

#include "framework/Gdi.h"
#include "tests/support/Dib.h"
#include "tests/support/TestSupport.h"

namespace e2e {

namespace {

// The search starts at index 3 to step over a drive root such as "Z:\". For "Z:\build\shots" it
// finds the separator at 8 and makes "Z:\build", then finds none and makes the whole path. Levels
// that exist already just fail to be created, which is ignored.
void EnsureFolder(const std::wstring& path) {
    // Every level, so a nested folder of the build tree can be made at once.
    for (size_t pos = path.find(L'\\', 3); ; pos = path.find(L'\\', pos + 1)) {
        const std::wstring part = pos == std::wstring::npos ? path : path.substr(0, pos);
        ::CreateDirectoryW(part.c_str(), nullptr);
        if (pos == std::wstring::npos) break;
    }
}

// GDI+ saves by encoder CLSID, not by file extension, so the installed encoders are searched for
// the PNG type.
bool PngEncoder(CLSID* clsid) {
    UINT count = 0;
    UINT size = 0;
    if (Gdiplus::GetImageEncodersSize(&count, &size) != Gdiplus::Ok || size == 0) return false;
    // The size is in bytes and exceeds count times the structure, because the strings the entries
    // point to lie in the same block. A vector of count ImageCodecInfo would be too small.
    std::vector<BYTE> buffer(size);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    if (Gdiplus::GetImageEncoders(count, size, codecs) != Gdiplus::Ok) return false;
    for (UINT i = 0; i < count; ++i) {
        if (wcscmp(codecs[i].MimeType, L"image/png") == 0) {
            *clsid = codecs[i].Clsid;
            return true;
        }
    }
    return false;
}

}  // namespace

// ---- Texts ----------------------------------------------------------------------------------

std::string U8(const std::wstring& text) { return testsupport::ToUtf8(text); }

// ---- Paths ----------------------------------------------------------------------------------

std::wstring BuiltBadToolExe() { return WinePath(WENDRICK_E2E_BAD_TOOL_EXE); }
std::wstring BuiltBadFeedbackDll() { return WinePath(WENDRICK_E2E_BAD_FEEDBACK_DLL); }
std::wstring BuiltMarkerDll() { return WinePath(WENDRICK_E2E_MARKER_DLL); }
std::wstring FakeBinDir() { return WinePath(WENDRICK_E2E_FAKE_BIN); }

// Takes the path with forward slashes, as the sources write it, and turns them round before
// joining it to the source folder.
std::wstring SourcePath(const std::wstring& relative) {
    std::wstring rel = relative;
    std::replace(rel.begin(), rel.end(), L'/', L'\\');
    return WinePath(WENDRICK_E2E_SOURCE_DIR) + L"\\" + rel;
}

std::wstring ShotsDir() {
    const std::wstring dir = WinePath(WENDRICK_E2E_SHOTS_DIR);
    EnsureFolder(dir);
    return dir;
}

std::wstring DocsDir() { return SourcePath(L"docs"); }

// ---- Files ----------------------------------------------------------------------------------

std::wstring TempRoot() {
    const std::wstring root = testsupport::SystemTempFolder() + L"\\wendrick-e2e";
    ::CreateDirectoryW(root.c_str(), nullptr);
    return root;
}

// Returns files and folders alike, without the two dot entries. A missing folder gives an empty
// list, the same as an empty one; use FolderExists to tell them apart.
std::vector<std::wstring> ListNames(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data = {};
    HANDLE find = INVALID_HANDLE_VALUE;
    // While someone has the folder open for deleting it (an rmdir that will find it full), a
    // listing is refused: that says nothing of what the folder holds, so it is waited out.
    const bool listed = WaitUntil(
        [&] {
            find = ::FindFirstFileW((folder + L"\\*").c_str(), &data);
            // Only a sharing violation keeps the wait going. Any other error, such as a missing
            // path, is a final answer and ends it at once.
            return find != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_SHARING_VIOLATION;
        },
        kListingHeldMs);
    EXPECT_TRUE(listed) << "the folder stayed open for deleting: " << U8(folder);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring name = data.cFileName;
        if (name != L"." && name != L"..") names.push_back(name);
    } while (::FindNextFileW(find, &data));
    ::FindClose(find);
    // The file system promises no order, so the names are sorted by character code and a test can
    // compare them with a fixed list; capitals come before small letters.
    std::sort(names.begin(), names.end());
    return names;
}

// False for a file of that name too. The invalid value has every bit set, the directory bit
// included, so it must be ruled out first.
bool FolderExists(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Accepts both line endings: "a\r\nb\n" gives "a" and "b". The final newline adds no empty line,
// while blank lines in between are kept, so line positions match the file.
std::vector<std::wstring> ReadUtf8Lines(const std::wstring& path) {
    const std::wstring text = testsupport::FromUtf8(testsupport::ReadBytes(path));
    std::vector<std::wstring> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos) end = text.size();
        std::wstring line = text.substr(start, end - start);
        if (!line.empty() && line.back() == L'\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// ---- The tool folder ------------------------------------------------------------------------

namespace {

// The process id separates test programs running at once and the counter separates folders within
// one: process 1234 gets names ending in "1234-1", then "1234-2". Laying the folder out again thus
// never meets files still left in the previous one.
std::wstring NewToolFolderPath(const std::wstring& tag, const std::wstring& name) {
    static std::atomic<int> counter{0};
    return TempRoot() + L"\\" + name + L" " + tag + L" " + std::to_wstring(::GetCurrentProcessId()) + L"-" +
           std::to_wstring(++counter);
}

}  // namespace

ToolFolder::ToolFolder(const std::wstring& tag, const std::wstring& name, Build build)
    : tool::Folder(NewToolFolderPath(tag, name), build) {}

// Replaces the exe together with the library, not the library alone.
bool ToolFolder::UseBadFeedbackDll() { return Replace(BuiltBadToolExe(), BuiltBadFeedbackDll()); }

// ---- The tool's process ---------------------------------------------------------------------

size_t ToolProcess::PrivateBytes() const {
    // Wine leaves PrivateUsage at 0; its PagefileUsage is the private (data) size.
    return PrivateUsage() ? PrivateUsage() : PagefileUsage();
}

// ---- Windows --------------------------------------------------------------------------------

RECT WindowRectOf(HWND wnd) {
    RECT rc = {};
    ::GetWindowRect(wnd, &rc);
    return rc;
}

// A RECT has the layout of two POINTs, top left and bottom right, which is why the mapping is told
// to convert 2 points.
RECT ClientRectOnScreen(HWND wnd) {
    RECT rc = {};
    ::GetClientRect(wnd, &rc);
    ::MapWindowPoints(wnd, nullptr, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

// Goes through screen coordinates, since GetWindowRect reports nothing else, and then into the
// dialog's client area.
RECT ControlRectInClient(HWND dlg, int id) {
    RECT rc = WindowRectOf(::GetDlgItem(dlg, id));
    ::MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

// Keeps the handle from the successful poll instead of searching again, as the window could be
// gone by a second search. Null after the timeout.
HWND WaitForWindow(const std::function<HWND()>& find, DWORD timeoutMs) {
    HWND found = nullptr;
    WaitUntil([&] { return (found = find()) != nullptr; }, timeoutMs);
    return found;
}

// WM_NULL does nothing in the receiver, so an answer proves only that its thread is handling
// messages. The verdict is the return value of the call; the message's own result is 0 even on
// success.
bool Responds(HWND wnd, DWORD timeoutMs) {
    DWORD_PTR result = 0;
    return ::SendMessageTimeoutW(wnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, timeoutMs, &result) != 0;
}

// ---- Input ----------------------------------------------------------------------------------

POINT CenterOf(const RECT& rc) { return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}; }

void MoveCursorTo(POINT screen) {
    desktop::MoveCursorTo(screen);
    ::Sleep(30);
}

void ParkCursor() {
    desktop::ParkCursor();
    ::Sleep(30);
}

// Waits for the control to be reachable, then clicks whether or not it was, and returns what was
// found at the spot so the caller can explain a click without effect.
std::string ClickControl(HWND dlg, int id) {
    HWND control = ::GetDlgItem(dlg, id);
    const std::string hit = WaitClickable(control);
    tool::ClickControl(dlg, id, tool::kAsAUser);
    return hit;
}

// Moves in steps with pauses, so the tool sees a drag under way and not one jump. Multiplying
// before dividing keeps the rounding from piling up: from 100 to 110 in 4 steps gives 102, 105,
// 107 and exactly 110. With no steps the button goes down and up at the start point.
void DragFromTo(POINT from, POINT to, int steps) {
    MoveCursorTo(from);
    ::Sleep(60);
    desktop::SendMouseButton(MOUSEEVENTF_LEFTDOWN);
    ::Sleep(200);
    for (int i = 1; i <= steps; ++i) {
        desktop::SendAbsoluteMove(POINT{from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
        ::Sleep(50);
    }
    ::Sleep(300);
    desktop::SendMouseButton(MOUSEEVENTF_LEFTUP);
    ::Sleep(300);
}

namespace {

// Sends the scan code along with the virtual key, as a real keyboard does.
void SendVirtualKey(WORD vk, DWORD flags) {
    desktop::SendKey(vk, static_cast<WORD>(::MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)), flags);
    ::Sleep(30);
}

}  // namespace

void PressKey(WORD vk) {
    SendVirtualKey(vk, 0);
    SendVirtualKey(vk, KEYEVENTF_KEYUP);
}

// The modifier stays down around the whole press and is released last; left down, it would alter
// the input of later steps.
void PressChord(WORD modifier, WORD vk) {
    SendVirtualKey(modifier, 0);
    PressKey(vk);
    SendVirtualKey(modifier, KEYEVENTF_KEYUP);
}

void TypeText(const std::wstring& text) { desktop::TypeText(text, 2); }

// ---- Pixels ---------------------------------------------------------------------------------

bool CaptureScreen(const RECT& area, Pixels* out) {
    // Copies the screen into a bitmap whose memory is read directly. CAPTUREBLT brings in layered
    // windows, which a plain copy can miss. An empty or inverted area is refused before anything
    // is created.
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (width <= 0 || height <= 0) return false;
    fw::WindowDC screen(nullptr);
    if (!screen) return false;
    fw::MemoryDC mem(screen.Get());
    void* bits = nullptr;
    fw::Bitmap bitmap(testsupport::CreateTopDownDib(screen.Get(), width, height, &bits));
    if (!mem || !bitmap || !bits) return false;
    // Declared after the bitmap and the memory DC, so it is destroyed before them: GDI does not
    // delete a bitmap that is still selected into a DC.
    fw::SelectScope select(mem.Get(), bitmap.Get());
    if (!::BitBlt(mem.Get(), 0, 0, width, height, screen.Get(), area.left, area.top, SRCCOPY | CAPTUREBLT)) {
        return false;
    }
    ::GdiFlush();
    // GDI may batch drawing calls, so the bits are read only after the flush above. At 32 bits a
    // pixel the rows have no padding, and one copy of width times height values takes the whole
    // picture.
    out->width = width;
    out->height = height;
    const uint32_t* p = static_cast<const uint32_t*>(bits);
    out->argb.assign(p, p + static_cast<size_t>(width) * height);
    for (uint32_t& px : out->argb) px |= 0xFF000000u;  // the screen has no alpha
    return true;
}

// Asks GDI+ for 32-bit pixels whatever format the file has, so the result can be compared with a
// capture.
bool LoadPicture(const std::wstring& path, Pixels* out) {
    std::unique_ptr<Gdiplus::Bitmap> bitmap(Gdiplus::Bitmap::FromFile(path.c_str()));
    if (!bitmap || bitmap->GetLastStatus() != Gdiplus::Ok) return false;
    const int width = static_cast<int>(bitmap->GetWidth());
    const int height = static_cast<int>(bitmap->GetHeight());
    Gdiplus::Rect rect(0, 0, width, height);
    Gdiplus::BitmapData data;
    if (bitmap->LockBits(&rect, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) != Gdiplus::Ok) return false;
    out->width = width;
    out->height = height;
    out->argb.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        // Rows are found by stride, in bytes, because the locked buffer may pad them; the copy
        // packs them without gaps.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const BYTE*>(data.Scan0) + y * data.Stride);
        std::copy(row, row + width, out->argb.begin() + static_cast<size_t>(y) * width);
    }
    bitmap->UnlockBits(&data);
    return true;
}

// A GDI+ bitmap built on a caller's buffer does not copy it and wants it writable. The local copy
// serves for that and, being declared first, outlives the bitmap.
bool SavePng(const Pixels& pixels, const std::wstring& path) {
    if (pixels.width <= 0 || pixels.height <= 0) return false;
    CLSID png;
    if (!PngEncoder(&png)) return false;
    std::vector<uint32_t> copy = pixels.argb;
    Gdiplus::Bitmap bitmap(pixels.width, pixels.height, pixels.width * 4, PixelFormat32bppARGB,
                           reinterpret_cast<BYTE*>(copy.data()));
    return bitmap.Save(path.c_str(), &png, nullptr) == Gdiplus::Ok;
}

// Compares blue, green and red and ignores alpha. With a tolerance of 2, channel values 10 and 12
// match but 10 and 13 do not, and one channel out of range fails the pixel. One bad pixel in four
// gives 0.75. Pictures of different sizes, or empty ones, score 0 without being scaled.
double MatchingFraction(const Pixels& a, const Pixels& b, int tolerance) {
    if (a.width != b.width || a.height != b.height || a.argb.empty()) return 0.0;
    size_t matching = 0;
    for (size_t i = 0; i < a.argb.size(); ++i) {
        bool same = true;
        for (int shift = 0; shift <= 16; shift += 8) {
            const int ca = static_cast<int>((a.argb[i] >> shift) & 0xFF);
            const int cb = static_cast<int>((b.argb[i] >> shift) & 0xFF);
            if (ca - cb > tolerance || cb - ca > tolerance) same = false;
        }
        if (same) ++matching;
    }
    return static_cast<double>(matching) / static_cast<double>(a.argb.size());
}

// Counts near-white too: each channel must be above 200, so pale edge pixels of smoothed white
// text are included and a channel of exactly 200 is not.
int CountWhite(const Pixels& pixels) {
    int count = 0;
    for (uint32_t px : pixels.argb) {
        if (((px >> 16) & 0xFF) > 200 && ((px >> 8) & 0xFF) > 200 && (px & 0xFF) > 200) ++count;
    }
    return count;
}

bool Screenshot(const RECT& area, const std::wstring& name, bool toDocs) {
    Pixels pixels;
    if (!CaptureScreen(area, &pixels)) return false;
    // The picture for the documents, when asked for, is written even if this save failed, since
    // SavePng stands before the && there; the result is true only if both succeeded.
    bool ok = SavePng(pixels, ShotsDir() + L"\\" + name + L".png");
    // The committed screenshots are refreshed only on request (WENDRICK_DOCS_SHOTS=1).
    if (toDocs && ::GetEnvironmentVariableW(L"WENDRICK_DOCS_SHOTS", nullptr, 0) > 0)
        ok = SavePng(pixels, DocsDir() + L"\\" + name + L".png") && ok;
    return ok;
}

// ---- The log --------------------------------------------------------------------------------

std::wstring LogFilePath() {
    wchar_t common[MAX_PATH] = {};
    ::SHGetSpecialFolderPathW(nullptr, common, CSIDL_COMMON_APPDATA, FALSE);
    return std::wstring(common) + L"\\ToolLog\\Wendrick.txt";
}

// Removes the backup as well, whose name is the log's with "bak" added straight on:
// "Wendrick.txtbak". Files that do not exist are no error.
void DeleteLog() {
    ::DeleteFileW(LogFilePath().c_str());
    ::DeleteFileW((LogFilePath() + L"bak").c_str());
}

std::vector<LogRecord> ReadLog() { return testsupport::ReadLogRecords(LogFilePath()); }

// MB_ERR_INVALID_CHARS makes the conversion fail on a byte sequence the code page does not allow,
// instead of replacing it. An empty or missing log counts as valid; it is tested first because the
// conversion returns 0 for zero bytes.
bool LogIsGbk() {
    const std::string bytes = testsupport::ReadBytes(LogFilePath());
    return bytes.empty() ||
           ::MultiByteToWideChar(wlog::kGbkCodePage, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0) > 0;
}


// Any window of the thread will do, as the focus belongs to the thread's input queue. A window
// that is already gone gives thread 0, which would ask about the foreground thread instead, so it
// is turned into null.
HWND FocusInThreadOf(HWND anyWindow) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    const DWORD thread = ::GetWindowThreadProcessId(anyWindow, nullptr);
    return thread && ::GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

// Asks for the name the way a screen reader would. Failures return a text in angle brackets that
// names the failing step, so they show up in a test's comparison.
std::wstring AccessibleName(HWND wnd) {
    // {618736E0-3C3D-11CF-810C-00AA00389B71}: declared here, so no import library is needed.
    static const IID kIAccessible = {0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
    // Loaded once, from the system folder only, and kept for the life of the process, so later
    // calls reuse the handle.
    static HMODULE oleacc = ::LoadLibraryExW(L"oleacc.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!oleacc) return L"<no oleacc.dll in the system folder>";
    using FromWindow = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);
    auto fromWindow = reinterpret_cast<FromWindow>(
        reinterpret_cast<void*>(::GetProcAddress(oleacc, "AccessibleObjectFromWindow")));
    if (!fromWindow) return L"<no AccessibleObjectFromWindow>";
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IAccessible* object = nullptr;
    HRESULT hr = fromWindow(wnd, static_cast<DWORD>(OBJID_CLIENT), kIAccessible, reinterpret_cast<void**>(&object));
    if (FAILED(hr) || !object) return L"<AccessibleObjectFromWindow failed " + std::to_wstring(hr) + L">";
    VARIANT self;
    ::VariantInit(&self);
    // The object can stand for child elements too; CHILDID_SELF asks for the name of the window
    // itself.
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    hr = object->get_accName(self, &name);
    object->Release();
    // A control without a name answers S_FALSE, which SUCCEEDED would accept, so the result is
    // compared with S_OK exactly.
    if (hr != S_OK || !name) return L"<no name, " + std::to_wstring(hr) + L">";
    std::wstring result(name, ::SysStringLen(name));
    ::SysFreeString(name);
    return result;
}

}  // namespace e2e
