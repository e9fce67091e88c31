#include "kit/police.h"

#include "shell/hasard.h"

int32_t TaillePolice(int32_t points) {
    return static_cast<int32_t>(Arrondir(points * 96.0 / 72.0));
}
