/*
 * Turns a click into two kinds of notification: the onClick event for listeners in code, then the
 * calls wired in content, sent by method name to other objects. Pointer clicks and direct callers
 * both go through press(), so the same checks apply to both. The codec reads and clones the wired
 * calls.
 */
#include "engine/ui/Button.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace eng {

// {"target": "Path/In/File", "method": "name", "argument": "text"}
template <> struct FieldCodec<Button::Call> {
    static void read(const ContentValue& j, Button::Call& out, LoadContext& ctx) {
        if (!j.isObject() || !j.contains("target") || !j.contains("method") || !j.at("method").isString())
            ctx.fail("expected {\"target\": path, \"method\": name}");
        FieldCodec<Ref<GameObject>>::read(j.at("target"), out.target, ctx);
        out.method = j.at("method").asString();
        // Cleared first, so that a Call being read over does not keep its old text when the key is
        // absent.
        out.argument.clear();
        if (j.contains("argument")) FieldCodec<std::string>::read(j.at("argument"), out.argument, ctx);
    }
    static void copy(const Button::Call& s, Button::Call& d, const CloneMap& m) {
        FieldCodec<Ref<GameObject>>::copy(s.target, d.target, m);
        d.method = s.method;
        d.argument = s.argument;
    }
};

void Button::onPointerClick(PointerEventData&) { press(); }

void Button::press() {
    if (!isActiveAndEnabled() || !isInteractable()) return;
    onClick.raise();
    // A copy: a handler may destroy the button.
    std::vector<Call> calls = onClickCalls;
    for (const Call& c : calls) {
        GameObject* target = c.target.get();
        // The target may be unset or already destroyed, perhaps by an earlier call in this loop;
        // the remaining calls still go out.
        if (!target) continue;
        // An empty string counts as no argument, so content cannot pass "" to a method.
        MessageArg arg = c.argument.empty() ? MessageArg{} : MessageArg{c.argument};
        if (!sendMessage(*target, c.method, arg))
            Debug::log("Button '" + name() + "': no method '" + c.method + "' on '" + target->name() + "'");
    }
}

ENG_COMPONENT(Button) {
    t.base<Selectable>();
    t.field("onClick", &Button::onClickCalls);
    t.method("press", &Button::press);
}

}  // namespace eng
