// The main pair's first pictures made on threads of their own while the first window is being
// built: the frame picture decoded and composed at the window's size, then the controls'
// pictures decoded in the order the window asks for them; beside it the background stretched to
// the content's size. The window's own loads then find them decoded (one decode per picture,
// whichever thread asks first), its frame copies the composed pixels and its content's first
// erase the stretched background; nothing drawn differs.
#pragma once
#include <windows.h>

#include "framework/Handle.h"

class CMainPicturesAhead {
public:
    CMainPicturesAhead() = default;
    // Waits for the threads: they must be done before GDI+ shuts down.
    ~CMainPicturesAhead();
    CMainPicturesAhead(const CMainPicturesAhead&) = delete;
    CMainPicturesAhead& operator=(const CMainPicturesAhead&) = delete;

    // Once GDI+ is up. Without the thread the window makes everything itself, as it would anyway.
    void Start();
    // Until the frame's composed pixels are kept (at once when nothing was started): composing
    // them a second time on this thread would only cost.
    void WaitForFrame() const;

private:
    static DWORD WINAPI RunFrameAndPictures(LPVOID param);
    static DWORD WINAPI RunBackground(LPVOID param);

    fw::UniqueHandle m_frameDone;
    fw::UniqueHandle m_thread;
    fw::UniqueHandle m_backgroundThread;
};
