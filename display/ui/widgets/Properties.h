// Constant property callbacks that widget constructors use as defaults.
#pragma once

#include <cstdint>

#include "Bitmap.h"
#include "Theme.h"

namespace prop {

// Looked up at each call, so a widget with this default follows whatever Theme_Current returns.
inline const Theme* CurrentTheme(void*) {
    return Theme_Current();
}
inline int Zero(void*) {
    return 0;
}
inline int Four(void*) {
    return 4;
}
inline int One(void*) {
    return 1;
}
inline int Font27(void*) {
    return 27;
}
// Lets a widget invoke its callback without testing for null.
inline void Nothing(void*) {}
inline BitmapCell NoBitmap(void*) {
    return BitmapCell{nullptr, 0};
}
inline uint32_t OpaqueWhite(void*) {
    return 0xFFFFFFFF;
}
// Alpha is the top byte, so this is fully opaque.
inline uint32_t NearWhite(void*) {
    return 0xFFFAFAFA;
}

} // namespace prop
