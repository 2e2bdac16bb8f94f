// The version the tool reports in its version resource and its manifest is the one of
// res/Version.h, in its number and its text form alike.
#include "res/Version.h"
#include <windows.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "system/ExeDir.h"
#include "tests/support/Desktop.h"

namespace {

std::wstring ToolExe() { return desktop::WinePath(WENDRICK_TOOL_EXE); }

std::vector<BYTE> VersionInfoOf(const std::wstring& path) {
    DWORD ignored = 0;
    std::vector<BYTE> data(::GetFileVersionInfoSizeW(path.c_str(), &ignored));
    if (data.empty() || !::GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(data.size()), data.data()))
        data.clear();
    return data;
}

std::vector<BYTE> OwnVersionInfo() { return VersionInfoOf(ModuleFilePath(nullptr)); }

// The manifest resource of a module loaded as data, as the loader reads it.
std::string ManifestOf(const std::wstring& path) {
    HMODULE module = ::LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module) return std::string();
    std::string manifest;
    if (HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {  // RT_MANIFEST
        if (HGLOBAL loaded = ::LoadResource(module, found))
            manifest.assign(static_cast<const char*>(::LockResource(loaded)), ::SizeofResource(module, found));
    }
    ::FreeLibrary(module);
    return manifest;
}

// The element that begins with `open` (up to its end), or "" when there is none.
std::string ElementOf(const std::string& xml, const std::string& open, const std::string& after = std::string()) {
    size_t from = after.empty() ? 0 : xml.find(after);
    if (from == std::string::npos) return std::string();
    const size_t at = xml.find(open, from);
    if (at == std::string::npos) return std::string();
    const size_t end = xml.find('>', at);
    return end == std::string::npos ? std::string() : xml.substr(at, end - at + 1);
}

std::wstring StringValue(std::vector<BYTE>& info, const wchar_t* name) {
    void* value = nullptr;
    UINT length = 0;
    std::wstring key = std::wstring(L"\\StringFileInfo\\080404b0\\") + name;
    if (!::VerQueryValueW(info.data(), key.c_str(), &value, &length) || !value) return std::wstring();
    return static_cast<const wchar_t*>(value);
}

}  // namespace

TEST(Version, ResourceNumbersAndTextsAreTheHeaders) {
    std::vector<BYTE> info = OwnVersionInfo();
    ASSERT_FALSE(info.empty());
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(::VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    const DWORD high = MAKELONG(WENDRICK_VERSION_MINOR, WENDRICK_VERSION_MAJOR);
    const DWORD low = MAKELONG(WENDRICK_VERSION_REVISION, WENDRICK_VERSION_BUILD);
    EXPECT_EQ(fixed->dwFileVersionMS, high);
    EXPECT_EQ(fixed->dwFileVersionLS, low);
    EXPECT_EQ(fixed->dwProductVersionMS, high);
    EXPECT_EQ(fixed->dwProductVersionLS, low);

    const std::wstring numbers = std::to_wstring(WENDRICK_VERSION_MAJOR) + L"." + std::to_wstring(WENDRICK_VERSION_MINOR) +
                                 L"." + std::to_wstring(WENDRICK_VERSION_BUILD) + L"." +
                                 std::to_wstring(WENDRICK_VERSION_REVISION);
    EXPECT_EQ(numbers, WENDRICK_VERSION_WTEXT);
    EXPECT_EQ(StringValue(info, L"FileVersion"), WENDRICK_VERSION_WTEXT);
    EXPECT_EQ(StringValue(info, L"ProductVersion"), WENDRICK_VERSION_WTEXT);
}

// The manifest is embedded as it stands in its file, so its copy of the version is checked here.
TEST(Version, ManifestIdentityCarriesTheHeadersVersion) {
    HRSRC found = ::FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
    ASSERT_NE(found, nullptr);
    HGLOBAL loaded = ::LoadResource(nullptr, found);
    ASSERT_NE(loaded, nullptr);
    const std::string manifest(static_cast<const char*>(::LockResource(loaded)), ::SizeofResource(nullptr, found));
    const size_t identity = manifest.find("<assemblyIdentity");
    ASSERT_NE(identity, std::string::npos);
    const std::string element = manifest.substr(identity, manifest.find("/>", identity) - identity);
    EXPECT_NE(element.find(std::string("version=\"") + WENDRICK_VERSION_TEXT + "\""), std::string::npos) << element;
}

struct VersionString {
    const wchar_t* name;
    const wchar_t* value;
};

// What Explorer's details of the exe show: the tool's and its maker's names and the version.
TEST(Version, TheExeCarriesItsNamesAndVersionInItsStrings) {
    std::vector<BYTE> info = VersionInfoOf(ToolExe());
    ASSERT_FALSE(info.empty()) << "no version resource in the exe";
    const VersionString strings[] = {
        {L"CompanyName", L"Corvane"},
        {L"FileDescription", L"TovrinWendrick"},
        {L"InternalName", L"TovrinWendrick.exe"},
        {L"OriginalFilename", L"TovrinWendrick.exe"},
        {L"ProductName", L"Tovrin"},
        {L"FileVersion", L"1.0.21.1008"},
        {L"ProductVersion", L"1.0.21.1008"},
    };
    for (const VersionString& s : strings) {
        EXPECT_EQ(StringValue(info, s.name), s.value) << testing::PrintToString(std::wstring(s.name));
    }
    // The language and code page the string block is found under.
    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(::VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", &value, &length));
    ASSERT_GE(length, 4u);
    EXPECT_EQ(static_cast<const WORD*>(value)[0], 0x804);
    EXPECT_EQ(static_cast<const WORD*>(value)[1], 1200);
}

struct ManifestEntry {
    const char* what;
    const char* element;  // where the element begins
    const char* within;   // the element it must follow ("" for anywhere)
    std::vector<const char*> attributes;
};

// The loader takes administrator rights, the DPI awareness and common controls 6 from these.
TEST(Version, TheExesManifestAsksForAdministratorDpiAwarenessAndCommonControls6) {
    const std::string manifest = ManifestOf(ToolExe());
    ASSERT_FALSE(manifest.empty()) << "no manifest in the exe";
    const ManifestEntry entries[] = {
        {"administrator", "<requestedExecutionLevel", "<requestedPrivileges",
         {"level=\"requireAdministrator\"", "uiAccess=\"false\""}},
        {"DPI awareness", "<dpiAware", "<windowsSettings", {"http://schemas.microsoft.com/SMI/2005/WindowsSettings"}},
        {"common controls 6", "<assemblyIdentity", "<dependentAssembly",
         {"type=\"win32\"", "name=\"Microsoft.Windows.Common-Controls\"", "version=\"6.0.0.0\"",
          "publicKeyToken=\"6595b64144ccf1df\""}},
    };
    for (const ManifestEntry& e : entries) {
        SCOPED_TRACE(e.what);
        const std::string element = ElementOf(manifest, e.element, e.within);
        ASSERT_FALSE(element.empty()) << "no " << e.element << " after " << e.within;
        for (const char* attribute : e.attributes) EXPECT_NE(element.find(attribute), std::string::npos) << element;
    }
    // The value of the DPI setting itself.
    const size_t dpi = manifest.find("<dpiAware");
    ASSERT_NE(dpi, std::string::npos);
    const size_t open = manifest.find('>', dpi);
    EXPECT_EQ(manifest.substr(open + 1, manifest.find('<', open) - open - 1), "true");
}
