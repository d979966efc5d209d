// Built when the engine has no 3D physics library: the app or a test supplies the pointer hook.

#include "engine/input/input.h"

namespace engine {

PointerHandler colliderPointerHandler(Engine&) {
    return {};
}

}  // namespace engine
