# The SDK: `cmake --install <build> --component sdk` (make install-sdk) puts the engine and toolkit
# headers under <prefix>/include/hop/ with their path inside src/ kept, the two static libraries,
# the CMake package (lib/cmake/hop: imported targets hop::platform and hop::toolkit) and
# lib/pkgconfig/hop.pc. A game then needs only
#     find_package(hop 0.3 CONFIG REQUIRED)
#     target_link_libraries(mygame PRIVATE hop::toolkit)
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(HOP_SDK_FOLDERS platform input animate sprite effects)
set(HOP_CMAKE_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/hop")

# Every header of the SDK's folders but the run-time modules' (loadable/).
foreach(folder IN LISTS HOP_SDK_FOLDERS)
  install(DIRECTORY "${PROJECT_SOURCE_DIR}/src/${folder}" DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/hop"
          COMPONENT sdk FILES_MATCHING PATTERN "*.h" PATTERN "loadable" EXCLUDE)
endforeach()

# The archives keep their file names (libhop_platform.a, libhop_toolkit.a); a game links them
# through hop::platform and hop::toolkit, which link them whole.
# (The archives' export names are used in CMakeLists.txt's hop_link_whole calls.)
set_target_properties(hop_platform PROPERTIES EXPORT_NAME platform_archive)
set_target_properties(hop_toolkit PROPERTIES EXPORT_NAME toolkit_archive)
install(TARGETS hop_platform hop_toolkit hop_sdk_platform hop_sdk_toolkit EXPORT hopTargets
        ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT sdk
        INCLUDES DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}")
install(EXPORT hopTargets NAMESPACE hop:: DESTINATION "${HOP_CMAKE_DIR}" COMPONENT sdk)

configure_package_config_file("${CMAKE_CURRENT_LIST_DIR}/hopConfig.cmake.in"
  "${PROJECT_BINARY_DIR}/sdk/hopConfig.cmake" INSTALL_DESTINATION "${HOP_CMAKE_DIR}")
write_basic_package_version_file("${PROJECT_BINARY_DIR}/sdk/hopConfigVersion.cmake"
  VERSION "${PROJECT_VERSION}" COMPATIBILITY SameMinorVersion)
install(FILES "${PROJECT_BINARY_DIR}/sdk/hopConfig.cmake"
              "${PROJECT_BINARY_DIR}/sdk/hopConfigVersion.cmake"
              "${CMAKE_CURRENT_LIST_DIR}/hopWholeArchive.cmake"
        DESTINATION "${HOP_CMAKE_DIR}" COMPONENT sdk)

# pkg-config: the same flags for builds without CMake. The mixer's headers are needed to build,
# its library is loaded at run time (so it is a private requirement: flags, no -l).
# Its prefix is found from the file's own place, so the prefix given at install time holds.
# One ".." for each folder of <libdir>/pkgconfig leads from the file back to the prefix.
string(REPLACE "/" ";" hop_pc_folders "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
set(hop_pc_up "")
foreach(folder IN LISTS hop_pc_folders)
  if(folder)
    list(APPEND hop_pc_up "..")
  endif()
endforeach()
list(JOIN hop_pc_up "/" HOP_PC_PREFIX)
set(HOP_PC_DL "")
foreach(lib IN LISTS CMAKE_DL_LIBS)
  string(APPEND HOP_PC_DL " -l${lib}")
endforeach()
configure_file("${CMAKE_CURRENT_LIST_DIR}/hop.pc.in" "${PROJECT_BINARY_DIR}/sdk/hop.pc" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/sdk/hop.pc" DESTINATION "${CMAKE_INSTALL_LIBDIR}/pkgconfig"
        COMPONENT sdk)
