/*
 * Binds the user interface's C++ types to text names in the engine's type registry. One call first
 * installs the font loader, guarded by a static, then registers enums, value structs and component
 * classes, each enum and base class of this module ahead of the classes built on it. Fields are
 * bound by member pointer, so a write through the registry reaches the member itself and runs no
 * setter. Methods are registered separately, for calls by name. A field left out here cannot be
 * reached by name, however it is declared in its class.
 */
#include "engine/ui/UITypes.h"

#include "engine/meta/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UILineRenderer.h"

namespace engine::ui {

// Many of the members named below are private. Classes such as Toggle and UILineRenderer declare
// this function a friend, so it has to stay in engine::ui under this exact name and signature; a
// new component with private fields needs the same friend line.
void RegisterTypes() {
    using namespace engine::meta;
    // A function-local static is initialised the first time control reaches it, so the loader is
    // added once even when RegisterTypes runs again. The enum, struct and class registrations
    // further down are outside this guard and are repeated on each call.
    static const bool loaderRegistered = [] {
        // Font files in content ("fonts/Display" finds fonts/Display.ttf); the label falls back
        // to the default font when the file is broken.
        AssetDatabase::Get().RegisterLoader<Font>("Font", {".ttf", ".otf", ".ttc"},
                                                  [](const AssetFile& f, std::string&) { return Font::Load(f.file.string()); });
        // The value carries no information: it only gives the static something to be initialised
        // with, and the cast to void below keeps compilers from warning that it is unused.
        return true;
    }();
    (void)loaderRegistered;
    // Each enumerator is paired with its own name, so reordering them in the header does not
    // disturb the names. A new enumerator has no name in the registry until it gets a Value entry
    // here.
    Enum<RenderMode>("RenderMode").Value("ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay).Value("WorldSpace", RenderMode::WorldSpace);
    Enum<ScaleMode>("ScaleMode")
        .Value("ConstantPixelSize", ScaleMode::ConstantPixelSize)
        .Value("ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize);
    Enum<ImageType>("ImageType").Value("Simple", ImageType::Simple).Value("Sliced", ImageType::Sliced).Value("Filled", ImageType::Filled);
    Enum<FillMethod>("FillMethod")
        .Value("Horizontal", FillMethod::Horizontal)
        .Value("Vertical", FillMethod::Vertical)
        .Value("Radial360", FillMethod::Radial360);
    Enum<TextAnchor>("TextAnchor")
        .Value("UpperLeft", TextAnchor::UpperLeft)
        .Value("UpperCenter", TextAnchor::UpperCenter)
        .Value("UpperRight", TextAnchor::UpperRight)
        .Value("MiddleLeft", TextAnchor::MiddleLeft)
        .Value("MiddleCenter", TextAnchor::MiddleCenter)
        .Value("MiddleRight", TextAnchor::MiddleRight)
        .Value("LowerLeft", TextAnchor::LowerLeft)
        .Value("LowerCenter", TextAnchor::LowerCenter)
        .Value("LowerRight", TextAnchor::LowerRight);
    Enum<HorizontalWrapMode>("HorizontalWrapMode").Value("Wrap", HorizontalWrapMode::Wrap).Value("Overflow", HorizontalWrapMode::Overflow);
    Enum<VerticalWrapMode>("VerticalWrapMode").Value("Truncate", VerticalWrapMode::Truncate).Value("Overflow", VerticalWrapMode::Overflow);
    Enum<SliderDirection>("SliderDirection")
        .Value("LeftToRight", SliderDirection::LeftToRight)
        .Value("RightToLeft", SliderDirection::RightToLeft)
        .Value("BottomToTop", SliderDirection::BottomToTop)
        .Value("TopToBottom", SliderDirection::TopToBottom);
    Enum<MovementType>("MovementType")
        .Value("Unrestricted", MovementType::Unrestricted)
        .Value("Elastic", MovementType::Elastic)
        .Value("Clamped", MovementType::Clamped);
    Enum<FitMode>("FitMode")
        .Value("Unconstrained", FitMode::Unconstrained)
        .Value("MinSize", FitMode::MinSize)
        .Value("PreferredSize", FitMode::PreferredSize);

    // Structs have no base and no component type: they are plain values that sit inside a
    // component's field, with their members reachable by name.
    Struct<ColorBlock>("ColorBlock")
        .Field("normalColor", &ColorBlock::normalColor)
        .Field("highlightedColor", &ColorBlock::highlightedColor)
        .Field("pressedColor", &ColorBlock::pressedColor)
        .Field("selectedColor", &ColorBlock::selectedColor)
        .Field("disabledColor", &ColorBlock::disabledColor)
        .Field("colorMultiplier", &ColorBlock::colorMultiplier);
    Struct<RectOffset>("RectOffset")
        .Field("left", &RectOffset::left)
        .Field("right", &RectOffset::right)
        .Field("top", &RectOffset::top)
        .Field("bottom", &RectOffset::bottom);

    // Only fields are registered for the canvas, no methods, so its settings can be named as data
    // but there is nothing to call by name.
    Class<Canvas>("Canvas")
        .Base<Component>()
        .Field("_renderMode", &Canvas::_renderMode)
        .Field("_sortOrder", &Canvas::_sortOrder)
        .Field("_scaleMode", &Canvas::_scaleMode)
        .Field("_referenceResolution", &Canvas::_referenceResolution)
        .Field("_match", &Canvas::_match)
        .Field("_constantScale", &Canvas::_constantScale)
        .Field("_worldCamera", &Canvas::_worldCamera);
    // Has no fields of its own to register; the entry is still needed for the component to be
    // known by name. RectMask2D below is the same.
    Class<GraphicRaycaster>("GraphicRaycaster").Base<Component>();
    Class<CanvasGroup>("CanvasGroup")
        .Base<Component>()
        .Field("_alpha", &CanvasGroup::_alpha)
        .Field("_interactable", &CanvasGroup::_interactable)
        .Field("_blocksRaycasts", &CanvasGroup::_blocksRaycasts)
        .Field("_ignoreParentGroups", &CanvasGroup::_ignoreParentGroups)
        .Method("SetAlpha", &CanvasGroup::SetAlpha)
        .Method("SetInteractable", &CanvasGroup::SetInteractable)
        .Method("SetBlocksRaycasts", &CanvasGroup::SetBlocksRaycasts);
    Class<RectMask2D>("RectMask2D").Base<Component>();

    // NoFactory marks it as a shared base rather than a component to create by name. Image,
    // RawImage, UILineRenderer and Text name it as their base, so colour and raycast target are
    // listed once here.
    Class<Graphic>("Graphic")
        .Base<Component>()
        .NoFactory()
        .Field("_color", &Graphic::_color)
        .Field("_raycastTarget", &Graphic::_raycastTarget)
        .Method("SetColor", &Graphic::SetColor)
        .Method("SetAlpha", &Graphic::SetAlpha);
    Class<Image>("Image")
        .Base<Graphic>()
        .Field("_sprite", &Image::_sprite)
        .Field("_type", &Image::_type)
        .Field("_fillMethod", &Image::_fillMethod)
        .Field("_fillAmount", &Image::_fillAmount)
        .Field("_fillOrigin", &Image::_fillOrigin)
        .Field("_fillClockwise", &Image::_fillClockwise)
        .Field("_preserveAspect", &Image::_preserveAspect)
        .Field("_fillCenter", &Image::_fillCenter)
        .Field("_pixelsPerUnit", &Image::_pixelsPerUnit)
        .Field("_border", &Image::_border)
        .Method("SetFillAmount", &Image::SetFillAmount);
    Class<RawImage>("RawImage").Base<Graphic>().Field("_texture", &RawImage::_texture);
    // Keys must match the spelling used in data, including LineThikness. Colors counts only when
    // it is as long as Points: with three points and three colours the two segments take Colors[1]
    // and Colors[2]; with three points and two colours both take the graphic's own colour.
    Class<UILineRenderer>("UILineRenderer")
        .Base<Graphic>()
        .Field("LineThikness", &UILineRenderer::LineThikness)
        .Field("UseMargins", &UILineRenderer::UseMargins)
        .Field("Margin", &UILineRenderer::Margin)
        .Field("Points", &UILineRenderer::Points)
        .Field("Colors", &UILineRenderer::Colors);
    // Two keys differ from their members: _horizontalOverflow is stored in _hWrap and
    // _verticalOverflow in _vWrap. The string is what data refers to, so the member can be renamed
    // freely but the string cannot.
    Class<Text>("Text")
        .Base<Graphic>()
        .Field("_text", &Text::_text)
        .Field("_font", &Text::_font)
        .Field("_fontSize", &Text::_fontSize)
        .Field("_bold", &Text::_bold)
        .Field("_alignment", &Text::_alignment)
        .Field("_horizontalOverflow", &Text::_hWrap)
        .Field("_verticalOverflow", &Text::_vWrap)
        .Field("_lineSpacing", &Text::_lineSpacing)
        .Field("_richText", &Text::_richText)
        .Field("_bestFit", &Text::_bestFit)
        .Field("_minSize", &Text::_minSize)
        .Field("_maxSize", &Text::_maxSize)
        .Method("SetText", &Text::SetText);

    Class<Selectable>("Selectable")
        .Base<Component>()
        .Field("_interactable", &Selectable::_interactable)
        .Field("_targetGraphic", &Selectable::_targetGraphic)
        .Field("_colors", &Selectable::_colors)
        .Method("SetInteractable", &Selectable::SetInteractable);
    Class<Button>("Button").Base<Selectable>().Field("OnClick", &Button::OnClick).Method("Press", &Button::Press);
    // Writing _isOn as a field sets the bare flag, without raising OnValueChanged or telling the
    // group; the registered SetIsOn is the call to use for a change during play.
    Class<Toggle>("Toggle")
        .Base<Selectable>()
        .Field("_isOn", &Toggle::_isOn)
        .Field("_graphic", &Toggle::_graphic)
        .Field("_group", &Toggle::_group)
        .Field("OnValueChanged", &Toggle::OnValueChanged)
        .Method("SetIsOn", &Toggle::SetIsOn);
    // The list of member toggles is not registered. The link is held from the other side, in each
    // toggle's _group field.
    Class<ToggleGroup>("ToggleGroup").Base<Component>().Field("_allowSwitchOff", &ToggleGroup::_allowSwitchOff);
    Class<Slider>("Slider")
        .Base<Selectable>()
        .Field("_min", &Slider::_min)
        .Field("_max", &Slider::_max)
        .Field("_value", &Slider::_value)
        .Field("_wholeNumbers", &Slider::_wholeNumbers)
        .Field("_direction", &Slider::_direction)
        .Field("_fillRect", &Slider::_fillRect)
        .Field("_handleRect", &Slider::_handleRect)
        .Field("OnValueChanged", &Slider::OnValueChanged)
        .Method("SetValue", &Slider::SetValue);
    // The normalized positions are offered as setters only, with no field of that name; the fields
    // hold the references and the scrolling behaviour.
    Class<ScrollRect>("ScrollRect")
        .Base<Component>()
        .Field("_content", &ScrollRect::_content)
        .Field("_viewport", &ScrollRect::_viewport)
        .Field("_horizontal", &ScrollRect::_horizontal)
        .Field("_vertical", &ScrollRect::_vertical)
        .Field("_movementType", &ScrollRect::_movementType)
        .Field("_elasticity", &ScrollRect::_elasticity)
        .Field("_inertia", &ScrollRect::_inertia)
        .Field("_decelerationRate", &ScrollRect::_decelerationRate)
        .Field("_scrollSensitivity", &ScrollRect::_scrollSensitivity)
        .Field("OnValueChanged", &ScrollRect::OnValueChanged)
        .Method("SetHorizontalNormalizedPosition", &ScrollRect::SetHorizontalNormalizedPosition)
        .Method("SetVerticalNormalizedPosition", &ScrollRect::SetVerticalNormalizedPosition);

    // As with Text, some keys differ from the members: _childAlignment goes to _alignment and
    // _reverseArrangement to _reverse.
    Class<LayoutGroup>("LayoutGroup")
        .Base<Component>()
        .Field("_padding", &LayoutGroup::_padding)
        .Field("_spacing", &LayoutGroup::_spacing)
        .Field("_childAlignment", &LayoutGroup::_alignment)
        .Field("_childControlWidth", &LayoutGroup::_childControlWidth)
        .Field("_childControlHeight", &LayoutGroup::_childControlHeight)
        .Field("_childForceExpandWidth", &LayoutGroup::_childForceExpandWidth)
        .Field("_childForceExpandHeight", &LayoutGroup::_childForceExpandHeight)
        .Field("_reverseArrangement", &LayoutGroup::_reverse);
    // Adds no keys of its own, nor does the vertical one: both are configured entirely through the
    // LayoutGroup fields.
    Class<HorizontalLayoutGroup>("HorizontalLayoutGroup").Base<LayoutGroup>();
    Class<VerticalLayoutGroup>("VerticalLayoutGroup").Base<LayoutGroup>();
    Enum<GridConstraint>("GridConstraint")
        .Value("Flexible", GridConstraint::Flexible)
        .Value("FixedColumnCount", GridConstraint::FixedColumnCount)
        .Value("FixedRowCount", GridConstraint::FixedRowCount);
    // The grid has its own _cellSpacing besides the _spacing that comes with LayoutGroup. They are
    // separate members under separate keys, so setting one leaves the other unchanged.
    Class<GridLayoutGroup>("GridLayoutGroup")
        .Base<LayoutGroup>()
        .Field("_cellSize", &GridLayoutGroup::_cellSize)
        .Field("_cellSpacing", &GridLayoutGroup::_cellSpacing)
        .Field("_constraint", &GridLayoutGroup::_constraint)
        .Field("_constraintCount", &GridLayoutGroup::_constraintCount);
    // These members are registered without a leading underscore, as are those of
    // ContentSizeFitter, because each key repeats the member's name exactly.
    Class<LayoutElement>("LayoutElement")
        .Base<Component>()
        .Field("IgnoreLayout", &LayoutElement::IgnoreLayout)
        .Field("MinWidth", &LayoutElement::MinWidth)
        .Field("MinHeight", &LayoutElement::MinHeight)
        .Field("PreferredWidth", &LayoutElement::PreferredWidth)
        .Field("PreferredHeight", &LayoutElement::PreferredHeight)
        .Field("FlexibleWidth", &LayoutElement::FlexibleWidth)
        .Field("FlexibleHeight", &LayoutElement::FlexibleHeight);
    Class<ContentSizeFitter>("ContentSizeFitter")
        .Base<Component>()
        .Field("HorizontalFit", &ContentSizeFitter::HorizontalFit)
        .Field("VerticalFit", &ContentSizeFitter::VerticalFit);
}

}  // namespace engine::ui
