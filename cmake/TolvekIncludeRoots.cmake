# Include roots that reach one folder each, so that a target reaches only the headers of the
# folders it links and the compiler refuses the others.
#
# Includes are written from the project root ("scene/CRoom.h"). A folder's root is a directory of
# the build tree that holds nothing but a link named like the folder to the folder itself:
# build/include-roots/scene/scene -> <project>/scene. A target gives its own folder's root to its
# users (PUBLIC or INTERFACE), so that linking a target brings the roots of what it links with it.

# tolvek_include_root(<target> <PUBLIC|PRIVATE|INTERFACE> <folder>): folder is relative to the
# project root, such as "scene" or "tests/support".
function(tolvek_include_root target scope folder)
  string(REPLACE "/" "-" name "${folder}")
  set(root ${CMAKE_BINARY_DIR}/include-roots/${name})
  set(link ${root}/${folder})
  set(destination ${PROJECT_SOURCE_DIR}/${folder})
  if(NOT IS_DIRECTORY ${destination})
    message(FATAL_ERROR "tolvek_include_root: no folder ${folder} in the project")
  endif()
  set(current "")
  if(IS_SYMLINK ${link})
    file(READ_SYMLINK ${link} current)
  endif()
  if(NOT current STREQUAL destination)
    get_filename_component(parent ${link} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${destination} ${link} SYMBOLIC)
  endif()
  target_include_directories(${target} ${scope} ${root})
endfunction()
