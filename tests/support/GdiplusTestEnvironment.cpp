// GDI+ for every test of the program: a picture loaded in one test may be drawn in the next.
#include <gtest/gtest.h>

#include <memory>

#include "framework/Gdi.h"

namespace {

class GdiplusEnvironment : public ::testing::Environment {
public:
    void SetUp() override { m_session = std::make_unique<fw::GdiplusSession>(); }
    void TearDown() override { m_session.reset(); }

private:
    std::unique_ptr<fw::GdiplusSession> m_session;
};

const auto* const g_gdiplus = ::testing::AddGlobalTestEnvironment(new GdiplusEnvironment);

}  // namespace
