// Type names of the widget, animation, audio and effect components, for scene and template documents.
#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/instance_pool.h"
#include "engine/particles.h"
#include "engine/scene.h"
#include "engine/skeleton_graphic.h"
#include "engine/text_warp_effect.h"
#include "engine/ui_book_view.h"
#include "engine/ui_list_view.h"
#include "engine/ui_widgets.h"

namespace isle::engine {

// Ties each component type to the name that documents use for it. The strings are therefore part
// of the data format: renaming a class must leave its string alone unless the documents change
// with it. The template argument and the string are not checked against each other by the
// compiler, so a new line needs both to be right.
void RegisterUiComponents() {
    ComponentRegistry::Register<RectTransform>("RectTransform");
    ComponentRegistry::Register<Canvas>("Canvas");
    ComponentRegistry::Register<CanvasScaler>("CanvasScaler");
    ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
    ComponentRegistry::Register<RectMask2D>("RectMask2D");
    ComponentRegistry::Register<Text>("Text");
    ComponentRegistry::Register<TextWarpEffect>("TextWarpEffect");
    ComponentRegistry::Register<Image>("Image");
    ComponentRegistry::Register<Button>("Button");
    ComponentRegistry::Register<Toggle>("Toggle");
    ComponentRegistry::Register<ToggleGroup>("ToggleGroup");
    ComponentRegistry::Register<Slider>("Slider");
    ComponentRegistry::Register<InputField>("InputField");
    ComponentRegistry::Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    ComponentRegistry::Register<VerticalLayoutGroup>("VerticalLayoutGroup");
    ComponentRegistry::Register<GridLayoutGroup>("GridLayoutGroup");
    ComponentRegistry::Register<ContentSizeFitter>("ContentSizeFitter");
    ComponentRegistry::Register<ScrollRect>("ScrollRect");
    ComponentRegistry::Register<Scroller>("Scroller");
    // This view and SnapScrollView look for a Scroller on their own object when none is assigned,
    // so a document can place the pair on one object without linking them.
    ComponentRegistry::Register<RecyclingListView>("RecyclingListView");
    ComponentRegistry::Register<SnapScrollView>("SnapScrollView");
    // BookView declares no ReadFields of its own, unlike Scroller and RecyclingListView, so its
    // class reads neither papers nor turnable range from a document.
    ComponentRegistry::Register<BookView>("BookView");
    ComponentRegistry::Register<Animator>("Animator");
    ComponentRegistry::Register<SkeletonGraphic>("SkeletonGraphic");
    ComponentRegistry::Register<SkeletonAnimation>("SkeletonAnimation");
    ComponentRegistry::Register<AudioSource>("AudioSource");
    ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
    ComponentRegistry::Register<PooledInstance>("PooledInstance");
}

}  // namespace isle::engine
