# zentrik_check_layers(): refuses a library of src/ that links one of a layer
# above its own. The layers, lowest first: core (src/core), then kit (src/kit)
# and features (src/features) on one side and platform (src/platform) on the
# other, then app (src/app and App itself). Each may link its own layer and
# the ones below it; libs/ and system libraries are below all of them. With
# zentrik_library_headers(), which makes a header resolve only in targets that
# link its library, this keeps every include pointing down.

set(zentrik_layers_allowed_core core)
set(zentrik_layers_allowed_kit core kit)
set(zentrik_layers_allowed_features core kit features)
set(zentrik_layers_allowed_platform core platform)
set(zentrik_layers_allowed_app core kit features platform app)

# The layer of a target: the folder of src/ it is defined in, "" outside src/.
function(zentrik_layer_of target out)
  get_target_property(aliased ${target} ALIASED_TARGET)
  if(aliased)
    set(target ${aliased})
  endif()
  get_target_property(dir ${target} SOURCE_DIR)
  file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR}/src ${dir})
  if(relative MATCHES "^\\.\\.")
    set(${out} "" PARENT_SCOPE)
  elseif(relative MATCHES "^(core|kit|features|platform|app)(/|$)")
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  else()
    set(${out} app PARENT_SCOPE)
  endif()
endfunction()

function(zentrik_targets_under dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    zentrik_targets_under(${subdir} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(zentrik_check_layers)
  zentrik_targets_under(${PROJECT_SOURCE_DIR}/src targets)
  foreach(target IN LISTS targets)
    zentrik_layer_of(${target} layer)
    set(links)
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(value ${target} ${property})
      if(value)
        list(APPEND links ${value})
      endif()
    endforeach()
    foreach(link IN LISTS links)
      # A target named inside a generator expression ($<LINK_LIBRARY:…,name>).
      string(REGEX REPLACE "^\\$<[A-Z_]+:([A-Z_]+,)?([^>]+)>$" "\\2" name "${link}")
      if(NOT TARGET ${name})
        continue()
      endif()
      zentrik_layer_of(${name} linked)
      if(linked AND NOT linked IN_LIST zentrik_layers_allowed_${layer})
        message(FATAL_ERROR
          "${target} (${layer}) links ${name} (${linked}): ${layer} may link only ${zentrik_layers_allowed_${layer}}")
      endif()
    endforeach()
  endforeach()
endfunction()
