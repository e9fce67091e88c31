# Installe la construction CONSTRUCTION vers PREFIXE (vidé d'abord) et vérifie la disposition.
file(REMOVE_RECURSE ${PREFIXE})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${CONSTRUCTION} --prefix ${PREFIXE}
    RESULT_VARIABLE code OUTPUT_QUIET)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "cmake --install a échoué (${code})")
endif()

set(attendus lib/alvane/Alvane lib/alvane/Alvane.installation games/alvane
    share/applications/${ID}.desktop share/metainfo/${ID}.metainfo.xml
    share/icons/hicolor/scalable/apps/alvane.svg share/icons/hicolor/symbolic/apps/alvane-symbolic.svg
    share/man/man6/alvane.6.gz share/man/fr/man6/alvane.6.gz
    share/doc/alvane/copyright share/doc/alvane/changelog.gz)
foreach(t ${TAILLES})
    list(APPEND attendus share/icons/hicolor/${t}x${t}/apps/alvane.png)
endforeach()
foreach(f ${attendus})
    if(NOT EXISTS ${PREFIXE}/${f})
        message(FATAL_ERROR "absent après installation : ${f}")
    endif()
endforeach()
# Le lanceur est exécutable et vise le programme relativement à lui-même.
execute_process(COMMAND test -x ${PREFIXE}/games/alvane RESULT_VARIABLE code)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "games/alvane n'est pas exécutable")
endif()
file(READ ${PREFIXE}/games/alvane lanceur)
if(NOT lanceur MATCHES "/\\.\\./lib/alvane/Alvane")
    message(FATAL_ERROR "le lanceur ne vise pas lib/alvane/Alvane")
endif()
# L'entrée du menu lance ce lanceur-là, par son chemin complet.
file(STRINGS ${PREFIXE}/share/applications/${ID}.desktop exec REGEX "^Exec=")
if(NOT exec STREQUAL "Exec=${PREFIXE}/games/alvane")
    message(FATAL_ERROR "entrée du menu : « ${exec} » au lieu de Exec=${PREFIXE}/games/alvane")
endif()
# Aucun fichier que le jeu écrit n'est livré : ils naissent chez l'utilisateur.
foreach(f Alvane.ini Joueurs Parties Temporaire Alvane.chm)
    if(EXISTS ${PREFIXE}/lib/alvane/${f})
        message(FATAL_ERROR "installé à tort : lib/alvane/${f}")
    endif()
endforeach()
file(REMOVE_RECURSE ${PREFIXE})
