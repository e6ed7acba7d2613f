# The user guide beside the program, in the build tree and when installed, plus the desktop
# entry with its launcher script and the icon. Included from the top-level CMakeLists.txt once
# the targets exist.
include(GNUInstallDirs)

if(TARGET quilmere)
    # The program looks for its guide in its own directory, so the built program gets a copy
    # beside it too; copy_if_different makes the step cheap and keeps the copy current.
    set(QUILMERE_README "${PROJECT_SOURCE_DIR}/data/read me.txt")
    add_custom_target(quilmere_readme ALL
        COMMAND ${CMAKE_COMMAND} -E make_directory "$<TARGET_FILE_DIR:quilmere>"
        COMMAND ${CMAKE_COMMAND} -E copy_if_different "${QUILMERE_README}"
                "$<TARGET_FILE_DIR:quilmere>/read me.txt"
        COMMENT "Copying read me.txt beside quilmere"
        VERBATIM
    )
    add_dependencies(quilmere quilmere_readme)

    install(FILES "${QUILMERE_README}" DESTINATION ${CMAKE_INSTALL_BINDIR})
    # The desktop entry starts the program through this script, which finds it beside itself.
    install(PROGRAMS "${PROJECT_SOURCE_DIR}/data/quilmere-launcher"
            DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES "${PROJECT_SOURCE_DIR}/data/quilmere.desktop"
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES "${PROJECT_SOURCE_DIR}/data/quilmere.svg"
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    install(FILES "${PROJECT_SOURCE_DIR}/data/quilmere.png"
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
endif()
