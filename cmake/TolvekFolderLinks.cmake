# The folders each folder of the project may include, taken from CMake's own target graph: the
# include check (tests/structure) compares the code's includes with this file.
#
# A folder may include its own headers and those of every folder whose target one of its targets
# links, directly (PUBLIC or PRIVATE) or through the PUBLIC links of those targets. A target's
# folder is the first folder of its CMakeLists below the project root; below tests/ it is
# tests/<folder>. Targets marked TOLVEK_INCLUDE_PROBE (the compiler's probes of tests/structure,
# which include out of their reach on purpose) are passed over.

# Every target made by dir and the directories below it.
function(_tolvek_directory_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    _tolvek_directory_targets(${subdir} subTargets)
    list(APPEND targets ${subTargets})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The folder that a folder below the project root belongs to: its first folder, or tests/<folder>
# below tests/. The include check (CheckFolderIncludes.cmake) uses it too.
function(tolvek_folder_of relativeDir out)
  string(REPLACE "/" ";" parts "${relativeDir}")
  list(GET parts 0 folder)
  list(LENGTH parts count)
  if(folder STREQUAL "tests" AND count GREATER 1)
    list(GET parts 1 subfolder)
    set(folder tests/${subfolder})
  endif()
  set(${out} ${folder} PARENT_SCOPE)
endfunction()

function(_tolvek_target_folder target out)
  get_target_property(dir ${target} SOURCE_DIR)
  file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${dir})
  tolvek_folder_of("${relative}" folder)
  set(${out} ${folder} PARENT_SCOPE)
endfunction()

# The project targets among a list of link items (generator expressions and outside libraries
# left out, aliases resolved).
function(_tolvek_project_targets items out)
  set(targets)
  foreach(item IN LISTS items)
    if(item MATCHES "^\\$<" OR NOT TARGET "${item}")
      continue()
    endif()
    get_target_property(aliased ${item} ALIASED_TARGET)
    if(aliased)
      set(item ${aliased})
    endif()
    get_target_property(imported ${item} IMPORTED)
    if(NOT imported)
      list(APPEND targets ${item})
    endif()
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Writes "<folder>: <linked folders>" per folder into file.
function(tolvek_write_folder_links file)
  _tolvek_directory_targets(${PROJECT_SOURCE_DIR} allTargets)
  set(folders)
  foreach(target IN LISTS allTargets)
    get_target_property(type ${target} TYPE)
    get_target_property(probe ${target} TOLVEK_INCLUDE_PROBE)
    if(type STREQUAL "UTILITY" OR probe)
      continue()
    endif()
    _tolvek_target_folder(${target} folder)
    string(MAKE_C_IDENTIFIER "${folder}" key)
    list(APPEND folders ${folder})

    # The target's own links; an interface library's are those it gives its users.
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(links ${target} LINK_LIBRARIES)
    endif()
    _tolvek_project_targets("${links}" pending)
    set(seen)
    while(pending)
      list(POP_FRONT pending linked)
      if(linked IN_LIST seen)
        continue()
      endif()
      list(APPEND seen ${linked})
      _tolvek_target_folder(${linked} linkedFolder)
      list(APPEND linked_${key} ${linkedFolder})
      # What the linked target passes on: its PUBLIC and INTERFACE links ($<LINK_ONLY:...>, a
      # static library's PRIVATE links, pass nothing on to include).
      get_target_property(passed ${linked} INTERFACE_LINK_LIBRARIES)
      _tolvek_project_targets("${passed}" passedTargets)
      list(APPEND pending ${passedTargets})
    endwhile()
  endforeach()

  list(REMOVE_DUPLICATES folders)
  list(SORT folders)
  set(text "")
  foreach(folder IN LISTS folders)
    string(MAKE_C_IDENTIFIER "${folder}" key)
    set(linkedFolders ${linked_${key}})
    if(linkedFolders)
      list(REMOVE_DUPLICATES linkedFolders)
      list(REMOVE_ITEM linkedFolders ${folder})
      list(SORT linkedFolders)
    endif()
    list(JOIN linkedFolders " " joined)
    string(APPEND text "${folder}: ${joined}\n")
  endforeach()
  file(WRITE ${file} "${text}")
endfunction()
