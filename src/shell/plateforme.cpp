/*
 * Returns "xcb" only when QT_QPA_PLATFORM is unset and both Wayland and X displays are present;
 * otherwise it returns an empty string.
 */
#include "shell/plateforme.h"

std::string PlateformeQtPreferee(const std::string& qtQpaPlatform, const std::string& waylandDisplay,
                                 const std::string& display) {
    if (!qtQpaPlatform.empty()) return {};
    if (!waylandDisplay.empty() && !display.empty()) return "xcb";
    return {};
}
