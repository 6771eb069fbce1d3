#include "engine/ui/CanvasSystem.h"

#include "engine/ui/Canvas.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/Graphic.h"

namespace eng {

void CanvasSystem::lateUpdate(float) {
    if (!Draw2D::wanted()) return;  // nobody will look: laying out and meshing would be lost work
    static std::vector<Graphic*> graphics;  // storage kept from frame to frame
    Canvas::graphicsInDrawOrder(graphics);
    for (Graphic* g : graphics) g->draw();
}

ENG_REGISTER_SYSTEM(CanvasSystem);

}  // namespace eng
