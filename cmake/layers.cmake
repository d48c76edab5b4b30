# The layering, checked at every build: each layer's library is linked whole
# (every object of it, used or not) with only the layers below it. Code that
# calls into a layer above, or into a toolkit, leaves a symbol undefined and
# fails this link; a toolkit's header is not even found, since no library
# below the windows links one.
#   platform/ + archive/  <  commands/  <  ui/common/  <  ui/qt/, ui/win32/  <  app/
function(stowix_links_alone library)
  set(check ${library}_links_alone)
  add_executable(${check} ${PROJECT_SOURCE_DIR}/cmake/links_alone.cpp)
  target_link_libraries(${check} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
endfunction()

stowix_links_alone(stowix_archive)
stowix_links_alone(stowix_commands)
stowix_links_alone(stowix_ui_common)
if(TARGET stowix_ui_qt)
  stowix_links_alone(stowix_ui_qt)
endif()
if(TARGET stowix_ui_win32)
  stowix_links_alone(stowix_ui_win32)
endif()
