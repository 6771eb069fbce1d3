#include "engine/render/MeshFilter.h"

namespace eng {

void FieldCodec<std::shared_ptr<Mesh>>::read(const Json& j, std::shared_ptr<Mesh>& out, LoadContext& ctx) {
    if (j.is_null()) {
        out.reset();
        return;
    }
    if (!j.is_string()) ctx.fail("expected a mesh name");
    out = Mesh::named(j.get<std::string>());
    if (!out) {
        std::string known;
        for (const auto& n : Mesh::primitiveNames()) known += (known.empty() ? "" : ", ") + n;
        ctx.fail("unknown mesh '" + j.get<std::string>() + "' (known: " + known + ", or a mesh file such as mesh/NAME)");
    }
}

ENG_COMPONENT(MeshFilter) { t.field("mesh", &MeshFilter::mesh); }

}  // namespace eng
