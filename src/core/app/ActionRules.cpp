/*
 * UpdateAction turns an action's tag and the editor state into its enabled flag. Only the
 * part-list tag gets an image, hint and caption, and only the ortho tag gets a check mark. Tags
 * with no case are disabled. AnalysisPageChange decides whether the side panel may open its
 * analysis page.
 */
#include "app/ActionRules.h"

namespace cavora {

TActionUpdate UpdateAction(int tag, const TActionState& s)
{
    TActionUpdate u;
    const bool d = s.hasDocument;
    switch (tag) {
    // A PDF file is always offered when no printer is installed.
    case kTagPrint: u.enabled = d; break;
    case kTagNever: u.enabled = false; break;
    case kTagAlways: u.enabled = true; break;
    case kTagNoDocument: u.enabled = !d; break;
    case kTagDocument:
    case kTagDocumentAlt: u.enabled = d; break;
    case kTagGrid: u.enabled = d && s.gridSetting; break;
    // The part-list action toggles between views, so while the part list shows it offers the
    // schema instead.
    case kTagPartList:
        u.enabled = d;
        if (d) {
            if (s.partListShown) {
                u.image = kImageSchema;
                u.hint = "Schema |   Schema";
                u.caption = "Schema";
            } else {
                u.image = kImagePartList;
                u.hint = "Elenco componenti |   Elenco componenti";
                u.caption = "Elenco componenti";
            }
        }
        break;
    case kTagSchema: u.enabled = d && !s.partListShown; break;
    case kTagUndo: u.enabled = d && s.canUndo; break;
    case kTagRedo: u.enabled = d && s.canRedo; break;
    case kTagOrtho:
        u.enabled = d;
        if (d) u.checked = s.orthogonal;
        break;
    case kTagCopyTable: u.enabled = d && s.partListShown; break;
    default: u.enabled = false; break;
    }
    return u;
}

TPageChange AnalysisPageChange(bool hasDocument, bool partListShown, bool analysisStale)
{
    // The analysis page is refused without a document or while the part list shows; a stale
    // analysis first asks whether to run it.
    if (!hasDocument || partListShown) return TPageChange::Refuse;
    return analysisStale ? TPageChange::AskToRun : TPageChange::Allow;
}

}  // namespace cavora
