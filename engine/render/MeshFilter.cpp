/*
 * Looks up a mesh by name for a content field, null clearing it, and registers the filter's field.
 */
#include "engine/render/MeshFilter.h"

namespace eng {

void FieldCodec<std::shared_ptr<Mesh>>::read(const ContentValue& j, std::shared_ptr<Mesh>& out, LoadContext& ctx) {
    if (j.isNull()) {
        out.reset();
        return;
    }
    if (!j.isString()) ctx.fail("expected a mesh name");
    out = Mesh::named(j.asString());
    if (!out) {
        // The known names are gathered only after a failed lookup, to make the message helpful.
        std::string known;
        for (const auto& n : Mesh::primitiveNames()) known += (known.empty() ? "" : ", ") + n;
        ctx.fail("unknown mesh '" + j.asString() + "' (known: " + known + ", or a mesh file such as mesh/NAME)");
    }
}

ENG_COMPONENT(MeshFilter) { t.field("mesh", &MeshFilter::mesh); }

}  // namespace eng
