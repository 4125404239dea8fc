# zentrik_library_headers(<target> <prefix> [<source>]): gives <target> an
# include root of its own in the build tree, holding only <prefix> (such as
# core/timing) as a link to the library's folder (or to <source>). So
# `#include "core/timing/x.h"` resolves only in targets that link the library,
# and the build enforces the dependency direction.
function(zentrik_library_headers target prefix)
  set(source ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARGC GREATER 2)
    set(source ${ARGV2})
  endif()
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  set(link ${root}/${prefix})
  get_filename_component(parent ${link} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT IS_SYMLINK ${link})
    file(CREATE_LINK ${source} ${link} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
