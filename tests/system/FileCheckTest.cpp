/*
 * Checks SHA-256 hashing and the handle that keeps a file unchanged while it is open. Digests are
 * compared as lowercase hex text, first for byte strings in memory, then for the same bytes added
 * in pieces, then for a file read through a handle. BigBytes and its digest kBigBlock tie the last
 * two together: one content must give one digest by either route. The file tests share a fixture
 * that writes those bytes and then holds the file open, so each test body starts with a valid
 * handle.
 */
#include "system/FileCheck.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/Handle.h"
#include "tests/support/TestSupport.h"

using namespace testsupport;

namespace {

// Each byte gives two digits, high half first, so 0xe3 becomes "e3" and 0x0a keeps its leading
// zero as "0a". The letters are lowercase because the expected digests are compared as exact text.
std::string Hex(const Sha256Digest& digest) {
    static const char kHex[] = "0123456789abcdef";
    std::string text;
    for (uint8_t b : digest) {
        text += kHex[b >> 4];
        text += kHex[b & 15];
    }
    return text;
}

// Digest of what BigBytes returns, 300 * 256 + 1 = 76801 bytes. A change to BigBytes needs a new
// value here.
const char kBigBlock[] = "58c764e063b3b9824b2f64b0de20de33e55a1c41891386017b2b56d58cf46dc0";

// 300 times the 256 byte values, then "x": more than the file reader's buffer.
std::string BigBytes() {
    std::string bytes;
    for (int i = 0; i < 300; ++i) {
        for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    }
    // 76800 bytes are exactly 1200 blocks of 64, so the "x" leaves one byte over for the final,
    // partly filled block.
    return bytes + "x";
}

TEST(Sha256Test, KnownDigests) {
    // The published vectors, and lengths around the 56 bytes where the padding takes a block more.
    struct Case {
        // 55 bytes, one marker byte and the 8-byte length fill one 64-byte block exactly; with 56
        // bytes the length no longer fits and a second block is needed.
        std::string bytes;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {std::string(63, 'a'), "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {std::string(65, 'a'), "635361c48bb9eab14198e76ea8ab7f1a41685d6ad62aa9146d301d4f17eb0ae0"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases) EXPECT_EQ(Hex(Sha256Of(c.bytes.data(), c.bytes.size())), c.digest) << c.bytes.size();
}

TEST(Sha256Test, PiecesOfAnySizeGiveTheDigestOfTheWhole) {
    const std::string bytes = BigBytes();
    // The sizes lie on both sides of the 64-byte block, so pieces end inside a block, on its edge
    // and just past it.
    for (size_t piece : {1u, 7u, 55u, 63u, 64u, 65u, 4096u}) {
        Sha256 hash;
        for (size_t at = 0; at < bytes.size(); at += piece) {
            // The last piece is cut to what is left: with 4096, 18 full pieces cover 73728 bytes
            // and the last one has 3073.
            hash.Add(bytes.data() + at, bytes.size() - at < piece ? bytes.size() - at : piece);
        }
        EXPECT_EQ(Hex(hash.Finish()), kBigBlock) << "pieces of " << piece;
    }
}

// Members are destroyed in reverse order, so m_held goes before m_dir and the file is no longer
// held when the folder's turn comes.
class HeldFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The bytes must be written before the file is held, since the held handle refuses
        // writers.
        ASSERT_TRUE(WriteBytes(File(), BigBytes()));
        m_held.Reset(OpenHeldForReading(File()));
        ASSERT_TRUE(m_held.Valid()) << ::GetLastError();
    }
    std::wstring File() const { return m_dir / L"held 文件.dll"; }

    TempDir m_dir{L"held file"};
    fw::UniqueFile m_held;
};

TEST_F(HeldFileTest, DigestIsOfTheWholeFileWhereverTheHandleStands) {
    char first[100];
    DWORD read = 0;
    // Moves the handle's file position 100 bytes in. A digest that began at the current position
    // would miss those bytes and differ from kBigBlock.
    ASSERT_TRUE(::ReadFile(m_held.Get(), first, sizeof(first), &read, nullptr));
    Sha256Digest digest = {};
    ASSERT_TRUE(Sha256OfFile(m_held.Get(), &digest));
    EXPECT_EQ(Hex(digest), kBigBlock);
    // The first digest has read through this same handle, so the second one is right only if
    // reading starts again from the beginning.
    ASSERT_TRUE(Sha256OfFile(m_held.Get(), &digest));
    EXPECT_EQ(Hex(digest), kBigBlock) << "a second digest through the same handle differs";
}

TEST_F(HeldFileTest, NoOneMayChangeRenameOrDeleteItButReadersMay) {
    struct Attempt {
        const char* what;
        bool allowed;
        // A plain function pointer is enough because the lambdas capture nothing; the path comes
        // in as an argument.
        bool (*run)(const std::wstring& file);
    } attempts[] = {
        {"open for writing", false, [](const std::wstring& f) {
             // This open shares everything, so a refusal can only come from the sharing that the
             // held handle allows.
             fw::UniqueFile h(::CreateFileW(f.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                            nullptr, OPEN_EXISTING, 0, nullptr));
             return h.Valid();
         }},
        {"rename", false, [](const std::wstring& f) { return ::MoveFileW(f.c_str(), (f + L".old").c_str()) != 0; }},
        {"delete", false, [](const std::wstring& f) { return ::DeleteFileW(f.c_str()) != 0; }},
        // As the loader opens a library.
        {"open to read and run", true, [](const std::wstring& f) {
             // Leaving out FILE_SHARE_WRITE makes this open fail if another handle has write
             // access, so it also shows that the held handle has none.
             fw::UniqueFile h(::CreateFileW(f.c_str(), GENERIC_READ | GENERIC_EXECUTE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                            nullptr, OPEN_EXISTING, 0, nullptr));
             return h.Valid();
         }},
    };
    // All attempts run on the same file in this order. One that wrongly moved or removed it would
    // also make the later open for reading fail.
    for (const Attempt& a : attempts) EXPECT_EQ(a.run(File()), a.allowed) << a.what;
    EXPECT_EQ(ReadBytes(File()), BigBytes());
}

TEST_F(HeldFileTest, IsHeldFileKnowsTheFileUnderAnyOfItsNames) {
    const std::wstring copy = m_dir / L"copy.dll";
    ASSERT_TRUE(::CopyFileW(File().c_str(), copy.c_str(), FALSE));
    const std::wstring hardLink = m_dir / L"second name.dll";
    // The result is kept rather than asserted, because not every file system has hard links and
    // the other cases do not need one.
    const bool linked = ::CreateHardLinkW(hardLink.c_str(), File().c_str(), nullptr) != 0;
    struct Case {
        const char* what;
        std::wstring path;
        bool same;
    } cases[] = {
        {"its own path", File(), true},
        {"its path in other letters", m_dir / L"HELD 文件.DLL", true},
        {"a copy with the same bytes", copy, false},
        {"no file", m_dir / L"none.dll", false},
        {"the folder", m_dir.Path(), false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsHeldFile(m_held.Get(), c.path), c.same) << c.what;
    // Skipping leaves the test at once, so it comes after the loop, when the cases without a hard
    // link have been checked.
    if (!linked) GTEST_SKIP() << "no hard link could be made here, so a second name was not tried";
    EXPECT_TRUE(IsHeldFile(m_held.Get(), hardLink));
}

}  // namespace
