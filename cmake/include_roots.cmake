# One include root for the project's own headers, so that every include line names the folder
# a header comes from ("platform/desktop.h"), and a library shows others only its face.
#
# The root that other targets see holds links to the headers each library names public. A
# library's own sources, and its own tests, see the whole folder under the same path through
# a root of their own, so that its other headers stay private to it: an include of another
# library's internals does not build. Both roots are made anew at every configure, in the
# build tree.

set(TALLISK_PUBLIC_INCLUDE ${PROJECT_BINARY_DIR}/include)
set(TALLISK_OWN_INCLUDE ${PROJECT_BINARY_DIR}/own_include)
file(REMOVE_RECURSE ${TALLISK_PUBLIC_INCLUDE} ${TALLISK_OWN_INCLUDE})

# tallisk_library_headers(TARGET PUBLIC header...): TARGET is the library of the current
# folder; the headers listed are its face.
function(tallisk_library_headers target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PUBLIC")
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(own_root ${TALLISK_OWN_INCLUDE}/${target})
  get_filename_component(folder_parent ${own_root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${folder_parent} ${TALLISK_PUBLIC_INCLUDE}/${folder})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${own_root}/${folder} SYMBOLIC)
  foreach(header IN LISTS arg_PUBLIC)
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${header})
      message(FATAL_ERROR "${target}: no public header ${folder}/${header}")
    endif()
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header}
         ${TALLISK_PUBLIC_INCLUDE}/${folder}/${header} SYMBOLIC)
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL INTERFACE_LIBRARY)
    target_include_directories(${target} INTERFACE ${TALLISK_PUBLIC_INCLUDE})
  else()
    target_include_directories(${target} PUBLIC ${TALLISK_PUBLIC_INCLUDE} PRIVATE ${own_root})
    set_target_properties(${target} PROPERTIES TALLISK_OWN_ROOT ${own_root})
  endif()
endfunction()

# tallisk_sees_internals(TARGET LIBRARY): a test of LIBRARY's internals includes them as the
# library's own sources do.
function(tallisk_sees_internals target library)
  target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:${library},TALLISK_OWN_ROOT>)
endfunction()

# tallisk_test_headers(): the targets of the current folder and below include the tests' own
# helpers by their path from the project's root ("tests/support/gui_fixture.h").
function(tallisk_test_headers)
  set(test_root ${PROJECT_BINARY_DIR}/test_include)
  file(REMOVE_RECURSE ${test_root})
  file(MAKE_DIRECTORY ${test_root})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/tests ${test_root}/tests SYMBOLIC)
  include_directories(${test_root})
endfunction()
