/*
 * Registers the contract's level list under the name "levels".
 */
#include "game/core/ConstactEditor.h"

#include "engine/core/Reflection.h"

ENG_COMPONENT(ConstactEditor) { t.field("levels", &ConstactEditor::levels); }
