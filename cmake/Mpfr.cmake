# MPFR (Debian's libmpfr-dev) as the target mpfr::mpfr, where it is
# installed: an oracle for tests and tools, never linked into the program.
if(NOT TARGET mpfr::mpfr)
  find_library(MPFR_LIBRARY mpfr)
  find_library(GMP_LIBRARY gmp)
  find_path(MPFR_INCLUDE_DIR mpfr.h)
  if(MPFR_LIBRARY AND GMP_LIBRARY AND MPFR_INCLUDE_DIR)
    add_library(mpfr::mpfr INTERFACE IMPORTED GLOBAL)
    target_include_directories(mpfr::mpfr INTERFACE ${MPFR_INCLUDE_DIR})
    target_link_libraries(mpfr::mpfr INTERFACE ${MPFR_LIBRARY} ${GMP_LIBRARY})
  endif()
endif()
