# korvane_ui: everything that needs a window. The files of every subsystem's `ui/` folder, Main and its
# screens (main/*.cpp but the program's entry point), the kit's Qt Quick primitives and sound playback.
find_package(Qt6 6.4 REQUIRED COMPONENTS Gui Qml Quick)
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)

add_subdirectory(${CMAKE_CURRENT_SOURCE_DIR}/kit/qml)

file(GLOB KORVANE_UI_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/*/ui/*.cpp
  ${PROJECT_SOURCE_DIR}/main/*.cpp
  ${PROJECT_SOURCE_DIR}/main/screens/*.cpp
)
# The program's entry points and what they share belong to the program itself (main/CMakeLists.txt).
list(FILTER KORVANE_UI_SOURCES EXCLUDE REGEX "/main/(main|tools_[^/]*|content_tools[^/]*)\\.cpp$")
if(NOT KORVANE_SDL_AT_FIRST_USE)
  list(FILTER KORVANE_UI_SOURCES EXCLUDE REGEX "/platform/ui/sdl_library\\.cpp$")
endif()
add_library(korvane_ui STATIC ${KORVANE_UI_SOURCES})
# The titles' outline is computed pixel by pixel in loops written for the compiler's vector code, which
# GCC at -O2 only makes where a loop needs no remainder: its full cost model is asked for there.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/kit/ui/outlined_text.cpp PROPERTIES COMPILE_OPTIONS "-fvect-cost-model=dynamic")
endif()
set_target_properties(korvane_ui PROPERTIES AUTOMOC ON)
# The kit's native items (declared with QML_ELEMENT where they are defined) form the module Korvane.Native.
# Its qmldir and type description go to build/qml, where qmllint and editors find them; the kit registers
# the types itself when it is given its engine (kit::set_engine), since nothing loads a plugin for them.
qt_add_qml_module(korvane_ui
  URI Korvane.Native
  VERSION 1.0
  RESOURCE_PREFIX /
  NO_PLUGIN
  OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/qml/Korvane/Native
  DEPENDENCIES QtQuick
)
# The generated registration names each header by its file name alone.
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/korvane_ui_qmltyperegistrations.cpp
  PROPERTIES INCLUDE_DIRECTORIES ${CMAKE_CURRENT_SOURCE_DIR}/kit/ui)
target_include_directories(korvane_ui PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR})
target_link_libraries(korvane_ui
  PUBLIC korvane_core korvane_kit_qml Qt6::Gui Qt6::Qml Qt6::Quick
  PRIVATE korvane_flags ${CMAKE_DL_LIBS})  # dlopen: kit/ui/imports_ahead.cpp, platform/ui/sdl_library.cpp
if(KORVANE_SDL_AT_FIRST_USE)
  # SDL's headers only: sdl_library.cpp defines the functions the game calls and opens the libraries.
  target_include_directories(korvane_ui PRIVATE
    $<TARGET_PROPERTY:SDL2::SDL2,INTERFACE_INCLUDE_DIRECTORIES>
    $<TARGET_PROPERTY:SDL2_mixer::SDL2_mixer,INTERFACE_INCLUDE_DIRECTORIES>)
  target_compile_definitions(korvane_ui PUBLIC KORVANE_SDL_AT_FIRST_USE)
else()
  target_link_libraries(korvane_ui PRIVATE SDL2::SDL2 SDL2_mixer::SDL2_mixer)
endif()
# The window icon, from the same pictures as the installed icons (main/desktop_identity.cpp).
qt_add_resources(korvane_ui korvane_icons
  PREFIX /korvane/icons
  BASE ${PROJECT_SOURCE_DIR}/packaging/icons
  FILES
    ${PROJECT_SOURCE_DIR}/packaging/icons/16.png ${PROJECT_SOURCE_DIR}/packaging/icons/22.png
    ${PROJECT_SOURCE_DIR}/packaging/icons/24.png ${PROJECT_SOURCE_DIR}/packaging/icons/32.png
    ${PROJECT_SOURCE_DIR}/packaging/icons/48.png ${PROJECT_SOURCE_DIR}/packaging/icons/64.png
    ${PROJECT_SOURCE_DIR}/packaging/icons/128.png ${PROJECT_SOURCE_DIR}/packaging/icons/256.png
    ${PROJECT_SOURCE_DIR}/packaging/icons/512.png)
