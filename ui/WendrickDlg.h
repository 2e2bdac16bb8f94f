// CWendrickDlg: the main window, the content of the main pair. It holds every control the
// user works with, runs the start-up checks and the one-time update check (StartupChecks.h),
// and routes the clicks: the create command, the feedback library's pages, minimise and close.
#pragma once
#include <string>

#include "feedback/FeedbackInfoDll.h"
#include "hotspot/WifiHotspot.h"
#include "skin/CheckBoxBtn.h"
#include "skin/ContentDialog.h"
#include "skin/DrawTextStatic.h"
#include "skin/ImageButton.h"
#include "skin/PngButton.h"
#include "ui/CreateCommand.h"
#include "ui/DialogReporter.h"

class CWendrickDlg : public CContentDialog {
public:
    static constexpr UINT_PTR TIMER_LINK_HOVER = 33;
    static constexpr UINT_PTR TIMER_UPDATE_CHECK = 38;
    static constexpr UINT kTimerPeriodMs = 100;
    // Answered with 1 and nothing else; nothing in the tool sends it.
    static constexpr UINT kMsgAnswerOne = WM_USER + 1000;  // 0x7E8
    // From the agreement box's worker thread: match the create button to the box.
    static constexpr UINT kMsgSyncCreateButton = WM_APP + 1;

    explicit CWendrickDlg(HWND parent = nullptr);
    ~CWendrickDlg() override;

    RECT m_rcClient{};
    CDrawTextStatic m_stcVersion;   // 1015
    CPngButton m_btnClose;          // 1010
    CPngButton m_btnMin;            // 1011
    CEdit m_editSsid;               // 1012
    CEdit m_editPassword;           // 1013
    CImageButton m_btnCreate;       // 1016
    CImageButton m_btnMoreTools;    // 1017
    CCheckBoxBtn m_chkAgree;        // 1014
    CDrawTextStatic m_stcAgreement; // 1018
    CDrawTextStatic m_stcFeedback;  // 1019

    // The create command; it owns the progress dialog of the latest creation.
    CCreateCommand& CreateCommand() { return m_createCommand; }
    // The feedback library and the service strings it gave at the start, for the closing question.
    CFeedbackInfoDll& FeedbackDll() { return m_feedbackDll; }
    const ServiceInfo& ServiceStrings() const { return m_strServiceInfo; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange() override;
    bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
    bool OnButtonClicked(WORD id) override;
    void LayoutControls(BOOL first) override;
    LRESULT OnNcHitTest(POINT screenPoint) override;

    // False: a check failed and the run is ending.
    bool RunStartupChecks();
    void OnTimer(UINT_PTR id) override;
    void OnLButtonDown(POINT clientPoint);
    void OnBnClickedAgree();
    void OnBnClickedClose();
    void OnBnClickedMin();
    void OnBnClickedCreate();
    void OnBnClickedMoreTools();
    LRESULT OnCloseExecutePrompt(WPARAM wp, LPARAM lp);
    LRESULT OnCreateHotspotResult(WPARAM wp, LPARAM lp);
    void OnDestroy() override;

private:
    void SyncCreateButton();
    void ConfigureControls();
    static DWORD WINAPI AgreeThreadProc(LPVOID param);

    CWifiHotspot m_wifiHotspot;
    CFeedbackInfoDll m_feedbackDll;
    ServiceInfo m_strServiceInfo;
    CDialogReporter m_createReporter{m_fScale};
    CCreateCommand m_createCommand{m_createReporter, m_wifiHotspot, ::GetACP()};
};
