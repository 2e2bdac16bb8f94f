// The version the tool reports in its version resource and its manifest is the one of
// res/Version.h, in its number and its text form alike.
#include "res/Version.h"
#include <windows.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::vector<BYTE> OwnVersionInfo() {
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    DWORD ignored = 0;
    std::vector<BYTE> data(::GetFileVersionInfoSizeW(path, &ignored));
    if (data.empty() || !::GetFileVersionInfoW(path, 0, static_cast<DWORD>(data.size()), data.data())) data.clear();
    return data;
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
