# The libraries that the desktop takes from Debian, compiled for the page from the same Debian
# source packages (make web fetches them into VEXILO_DEBIAN_SOURCES with web/debian-sources.sh),
# with the page's own flags, as the targets that the desktop's find_package gives.
set(VEXILO_DEBIAN_SOURCES "" CACHE PATH "Where make web unpacks the Debian sources of the page's libraries")
set(VEXILO_DEBIAN_LIBRARIES muparser giflib)
foreach(source ${VEXILO_DEBIAN_LIBRARIES})
  if(NOT EXISTS "${VEXILO_DEBIAN_SOURCES}/${source}")
    message(FATAL_ERROR "The page compiles Debian's ${source} source package, which is not in "
                        "VEXILO_DEBIAN_SOURCES (${VEXILO_DEBIAN_SOURCES}): build the page with make web")
  endif()
endforeach()

# The formula's parser, without its self-test and its C interface.
set(muparser_dir ${VEXILO_DEBIAN_SOURCES}/muparser)
file(GLOB muparser_sources ${muparser_dir}/src/*.cpp)
list(FILTER muparser_sources EXCLUDE REGEX "muParser(DLL|Test)\\.cpp$")
add_library(muparser STATIC ${muparser_sources})
vexilo_page_compiles_for_size(${muparser_sources})
target_include_directories(muparser SYSTEM PUBLIC ${muparser_dir}/include)
target_compile_definitions(muparser PUBLIC MUPARSER_STATIC)
# Its assertions name their source file: by its place in the package, so that the page's bytes do
# not depend on the folder it was built in.
target_compile_options(muparser PRIVATE -fmacro-prefix-map=${muparser_dir}/=muparser/)
add_library(muparser::muparser ALIAS muparser)

# The animation's encoder: the library's own sources, as giflib's Makefile lists them.
enable_language(C)
set(giflib_dir ${VEXILO_DEBIAN_SOURCES}/giflib)
add_library(gif STATIC ${giflib_dir}/dgif_lib.c ${giflib_dir}/egif_lib.c ${giflib_dir}/gifalloc.c
                       ${giflib_dir}/gif_err.c ${giflib_dir}/gif_font.c ${giflib_dir}/gif_hash.c
                       ${giflib_dir}/openbsd-reallocarray.c ${giflib_dir}/quantize.c)
target_include_directories(gif SYSTEM PUBLIC ${giflib_dir})
add_library(GIF::GIF ALIAS gif)
