// Scale arithmetic shared by every window: design pixels (96 dots per inch) times the
// display factor, truncated toward zero.
#pragma once

namespace skin {

// trunc(v): toward zero, as every scaled length of the tool is computed.
inline int Trunc(double v) { return static_cast<int>(v); }

// trunc(scale x n).
inline int Scaled(float scale, double n) { return Trunc(static_cast<double>(scale) * n); }

// The factor for a screen's LOGPIXELSY: above 100 dots per inch it is dpi / 96, else 1.0.
inline float ScaleFromDpi(int logPixelsY) {
    return logPixelsY > 100 ? static_cast<float>(logPixelsY / 96.0) : 1.0f;
}

}  // namespace skin
