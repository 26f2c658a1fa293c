# Compiler settings every target links: warnings in one place, and the
# floating-point rules the program's numbers depend on.

add_library(project_warnings INTERFACE)
target_compile_options(project_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wdouble-promotion
  -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Woverloaded-virtual
  -Wnull-dereference -Wimplicit-fallthrough -Wfloat-conversion)

add_library(project_options INTERFACE)
# Every Extended operation must be rounded once, as written: no fused
# multiply-add, no reassociation.
target_compile_options(project_options INTERFACE -ffp-contract=off -fno-fast-math)

# Every target must agree on which form Extended takes (rtl/Extended.h).
if(PVORBEL_SOFT_EXTENDED)
  target_compile_definitions(project_options INTERFACE PVORBEL_SOFT_EXTENDED)
endif()

if(PVORBEL_SANITIZE)
  target_compile_options(project_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(project_options INTERFACE -fsanitize=address,undefined)
endif()

# WebAssembly: emscripten turns C++ exceptions off unless asked; the program
# raises its errors as exceptions.
if(EMSCRIPTEN)
  target_compile_options(project_options INTERFACE -fexceptions)
  target_link_options(project_options INTERFACE -fexceptions)
endif()
