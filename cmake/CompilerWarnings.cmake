# bridal_set_warnings(<target>): the one place that sets warnings on every target.
function(bridal_set_warnings target)
  set(flags
    -Wall                 # the usual suspects
    -Wextra               # reasonable and standard
    -Wpedantic            # non-standard C++ is used
    -Wshadow              # a variable hides one from an outer scope
    -Wconversion          # implicit conversions that may lose data
    -Wsign-conversion     # implicit conversions that change sign
    -Wold-style-cast      # C-style casts
    -Wnon-virtual-dtor    # a class with virtual functions has a non-virtual destructor
    -Woverloaded-virtual  # an overload hides a virtual function
    -Wnull-dereference    # a null dereference is detected on some path
    -Wcast-align          # a cast raises the required alignment
    -Wunused              # anything unused
    -Wdouble-promotion    # float promoted to double implicitly
    -Wformat=2            # printf-style format security
    -Wimplicit-fallthrough # a switch case falls through without [[fallthrough]]
    -Wmisleading-indentation # indentation implies blocks where there are none
  )
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    return()
  endif()
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${flags}>)
  if(BRIDAL_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Third-party headers are included as system headers so their warnings stay out.
function(bridal_system_includes target)
  get_target_property(dirs ${target} INTERFACE_INCLUDE_DIRECTORIES)
  if(dirs)
    set_target_properties(${target} PROPERTIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${dirs}")
  endif()
endfunction()
