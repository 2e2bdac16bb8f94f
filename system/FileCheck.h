// Whether a file is the one expected: the SHA-256 of its bytes and its identity, both read
// through a handle held on it, so the answer is about that file and no later one at its path.
#pragma once
#include <windows.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "system/FileIdentity.h"

using Sha256Digest = std::array<uint8_t, 32>;

// SHA-256 of bytes given in pieces. Our own: the system's hash providers are libraries found
// by name, which a Windows 7 without its search update looks up beside the exe first.
class Sha256 {
public:
    Sha256();
    void Add(const void* data, size_t size);
    // The digest of everything added; the object is spent.
    Sha256Digest Finish();

private:
    void Block(const uint8_t* block);

    std::array<uint32_t, 8> m_state;
    std::array<uint8_t, 64> m_pending = {};
    size_t m_pendingSize = 0;
    uint64_t m_totalBytes = 0;
};

Sha256Digest Sha256Of(const void* data, size_t size);

// The digest of the whole file, read from its start through the handle; false when a read fails.
bool Sha256OfFile(HANDLE file, Sha256Digest* digest);

// Opens path for reading so that no one may write, rename or delete the file while the handle
// is held; INVALID_HANDLE_VALUE when it cannot.
HANDLE OpenHeldForReading(const std::wstring& path);
