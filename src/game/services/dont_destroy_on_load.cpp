/*
 * Asks the engine, on waking, to keep this object through scene loads.
 */
#include "services/dont_destroy_on_load.h"

void DontDestroyOnLoad::awake() {
    engine().dontDestroyOnLoad(object());
}
