# Warnings are errors; floating-point contraction is off because progress and
# timing arithmetic must give the same results on every machine.
add_compile_options(-Wall -Wextra -Werror -ffp-contract=off)

# QCoro coroutines need -fcoroutines on GCC 12.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-fcoroutines)
endif()

option(ZENTRIK_SANITIZE "Build with address and undefined-behaviour sanitizers" OFF)
if(ZENTRIK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
