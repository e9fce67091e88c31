#pragma once
// Choix de la plate-forme Qt avant la création de l'application. Sous Wayland, Qt ne peut
// ni placer une fenêtre ni lui donner sa forme : quand l'utilisateur n'a rien imposé et
// qu'un serveur X (XWayland) est offert, le jeu passe par X.
//
//   const std::string p = PlateformeQtPreferee(Env("QT_QPA_PLATFORM"), Env("WAYLAND_DISPLAY"), Env("DISPLAY"));
//   if (!p.empty()) setenv("QT_QPA_PLATFORM", p.c_str(), 1);
#include <string>

// "xcb" sous une session Wayland qui offre aussi X, sans plate-forme choisie ; "" sinon
// (Qt choisit seul : X sous X, Wayland quand il n'y a pas de serveur X).
std::string PlateformeQtPreferee(const std::string& qtQpaPlatform, const std::string& waylandDisplay,
                                 const std::string& display);
