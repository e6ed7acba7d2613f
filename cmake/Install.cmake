# What `cmake --install` puts where, under any prefix; the Debian package (cmake/Package.cmake)
# is this same install under /usr. The programs go to bin/, the user guide to share/quilmere/,
# the desktop entry, icons, AppStream description and manual pages to their places under share/.
# Included from the top-level CMakeLists.txt once the targets exist.
include(GNUInstallDirs)

# Installed directories are world-readable whatever the umask of the machine that installs.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(QUILMERE_DATA_DIR ${CMAKE_INSTALL_DATADIR}/quilmere)
set(QUILMERE_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/quilmere)

# Shown by software centres and packaged in the Debian control file; set them when building a
# release.
set(QUILMERE_APP_ID "io.github.quilmere.Quilmere" CACHE STRING "AppStream component id")
set(QUILMERE_HOMEPAGE "https://github.com/quilmere/quilmere" CACHE STRING
    "Project home page named by the AppStream description and the package")
set(QUILMERE_SCREENSHOT_URL
    "https://raw.githubusercontent.com/quilmere/quilmere/HEAD/docs/screenshot.png" CACHE STRING
    "Address of docs/screenshot.png as published, for software centres")
# The repository states no licence; SPDX's name for all rights reserved.
set(QUILMERE_LICENSE "LicenseRef-proprietary" CACHE STRING
    "SPDX licence expression of the program, for the AppStream description")

# The newest entry of data/changelog is the release: its version must be the project's, and
# its date is the release date that the AppStream description gives.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/data/changelog")
file(STRINGS "${PROJECT_SOURCE_DIR}/data/changelog" quilmere_changelog)
list(GET quilmere_changelog 0 quilmere_changelog_head)
if(NOT quilmere_changelog_head MATCHES "^quilmere \\(([^)]+)\\)"
   OR NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "data/changelog starts with \"${quilmere_changelog_head}\"; "
                        "its newest entry must be version ${PROJECT_VERSION}")
endif()
list(FILTER quilmere_changelog INCLUDE REGEX "^ -- ")
list(GET quilmere_changelog 0 quilmere_changelog_trailer)
if(NOT quilmere_changelog_trailer MATCHES
   ", ([0-9][0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    message(FATAL_ERROR "data/changelog: no date in \"${quilmere_changelog_trailer}\"")
endif()
set(quilmere_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND quilmere_months "${CMAKE_MATCH_2}" quilmere_month)
math(EXPR quilmere_month "${quilmere_month} + 1" OUTPUT_FORMAT DECIMAL)
if(quilmere_month LESS 10)
    set(quilmere_month "0${quilmere_month}")
endif()
set(QUILMERE_RELEASE_DATE "${CMAKE_MATCH_3}-${quilmere_month}-${CMAKE_MATCH_1}")

# Manual pages and the changelog are installed compressed, as Debian does: gzip -9n leaves out
# the name and time, so the same source gives the same bytes.
set(quilmere_gzipped)
function(quilmere_gzip source output)
    add_custom_command(OUTPUT "${output}"
        COMMAND ${CMAKE_COMMAND} -E copy "${source}" "${output}.tmp"
        COMMAND gzip -9nf "${output}.tmp"
        COMMAND ${CMAKE_COMMAND} -E rename "${output}.tmp.gz" "${output}"
        DEPENDS "${source}"
        VERBATIM
    )
    set(quilmere_gzipped ${quilmere_gzipped} "${output}" PARENT_SCOPE)
endfunction()

set(quilmere_man_pages quilmere-format)
if(TARGET quilmere)
    list(APPEND quilmere_man_pages quilmere quilmere-launcher)
endif()
foreach(page IN LISTS quilmere_man_pages)
    configure_file("${PROJECT_SOURCE_DIR}/data/man/${page}.1" "${PROJECT_BINARY_DIR}/man/${page}.1"
                   @ONLY)
    quilmere_gzip("${PROJECT_BINARY_DIR}/man/${page}.1" "${PROJECT_BINARY_DIR}/man/${page}.1.gz")
    install(FILES "${PROJECT_BINARY_DIR}/man/${page}.1.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

quilmere_gzip("${PROJECT_SOURCE_DIR}/data/changelog" "${PROJECT_BINARY_DIR}/doc/changelog.gz")
install(FILES "${PROJECT_SOURCE_DIR}/data/copyright" "${PROJECT_BINARY_DIR}/doc/changelog.gz"
        DESTINATION ${QUILMERE_DOC_DIR})

add_custom_target(quilmere_compressed_docs ALL DEPENDS ${quilmere_gzipped})

if(TARGET quilmere)
    set(QUILMERE_README "${PROJECT_SOURCE_DIR}/data/read me.txt")
    # In the build tree the guide lies beside the program; copy_if_different makes the step
    # cheap and keeps the copy current.
    add_custom_target(quilmere_readme ALL
        COMMAND ${CMAKE_COMMAND} -E make_directory "$<TARGET_FILE_DIR:quilmere>"
        COMMAND ${CMAKE_COMMAND} -E copy_if_different "${QUILMERE_README}"
                "$<TARGET_FILE_DIR:quilmere>/read me.txt"
        COMMENT "Copying read me.txt beside quilmere"
        VERBATIM
    )
    add_dependencies(quilmere quilmere_readme)
    # Installed, it lies in the data folder, which the program finds relative to itself.
    install(FILES "${QUILMERE_README}" DESTINATION ${QUILMERE_DATA_DIR})
    file(RELATIVE_PATH quilmere_data_from_bin "${CMAKE_INSTALL_FULL_BINDIR}"
         "${CMAKE_INSTALL_FULL_DATADIR}/quilmere")
    target_compile_definitions(quilmere_ui PRIVATE
        "QUILMERE_DATA_FROM_BIN=\"${quilmere_data_from_bin}/\"")

    # The desktop entry starts the program through this script, which finds it beside itself.
    install(PROGRAMS "${PROJECT_SOURCE_DIR}/data/quilmere-launcher"
            DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES "${PROJECT_SOURCE_DIR}/data/quilmere.desktop"
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES "${PROJECT_SOURCE_DIR}/data/quilmere.svg"
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    install(FILES "${PROJECT_SOURCE_DIR}/data/quilmere.png"
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

    set(QUILMERE_METAINFO "${PROJECT_BINARY_DIR}/${QUILMERE_APP_ID}.metainfo.xml")
    configure_file("${PROJECT_SOURCE_DIR}/data/quilmere.metainfo.xml.in" "${QUILMERE_METAINFO}"
                   @ONLY)
    install(FILES "${QUILMERE_METAINFO}" DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()
