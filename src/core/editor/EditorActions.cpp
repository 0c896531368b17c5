/*
 * Looks up an action's entry in kEditorActions by its tag.
 */
#include "editor/EditorActions.h"

namespace cavora {

const TEditorAction* FindEditorAction(TEditorTag tag)
{
    for (const TEditorAction& a : kEditorActions)
        if (a.tag == tag) return &a;
    // No table entry has kTagNone, so a separator tag gives nullptr.
    return nullptr;
}

}  // namespace cavora
