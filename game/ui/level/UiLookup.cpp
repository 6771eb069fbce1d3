/*
 * Finds objects below a window by path or by name and builds the text, image and visibility
 * helpers on that search. A plain path is tried first, then a search through all depths. The
 * helpers do nothing when the object is not found.
 */
#include "game/ui/level/UiLookup.h"

#include "engine/core/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/localisation/LocalizationText.h"

namespace {

// Depth first: a child's whole subtree is searched before its next sibling, so a deep match in an
// earlier branch wins over a shallow one in a later branch. The root itself is not compared.
eng::GameObject* byName(eng::GameObject& root, const std::string& name) {
    for (eng::Transform* child : root.transform().children()) {
        eng::GameObject& g = child->gameObject();
        if (g.name() == name) return &g;
        if (eng::GameObject* deeper = byName(g, name)) return deeper;
    }
    return nullptr;
}

}  // namespace

eng::GameObject* UiLookup::find(eng::GameObject* root, const std::string& pathOrName, eng::Content::Optional) {
    if (!root) return nullptr;
    if (eng::GameObject* direct = root->findChild(pathOrName)) return direct;
    const size_t slash = pathOrName.rfind('/');
    if (slash == std::string::npos) return byName(*root, pathOrName);
    // Splits at the last slash, so "rew_1/Reward_Text" finds "rew_1" at any depth, then
    // "Reward_Text" at any depth below it. Only the first matching parent is tried.
    eng::GameObject* parent = find(root, pathOrName.substr(0, slash), eng::Content::optional);
    return parent ? find(parent, pathOrName.substr(slash + 1), eng::Content::optional) : nullptr;
}

eng::GameObject* UiLookup::find(eng::GameObject* root, const std::string& pathOrName) {
    eng::GameObject* g = find(root, pathOrName, eng::Content::optional);
    // A null root returns nullptr without reporting a miss.
    if (!g && root) eng::Content::missing(root, "no child '" + pathOrName + "'");
    return g;
}

eng::Text* UiLookup::text(eng::GameObject* root, const std::string& pathOrName) {
    eng::GameObject* g = find(root, pathOrName);
    return g ? eng::Content::component<eng::Text>(*g, "Text") : nullptr;
}

eng::Image* UiLookup::image(eng::GameObject* root, const std::string& pathOrName) {
    eng::GameObject* g = find(root, pathOrName);
    return g ? eng::Content::component<eng::Image>(*g, "Image") : nullptr;
}

void UiLookup::setText(eng::GameObject* root, const std::string& pathOrName, const std::string& value) {
    if (eng::Text* t = text(root, pathOrName)) t->text = value;
}

void UiLookup::show(eng::GameObject* root, const std::string& pathOrName, bool on) {
    if (eng::GameObject* g = find(root, pathOrName)) g->setActive(on);
}

void UiLookup::setLocalised(eng::Text* label, const std::string& fallback, const std::string& key,
                            const std::string& value) {
    if (!label) return;
    // Written first, so a label without a LocalizationText still shows something.
    label->text = fallback;
    if (auto* loc = label->gameObject().getComponent<LocalizationText>()) loc->localizationSwich(key, value);
}
