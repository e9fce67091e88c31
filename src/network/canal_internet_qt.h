#pragma once
// Ce que le canal Internet reçoit du programme : les requêtes HTTP par libcurl (certificats
// HTTPS toujours vérifiés) et la file d'appels du fil de l'interface.
#include "network/canal_internet.h"

TReponseHttp PosterCurl(const std::string& url, const std::string& corps,
                        const std::function<bool()>& abandonner, int32_t delaiMax);
TServicesRelais ServicesRelaisQt();
// Fait passer les résultats du relais et les destructions de canaux par la boucle d'événements Qt.
void InstallerFilInterfaceQt();
