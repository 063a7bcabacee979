# Source collection shared by every folder.
#
# Files ending in _win32.cpp call the Win32 API and are compiled only into the
# Windows build; files ending in _posix.cpp are their native stand-ins.  Every
# other source is portable and goes into both builds.
function(sorvader_collect_sources out_var)
  set(collected)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
         "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND collected ${found})
  endforeach()
  if(WIN32)
    list(FILTER collected EXCLUDE REGEX "_posix\\.cpp$")
  else()
    list(FILTER collected EXCLUDE REGEX "_win32\\.cpp$")
  endif()
  list(SORT collected)
  set(${out_var} ${collected} PARENT_SCOPE)
endfunction()
