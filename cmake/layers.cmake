# The layers of the Linux build from the bottom up: for each, the folders of
# its sources and the layers it links directly. Everything a layer's
# libraries give it lies below it; nothing above it may be reached, by a link
# (cmake/layering.cmake) or by an include (cmake/check_layer_includes.cmake).
set(QUELLIX_LAYERS resources gdi kernel password locker_link user dialog headless x11 wayland gtk
                   components platform system startup renderer locker)

set(QUELLIX_LAYER_FOLDERS_resources res)
set(QUELLIX_LAYER_FOLDERS_gdi platform/gdi)
set(QUELLIX_LAYER_FOLDERS_kernel platform/emu/kernel)
set(QUELLIX_LAYER_FOLDERS_password platform/password)
set(QUELLIX_LAYER_FOLDERS_locker_link platform/locker/link)
set(QUELLIX_LAYER_FOLDERS_user platform/emu/user)
set(QUELLIX_LAYER_FOLDERS_dialog platform/emu/dialog)
set(QUELLIX_LAYER_FOLDERS_headless platform/emu/headless)
set(QUELLIX_LAYER_FOLDERS_x11 platform/emu/x11)
set(QUELLIX_LAYER_FOLDERS_wayland platform/emu/wayland)
set(QUELLIX_LAYER_FOLDERS_gtk platform/emu/gtk)
set(QUELLIX_LAYER_FOLDERS_components platform/components)
# The platform the system sees is its declaration alone: namespace win.
set(QUELLIX_LAYER_FOLDERS_platform platform/win32)
set(QUELLIX_LAYER_FOLDERS_system host scene palette settings random)
set(QUELLIX_LAYER_FOLDERS_startup platform/emu/startup)
# The renderer: a program, not a library, that chooses the headless display.
set(QUELLIX_LAYER_FOLDERS_renderer tools/quellix-render)
# The locker: a program of its own, on the kernel, never on the user layer.
set(QUELLIX_LAYER_FOLDERS_locker platform/locker)

set(QUELLIX_LAYER_LINKS_resources "")
set(QUELLIX_LAYER_LINKS_gdi "")
set(QUELLIX_LAYER_LINKS_kernel "")
set(QUELLIX_LAYER_LINKS_password kernel)
set(QUELLIX_LAYER_LINKS_locker_link "")
set(QUELLIX_LAYER_LINKS_user kernel gdi resources)
set(QUELLIX_LAYER_LINKS_dialog user)
set(QUELLIX_LAYER_LINKS_headless user)
set(QUELLIX_LAYER_LINKS_x11 user locker_link)
set(QUELLIX_LAYER_LINKS_wayland user)
set(QUELLIX_LAYER_LINKS_gtk dialog)
set(QUELLIX_LAYER_LINKS_components user password locker_link)
set(QUELLIX_LAYER_LINKS_platform dialog)
set(QUELLIX_LAYER_LINKS_system platform)
set(QUELLIX_LAYER_LINKS_startup system components x11 wayland gtk locker_link)
set(QUELLIX_LAYER_LINKS_renderer system headless)
set(QUELLIX_LAYER_LINKS_locker kernel password locker_link)

# quellix_layers_below(LAYER OUT): the layers LAYER may reach, itself
# included. The system reaches the platform's declaration only, whatever
# implements it.
function(quellix_layers_below layer out)
  set(reached ${layer})
  set(next ${layer})
  while(next)
    list(POP_FRONT next current)
    if(current STREQUAL platform)
      continue()
    endif()
    foreach(link ${QUELLIX_LAYER_LINKS_${current}})
      if(NOT link IN_LIST reached)
        list(APPEND reached ${link})
        list(APPEND next ${link})
      endif()
    endforeach()
  endwhile()
  set(${out} ${reached} PARENT_SCOPE)
endfunction()
