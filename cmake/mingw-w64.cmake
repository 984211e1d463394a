# SPDX-License-Identifier: MIT
# Cross-building for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix: the
# POSIX thread model, which std::thread and Qt need). Used for Qt, GMP and MPFR in
# scripts/windows-deps and for the windows preset. WINDOWS_DEPS_PREFIX is the folder those were
# installed into: by default the last one scripts/windows-deps made.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_TRIPLET}-windres)

if(NOT DEFINED WINDOWS_DEPS_PREFIX AND NOT DEFINED ENV{WINDOWS_DEPS_BUILDING})
    if(DEFINED ENV{VECTOR_GEOMETRY_CACHE})
        set(cache $ENV{VECTOR_GEOMETRY_CACHE})
    elseif(DEFINED ENV{XDG_CACHE_HOME})
        set(cache $ENV{XDG_CACHE_HOME}/vector-geometry)
    else()
        set(cache $ENV{HOME}/.cache/vector-geometry)
    endif()
    if(NOT EXISTS ${cache}/windows/current/.complete)
        message(FATAL_ERROR "Qt, GMP and MPFR for Windows are not built: run scripts/setup windows")
    endif()
    file(REAL_PATH ${cache}/windows/current WINDOWS_DEPS_PREFIX)
    set(WINDOWS_DEPS_PREFIX ${WINDOWS_DEPS_PREFIX} CACHE PATH
        "Qt, GMP and MPFR built for Windows (scripts/windows-deps)")
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES WINDOWS_DEPS_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLET})
if(WINDOWS_DEPS_PREFIX)
    list(PREPEND CMAKE_FIND_ROOT_PATH ${WINDOWS_DEPS_PREFIX})
    list(PREPEND CMAKE_PREFIX_PATH ${WINDOWS_DEPS_PREFIX})
endif()
# Programs run on the build machine; libraries, headers and packages come from Windows' side.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config (gmpxx, mpfr) sees only Windows' libraries.
if(WINDOWS_DEPS_PREFIX)
    set(ENV{PKG_CONFIG_LIBDIR} ${WINDOWS_DEPS_PREFIX}/lib/pkgconfig)
else()
    set(ENV{PKG_CONFIG_LIBDIR} /usr/${MINGW_TRIPLET}/lib/pkgconfig)
endif()
set(ENV{PKG_CONFIG_PATH} "")
