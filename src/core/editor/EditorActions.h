#pragma once
// The document window's actions: their tags, captions and images, and the order of its
// context menu. The keys are in app/Shortcuts.h; whether each action is enabled is decided by
// TEditor::ActionEnabled.
#include <span>
#include <string_view>

namespace cavora {

enum TEditorTag : int {
    kTagNone = 0,
    kTagSelectAll = 1,
    kTagSelectInvert = 2,
    kTagCut = 11,
    kTagCopy = 12,
    kTagPaste = 13,
    kTagDelete = 14,
    kTagVertex = 15,   // join at an interior point or split a segment
    kTagReverse = 16,
    kTagRotateLeft = 21,
    kTagRotateRight = 22,
    kTagMirrorX = 23,  // "Specchia orizzontalmente": left and right exchanged
    kTagMirrorY = 24,  // "Specchia verticalmente": top and bottom exchanged
    kTagAlign = 25,
    kTagFind = 31,
    kTagReplace = 32,
    kTagProperty = 33,
    kTagTestPoint = 41,
    kTagPage = 42,
    kTagText = 43,
};

// Images of the window's actions in the program's image list.
enum TEditorImage : int {
    kEditorImageNone = -1,
    kEditorImageRotateLeft = 0,
    kEditorImageRotateRight = 1,
    kEditorImageMirrorX = 2,
    kEditorImageMirrorY = 3,
    kEditorImagePage = 4,
    kEditorImageText = 5,
};

struct TEditorAction {
    std::string_view name;     // object name: "aCut"
    TEditorTag tag;
    std::string_view caption;
    TEditorImage image;
};

inline constexpr TEditorAction kEditorActions[] = {
    {"aSelectAll", kTagSelectAll, "Seleziona tutto", kEditorImageNone},
    {"aSelectInvert", kTagSelectInvert, "Inverte selezione", kEditorImageNone},
    {"aCut", kTagCut, "Taglia", kEditorImageNone},
    {"aCopy", kTagCopy, "Copia", kEditorImageNone},
    {"aPaste", kTagPaste, "Incolla", kEditorImageNone},
    {"aDelete", kTagDelete, "Elimina", kEditorImageNone},
    {"aVertex", kTagVertex, "Unisci / Dividi segmento", kEditorImageNone},
    {"aReverse", kTagReverse, "Inverti segmento", kEditorImageNone},
    {"aRotateSx", kTagRotateLeft, "Ruota sinistra", kEditorImageRotateLeft},
    {"aRotateDx", kTagRotateRight, "Ruota destra", kEditorImageRotateRight},
    {"aMirrorV", kTagMirrorX, "Specchia orizzontalmente", kEditorImageMirrorX},
    {"aMirrorH", kTagMirrorY, "Specchia verticalmente", kEditorImageMirrorY},
    {"aAlign", kTagAlign, "Allinea", kEditorImageNone},
    {"aFind", kTagFind, "Trova", kEditorImageNone},
    {"aReplace", kTagReplace, "Sostituisci...", kEditorImageNone},
    {"aProperty", kTagProperty, "Proprietà...", kEditorImageNone},
    {"aTestPoint", kTagTestPoint, "Test point", kEditorImageNone},
    {"aPage", kTagPage, "Pagina", kEditorImagePage},
    {"aText", kTagText, "Testo...", kEditorImageText},
};

// The context menu: action tags in order, kTagNone for a separator. aAlign shows there as
// kAlignMenuCaption.
inline constexpr TEditorTag kContextMenu[] = {
    kTagCut, kTagCopy, kTagPaste, kTagDelete, kTagVertex, kTagReverse, kTagNone,
    kTagRotateLeft, kTagRotateRight, kTagMirrorX, kTagMirrorY, kTagAlign, kTagNone,
    kTagSelectAll, kTagSelectInvert, kTagNone,
    kTagText, kTagPage, kTagTestPoint, kTagNone,
    kTagFind, kTagReplace, kTagProperty,
};
inline constexpr std::string_view kAlignMenuCaption = "Allinea oggetto";

const TEditorAction* FindEditorAction(TEditorTag tag);

}  // namespace cavora
