/*
 * Checks three string rules against fixed cases: the ordering of dotted version numbers, which
 * addresses count as web addresses, and the percent-encoding of query values. The tests share no
 * state, so their order does not matter.
 */
#include "feedback/service/ServiceRules.h"

#include <gtest/gtest.h>

using namespace feedback;

TEST(ServiceRules, VersionsCompareNumericallyPartByPart) {
    struct Case {
        const wchar_t* a;
        const wchar_t* b;
        int sign;
    } cases[] = {
        {L"1.0.21.1008", L"1.0.21.1008", 0},  {L"1.0.21.1009", L"1.0.21.1008", 1},
        {L"1.0.100.0", L"1.0.21.1008", 1},    {L"1.0.3", L"1.0.21.1008", -1},
        {L"1.0.21.1008.1", L"1.0.21.1008", 1}, {L"1.0.21", L"1.0.21.0", 0},
        {L"2", L"1.99.99.99", 1},             {L"", L"0.0", 0},
        {L"10.0", L"9.9", 1},                 {L"01.002", L"1.2", 0},
    };
    for (const Case& c : cases) {
        const int got = CompareVersions(c.a, c.b);
        // Only the sign counts, so CompareVersions may return any magnitude: 5 gives 1 - 0 = 1,
        // and -5 gives 0 - 1 = -1.
        EXPECT_EQ((got > 0) - (got < 0), c.sign) << c.a << " vs " << c.b;
        // Swapping the arguments must flip the sign, so a missing part has to count the same on
        // either side.
        EXPECT_EQ((CompareVersions(c.b, c.a) > 0) - (CompareVersions(c.b, c.a) < 0), -c.sign);
    }
}

TEST(ServiceRules, OnlyHttpAndHttpsAddressesAreWebAddresses) {
    struct Case {
        const wchar_t* url;
        bool ok;
    } cases[] = {
        {L"https://www.corvane.example/tools", true},
        {L"http://www.corvane.example/", true},
        {L"HTTPS://WWW.CORVANE.EXAMPLE/", true},
        {L"https://", false},
        {L"file:///C:/windows/system32/calc.exe", false},
        {L"C:\\windows\\system32\\calc.exe", false},
        {L"calc.exe", false},
        {L"javascript:alert(1)", false},
        {L" https://www.corvane.example/", false},
        {L"https://a.example/\"-x", false},
        {L"https://a.example/\r\nx", false},
        {L"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsWebAddress(c.url), c.ok) << c.url;
}

TEST(ServiceRules, QueryValuesArePercentEncoded) {
    EXPECT_EQ(EncodeQueryValue(L"1.0.21.1008"), L"1.0.21.1008");
    // U+4E2D is three bytes in UTF-8, E4 B8 AD, and each gets its own escape.
    EXPECT_EQ(EncodeQueryValue(L"a b&c=\u4E2D"), L"a%20b%26c%3D%E4%B8%AD");
}
