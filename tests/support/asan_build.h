// RF_ASAN_BUILD is defined in a build under AddressSanitizer: GCC names it with a macro, clang
// only through __has_feature.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define RF_ASAN_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RF_ASAN_BUILD 1
#endif
#endif
