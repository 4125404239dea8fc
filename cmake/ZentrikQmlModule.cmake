# zentrik_qml_module(<name> ALIAS <alias> URI <uri> [QML_FILES <files…>])
# Makes the static library <name>_module (created by the caller) the QML
# module <uri> (resources under qrc:/qt/qml, files in <build>/qml/<uri path>),
# and <name>, an INTERFACE target named <alias>, that links it whole: nothing
# references a module's QML type registration, so a plain static link drops it.
function(zentrik_qml_module name)
  cmake_parse_arguments(ARG "" "ALIAS;URI" "QML_FILES" ${ARGN})
  string(REPLACE "." "/" uri_path "${ARG_URI}")
  qt_add_qml_module(${name}_module
    URI ${ARG_URI}
    VERSION 1.0
    RESOURCE_PREFIX /qt/qml
    OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/qml/${uri_path}
    NO_PLUGIN
    QML_FILES ${ARG_QML_FILES})
  add_library(${name} INTERFACE)
  add_library(${ARG_ALIAS} ALIAS ${name})
  target_link_libraries(${name} INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}_module>")
endfunction()
