// Every text the tool shows or logs, in one place.
// Wide literals; log texts are converted to code page 936 where they are written.
#pragma once
#include "res/Version.h"

namespace texts {

// Identity
constexpr const wchar_t* kToolId      = L"10135";
constexpr const wchar_t* kToolVersion = WENDRICK_VERSION_WTEXT;
constexpr const wchar_t* kWindowTitle = L"Wendrick";
constexpr const char*    kLogFileName = "Wendrick.txt";

// Files
constexpr const wchar_t* kScriptFileName   = L"WifiHotspot.ps1";
constexpr const wchar_t* kFeedbackDllName  = L"CorvaneFeedbackInformation.dll";

// Prompts of the create command
constexpr const wchar_t* kEnterSsid        = L"请输入热点名称";
constexpr const wchar_t* kEnterPassword    = L"请输入热点密码";
constexpr const wchar_t* kPasswordTooShort = L"密码不能少于8位，请重新输入密码";
constexpr const wchar_t* kConfirmCreate    = L"您确定创建热点吗？";
constexpr const wchar_t* kCreateFailedBang = L"创建热点失败！";
constexpr const wchar_t* kCreating         = L"正在创建热点，请稍等";
constexpr const wchar_t* kCreateSucceeded  = L"创建热点成功";
constexpr const wchar_t* kCreateFailed     = L"创建热点失败";

// Prompts of the create command: a name or passphrase the system's hotspot would not take
// The name is sent in the system's own encoding: every character must have its form there, and
// the bytes count.
constexpr const wchar_t* kSsidNotInCodePage = L"热点名称含有当前系统不支持的字符，请重新输入热点名称";
constexpr const wchar_t* kSsidTooLong       = L"热点名称不能超过32个字节，请重新输入热点名称";
constexpr const wchar_t* kSsidEdgeSpace     = L"热点名称的开头和结尾不能是空格，请重新输入热点名称";
constexpr const wchar_t* kPasswordTooLong   = L"密码不能多于63位，请重新输入密码";
constexpr const wchar_t* kPasswordNotAscii  = L"密码只能由英文字母、数字、空格和英文符号组成，请重新输入密码";
constexpr const wchar_t* kPasswordEdgeSpace = L"密码的开头和结尾不能是空格，请重新输入密码";

// Progress dialog fallback message
constexpr const wchar_t* kRepairing        = L"正在修复，请稍等";

// Start-up
constexpr const wchar_t* kInitFailed       = L"工具初始化失败";
constexpr const wchar_t* kUnsupportedOs    = L"此工具不支持当前系统";
constexpr const wchar_t* kNewVersion       = L"检测到当前工具有新的版本更新，请下载最新版本使用。";

// Log records
constexpr const wchar_t* kLogSetMsgWndFailed   = L"设置接收消息窗口指针失败";
constexpr const wchar_t* kLogUnsupportedOs     = L"此工具不支持当前系统";
constexpr const wchar_t* kLogLoadDllFailed     = L"加载反馈DLL失败";
constexpr const wchar_t* kLogInitDllFailed     = L"初始化反馈DLL失败";
// A second start in a folder where the tool runs already, when the first copy's window is not found.
constexpr const wchar_t* kLogFirstCopyNotFound = L"此文件夹中已有本工具在运行，未找到其窗口";
// Followed by the picture's resource id.
constexpr const wchar_t* kLogFramePictureMissing = L"加载框架图片失败，图片ID：";
// Followed by the message number; the window went on with the message's default processing.
constexpr const wchar_t* kLogWindowFault       = L"处理窗口消息时出现异常，消息：";
constexpr const wchar_t* kLogThreadFailed      = L"创建-创建WIFI热点线程失败";
constexpr const wchar_t* kLogWriteScriptFailed = L"写创建WIFI热点文件失败";
constexpr const wchar_t* kLogRunScriptFailed   = L"热行创建WIFI热点文件失败";
constexpr const wchar_t* kLogNoStatus          = L"创建WIFI热点文件失败";
constexpr const wchar_t* kLogNoSuccess         = L"创建WIFI热点文件失败1";
// The record after kLogRunScriptFailed: the step that failed, then the system's error code.
constexpr const wchar_t* kLogRunCause            = L"原因：";
constexpr const wchar_t* kLogRunStepCommandLine  = L"命令行过长或找不到命令解释器";
constexpr const wchar_t* kLogRunStepEnvironment  = L"建立子进程的环境变量失败";
constexpr const wchar_t* kLogRunStepRedirection  = L"关闭文件系统重定向失败";
constexpr const wchar_t* kLogRunStepPipe         = L"创建管道失败";
constexpr const wchar_t* kLogRunStepStart        = L"启动命令解释器失败";
constexpr const wchar_t* kLogRunErrorCode        = L"，错误码：";

// Main window: the check box and the two links (their template captions are empty)
constexpr const wchar_t* kAgree            = L"同意";
constexpr const wchar_t* kAgreementLink    = L"《Corvane服务工具使用许可协议》";
constexpr const wchar_t* kFeedbackLink     = L"反馈问题";

// What a screen reader reads for the prompt's answer buttons (their pictures carry the captions)
constexpr const wchar_t* kAnswerYes        = L"是";
constexpr const wchar_t* kAnswerNo         = L"否";
constexpr const wchar_t* kAnswerConfirm    = L"确认";
constexpr const wchar_t* kAnswerCancel     = L"取消";

}  // namespace texts

// Log records of the hotspot engine (added by the engine)
namespace texts {
constexpr const wchar_t* kLogScriptOutput      = L"创建WIFI热点脚本输出：";
constexpr const wchar_t* kLogJobRunning        = L"创建WIFI热点任务正在运行";
// Stands in the output record for a line that may hold the passphrase.
constexpr const wchar_t* kLogLineWithheld      = L"[此行可能含有密码，已略去]";
}  // namespace texts

// The hotspot script's leftovers and its draft (added with the guarded script)
namespace texts {
// The script is written here first and appears under its own name only once it is held.
constexpr const wchar_t* kScriptDraftName      = L"WifiHotspot.ps1.new";
// A leftover script or draft that is a link, a folder or a file with more than one name stays;
// followed by the path of the one that stays.
constexpr const wchar_t* kLogLeftoverLeftAlone = L"遗留的WIFI热点脚本是链接或文件夹，未删除：";
}  // namespace texts

// Pages of the feedback library
namespace texts {
// Followed by the address, or by the library's entry point where only the library knows the
// address: it returned 0, so the page was refused or no desktop shell took it.
constexpr const wchar_t* kLogPageNotOpened     = L"网页未能打开：";
}  // namespace texts
