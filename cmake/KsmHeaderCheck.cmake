# Every header of src/ compiles on its own: one generated source per header
# includes it alone (twice, so a missing include guard shows too), built
# without the precompiled header that would otherwise hide a missing include.
# Headers of windows compile against kestrum_ui, the others against
# kestrum_core alone, as the layers say. Nothing is linked: the objects are
# thrown away.
file(GLOB_RECURSE KSM_HEADERS_TO_CHECK CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.h)
set(KSM_CORE_HEADER_CHECKS)
set(KSM_UI_HEADER_CHECKS)
foreach(h IN LISTS KSM_HEADERS_TO_CHECK)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/src ${h})
  string(MAKE_C_IDENTIFIER "${rel}" stem)
  set(check ${CMAKE_BINARY_DIR}/header_check/${stem}.cpp)
  set(text "#include \"${rel}\"\n#include \"${rel}\"\n")
  # Written only when it changes, so a new configure rebuilds nothing.
  if(EXISTS ${check})
    file(READ ${check} old)
  else()
    set(old "")
  endif()
  if(NOT old STREQUAL text)
    file(WRITE ${check} "${text}")
  endif()
  if(rel MATCHES "^(app|controls)/" OR rel MATCHES "/ui/")
    list(APPEND KSM_UI_HEADER_CHECKS ${check})
  else()
    list(APPEND KSM_CORE_HEADER_CHECKS ${check})
  endif()
endforeach()

add_library(ksm_header_check_core OBJECT ${KSM_CORE_HEADER_CHECKS})
target_link_libraries(ksm_header_check_core PRIVATE kestrum_core)
add_library(ksm_header_check_ui OBJECT ${KSM_UI_HEADER_CHECKS})
target_link_libraries(ksm_header_check_ui PRIVATE kestrum_ui)
set_target_properties(ksm_header_check_core ksm_header_check_ui PROPERTIES
  AUTOMOC OFF UNITY_BUILD OFF DISABLE_PRECOMPILE_HEADERS ON)
# Only the compiler's reading of the header counts: no sanitizers, no debug
# information, nothing optimised.
foreach(t ksm_header_check_core ksm_header_check_ui)
  target_compile_options(${t} PRIVATE -fno-sanitize=all -g0 -O0)
endforeach()
