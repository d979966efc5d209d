// Built when the engine has no render or 3D physics library: the app or a test supplies the hooks.

#include "engine/input/input.h"

namespace engine {

ScreenProjector cameraProjector(Engine&) {
    return {};
}
PointerHandler colliderPointerHandler(Engine&) {
    return {};
}

}  // namespace engine
