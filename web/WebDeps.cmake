# The libraries of the browser build, made without any of Emscripten's downloaded ports:
# header-only ones straight from Debian's packages, the stb implementations compiled here and
# Bullet compiled from Debian's own source (scripts/web.sh fetches it into build/web-deps/).
# They take the names the desktop build finds through CMake and pkg-config, so the rest of the
# build lists the same targets.
set(GRAVERUN_WEB_BULLET_SOURCE "" CACHE PATH "Bullet's source tree (Debian's bullet source package)")
if(NOT EXISTS "${GRAVERUN_WEB_BULLET_SOURCE}/src/btBulletDynamicsAll.cpp")
  message(FATAL_ERROR "GRAVERUN_WEB_BULLET_SOURCE: no Bullet source at '${GRAVERUN_WEB_BULLET_SOURCE}'")
endif()

enable_language(C)  # the stb implementations
add_link_options("SHELL:--js-library ${CMAKE_CURRENT_LIST_DIR}/function_table_mirror.js")
# CMake knows no whole-archive linking for Emscripten; its linker takes GNU ld's flags.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE
  "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# Only the wanted folders of /usr/include: the host's C library headers must stay out of reach.
set(host_include "${CMAKE_BINARY_DIR}/host-include")
file(MAKE_DIRECTORY "${host_include}")
foreach(folder glm nlohmann stb)
  if(NOT EXISTS "/usr/include/${folder}")
    message(FATAL_ERROR "/usr/include/${folder} is missing (scripts/install-deps.sh installs it)")
  endif()
  file(CREATE_LINK "/usr/include/${folder}" "${host_include}/${folder}" SYMBOLIC)
endforeach()

add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE "${host_include}")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${host_include}")

add_library(graverun_web_stb STATIC "${CMAKE_CURRENT_LIST_DIR}/stb_implementations.c")
target_include_directories(graverun_web_stb SYSTEM PUBLIC "${host_include}/stb")
target_compile_options(graverun_web_stb PRIVATE -w)
add_library(PkgConfig::STB INTERFACE IMPORTED)
target_link_libraries(PkgConfig::STB INTERFACE graverun_web_stb)

# Bullet's own one-file-per-library sources; always optimised, as Debian ships it.
set(bullet_src "${GRAVERUN_WEB_BULLET_SOURCE}/src")
add_library(graverun_web_bullet STATIC
  "${bullet_src}/btLinearMathAll.cpp"
  "${bullet_src}/btBulletCollisionAll.cpp"
  "${bullet_src}/btBulletDynamicsAll.cpp")
target_include_directories(graverun_web_bullet SYSTEM PUBLIC "${bullet_src}")
target_compile_options(graverun_web_bullet PRIVATE -O2 -w)
# Each of these files already joins a whole library; they cannot be joined with each other.
set_target_properties(graverun_web_bullet PROPERTIES UNITY_BUILD OFF)
add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_link_libraries(PkgConfig::BULLET INTERFACE graverun_web_bullet)

if(GRAVERUN_TESTS)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
  # Its own list names them GTest::gtest, GTest::gmock and GTest::gtest_main too.
  foreach(name gtest gmock gtest_main)
    target_compile_options(${name} PRIVATE -w)
    set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
  endforeach()
endif()
