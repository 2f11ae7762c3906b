# make package: one Debian package per program. Quillbeck needs no browser
# engine, so it is not made to pull in Qt WebEngine; and the programs run
# independently of each other.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pagelark-quillbeck)
set(CPACK_PACKAGE_VENDOR "Pagelark and Quillbeck developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Pagelark and Quillbeck developers <developers@pagelark.invalid>")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL pagelark quillbeck)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
# The libraries come from what the binaries link; what they load at run
# time is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_PAGELARK_PACKAGE_NAME pagelark)
# The browser engine's helper process comes with libqt6webenginecore6-bin,
# which the engine library's own dependency information already names.
set(CPACK_DEBIAN_PAGELARK_PACKAGE_DEPENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PAGELARK_PACKAGE_RECOMMENDS "fonts-noto-cjk | fonts-ipafont-gothic")
# One string, its lines joined by line breaks: a list would put a ';' at the
# start of every line of the long description.
string(JOIN "\n" CPACK_COMPONENT_PAGELARK_DESCRIPTION
       "HTML page editor with a live preview"
       "Pagelark edits HTML source on the left of its window and shows the page in a"
       "real browser engine on the right, written and shown again at every change."
       "Its menus insert ready-made HTML around the selection. Japanese interface.")

set(CPACK_DEBIAN_QUILLBECK_PACKAGE_NAME quillbeck)
set(CPACK_DEBIAN_QUILLBECK_PACKAGE_DEPENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_QUILLBECK_PACKAGE_RECOMMENDS "fonts-noto-cjk | fonts-ipafont-gothic")
string(JOIN "\n" CPACK_COMPONENT_QUILLBECK_DESCRIPTION
       "script editor with statement skeletons"
       "Quillbeck edits JavaScript in one text pane; its Insert menu puts nineteen"
       "statement skeletons at the caret. Japanese interface.")

include(CPack)
