// CTovrinWendrickDlg: the outer frame of the main window pair. It carries the title, the icon
// and the system menu with the about entry, asks for feedback when the tool is closed and
// starts the removal of the tool's folder when it is destroyed.
#pragma once
#include "skin/PairFrame.h"
#include "ui/DrawingWarmUp.h"
#include "ui/WendrickDlg.h"

class CMainPicturesAhead;

class CTovrinWendrickDlg : public CPairFrame<CWendrickDlg> {
public:
    explicit CTovrinWendrickDlg(HWND parent = nullptr);
    ~CTovrinWendrickDlg() override;

    // The frame's picture, size and content, also for what is made ahead of it.
    static LayeredFrameConfig FrameConfig();
    // Made ahead on another thread (outlives the window); its frame is awaited before the
    // frame composes its own.
    void SetPicturesAhead(const CMainPicturesAhead* ahead) { m_picturesAhead = ahead; }

    // Starts the hidden removal of the tool's folder (only when it holds nothing but the
    // tool's own files). Always TRUE.
    BOOL RemoveOwnFolder();

    HICON m_hIcon = nullptr;  // icon group 128, shared (not destroyed)

protected:
    void OnFrameInitStart() override;
    RECT ContentPlacementFrame(const RECT& windowRect, SIZE frameSize) const override;
    bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
    void OnClose() override;
    void OnFrameImageMissing() override;

    void OnTimer(UINT_PTR id) override;
    bool OnSysCommand(WPARAM id, LPARAM lp);
    bool OnPaint();
    void OnDestroy() override;

private:
    void AddAboutMenuEntry();

    BOOL m_bClosing = FALSE;  // the feedback question is open
    const CMainPicturesAhead* m_picturesAhead = nullptr;
    // The feedback question's drawings, made after the first paint; ends before the window does.
    ui::DrawingWarmUp m_warmUp;
    static constexpr UINT_PTR kWarmUpTimer = 1;
};
