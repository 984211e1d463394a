// SPDX-License-Identifier: MIT
#pragma once

// The exact products lean on fma, which the x86-64 baseline lacks: there each one is a library
// call. Functions marked with this are also built for processors that have it, chosen when the
// program loads (an ELF loader's ifunc); fma rounds once either way, so both give the same bits.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__ELF__)
#define WITH_FMA_CLONE __attribute__((target_clones("fma", "default")))
#else
#define WITH_FMA_CLONE
#endif
// For the helpers of such functions, so that they are compiled into each clone rather than
// called as baseline code.
#if defined(__GNUC__)
#define HELPER [[gnu::always_inline]] inline
#else
#define HELPER inline
#endif
