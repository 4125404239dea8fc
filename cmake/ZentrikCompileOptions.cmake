# Warnings are errors; floating-point contraction is off because progress and
# timing arithmetic must give the same results on every machine.
add_compile_options(-Wall -Wextra -Werror -ffp-contract=off)

# QCoro coroutines need -fcoroutines on GCC 12.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-fcoroutines)
endif()

# GCC 12 at -O3 reports a memcpy of ~2^63 bytes overlapping itself in the
# inlined std::string operator+ (`"x" + std::to_string(n)`); it is a known
# compiler fault (GCC bug 105329), gone in GCC 13.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-restrict)
endif()

option(ZENTRIK_SANITIZE "Build with address and undefined-behaviour sanitizers" OFF)
if(ZENTRIK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
