# The client program qvld: the start-up, the game window and the shut-down on top of
# the subsystem libraries.
file(GLOB _shell_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/main/src/*.cpp)
add_library(rhm_shell STATIC ${_shell_sources})
# The program's headers keep their bare names ("ProgramWiring.h").
target_include_directories(rhm_shell PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/main/include/shell)
target_link_libraries(rhm_shell PUBLIC rhm_app rhm_appdialogs rhm_net tarvofl platform_video platform_winmsg)
target_link_libraries(rhm_shell PUBLIC rhm_ui rhm_scene tarvofox_fl)
target_link_libraries(rhm_shell PUBLIC rhm_items)
add_executable(qvld ${CMAKE_CURRENT_SOURCE_DIR}/main/main.cpp)
target_link_libraries(qvld PRIVATE rhm_shell)
