#include "engine/ui/CanvasSystem.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace eng {

void CanvasSystem::lateUpdate(float) {
    for (Graphic* g : Canvas::graphicsInDrawOrder()) g->draw();
}

ENG_REGISTER_SYSTEM(CanvasSystem);

}  // namespace eng
