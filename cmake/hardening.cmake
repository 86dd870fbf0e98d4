# Debian's hardening, as dpkg-buildflags gives it with hardening=+all: fortified
# libc calls, a stack protector, format checks, a read-only relocation table
# bound at start (relro, now) and a position-independent program. Not in the
# sanitizer and fuzz builds, whose run-times replace the same calls and which
# nobody ships, nor in the Windows build, which is no ELF program.
if(NOT QUELLIX_HARDENING OR WIN32 OR QUELLIX_SANITIZE OR QUELLIX_FUZZ)
  return()
endif()
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
# Fortification needs the optimiser; a compiler that defines it already is
# given our level rather than a redefinition warning.
add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
add_link_options(LINKER:-z,relro LINKER:-z,now)
