#include "ZoomImage.h"

#include "CoCmd.h"
#include "DlState.h"
#include "DlWords.h"
#include "Draw.h"
#include "GfxContext.h"
#include "KindIds.h"
#include "Properties.h"
#include "ScrollBinding.h"

namespace {

ZoomImage* Of(void* w) {
    return static_cast<ZoomImage*>(w);
}

int FourTimes(void*) {
    return 400;
}

int32_t MaxZoom(const ZoomImage* image) {
    int32_t z = image->maxZoom(image->base.owner);
    return z < 100 ? 100 : z;
}

struct Strip {
    int16_t x, y, width, height; // the slider's track inside the touch strip
};
Strip SliderTrack(const Widget* w) {
    return Strip{static_cast<int16_t>(w->x + w->width - kZoomImageSlider / 2 - 4),
                 static_cast<int16_t>(w->y + kZoomImageKnob), 8,
                 static_cast<int16_t>(w->height - 2 * kZoomImageKnob)};
}

// The scroller counts the finger's travel; the picture follows the finger,
// so the view scrolls the opposite way.
// The picture at the zoom: fitted into the view, then scaled.
void SizePicture(ZoomImage* image) {
    BitmapCell cell = image->picture.bitmap(image->picture.base.owner);
    if (!cell.info) { // nothing to show, nothing to pan
        Widget_SetLocalWidth(&image->picture.base, 0);
        Widget_SetLocalHeight(&image->picture.base, 0);
        return;
    }
    BitmapSize fitted = Bitmap_FitSize(BitmapSize{image->view.base.width, image->view.base.height},
                                       BitmapSize{cell.info->width, cell.info->height}, 2);
    Widget_SetLocalWidth(&image->picture.base,
                         static_cast<int16_t>(int64_t(fitted.width) * image->zoom / 100));
    Widget_SetLocalHeight(&image->picture.base,
                          static_cast<int16_t>(int64_t(fitted.height) * image->zoom / 100));
}

void Update(Widget* w) {
    ZoomImage* image = Of(w);
    Widget_MoveTo(&image->view.base, w->x, w->y, static_cast<int16_t>(w->width - kZoomImageSlider),
                  w->height);
    TouchTag_Update(&image->slider);
    if (TouchTag_IsPressed(&image->slider)) {
        Strip track = SliderTrack(w);
        int32_t from = Touch_Y() - track.y;
        if (from < 0) from = 0;
        if (from > track.height) from = track.height;
        int32_t zoom =
            MaxZoom(image) - from * (MaxZoom(image) - 100) / (track.height ? track.height : 1);
        if (zoom != image->zoom) {
            ZoomImage_SetZoom(image, zoom);
            image->onZoom(w->owner);
        }
    }
    image->scroll.scrollX = static_cast<int16_t>(-image->view.scrollX);
    image->scroll.scrollY = static_cast<int16_t>(-image->view.scrollY);
    KineticScroll_Update(&image->scroll);
    SizePicture(image);
    w->flags &= static_cast<uint8_t>(~kWidgetLayoutDirty); // the view is placed above
    Widget_DefaultUpdate(w);
}

void Render(Widget* w) {
    ZoomImage* image = Of(w);
    const Theme* theme = Theme_OrCurrent(image->theme(w->owner));
    ScrollLayout* view = &image->view;
    KineticScroll_DrawTouchRect(&image->scroll, view->base.x, view->base.y, view->base.width,
                                view->base.height);
    Gfx_EmitDl(dl::Tag(TouchTag_Value(&image->scroll.touch)));
    Widget_DefaultRender(w); // the view clips the picture

    // The slider: the whole strip answers the finger, the track is drawn.
    uint8_t tag = TouchTag_Value(&image->slider);
    Dl_Save();
    Gfx_EmitDl(dl::ColorMask(0, 0, 0, 0));
    Gfx_EmitDl(dl::Tag(tag));
    Draw_FillRect(static_cast<int16_t>(w->x + w->width - kZoomImageSlider), w->y, kZoomImageSlider,
                  w->height);
    Dl_Restore();
    Strip track = SliderTrack(w);
    int32_t range = MaxZoom(image) - 100;
    Dl_ColorA(255);
    Gfx_EmitDl(dl::Tag(tag));
    CoCmd_FgColor(theme->primary);
    CoCmd_BgColor(theme->secondary);
    Dl_ColorRgb(theme->controlText);
    CoCmd_Slider(track.x, track.y, track.width, track.height, 0,
                 static_cast<uint16_t>(MaxZoom(image) - image->zoom),
                 static_cast<uint16_t>(range > 0 ? range : 1));
    Gfx_EmitDl(dl::Tag(255));
}

void Start(Widget* w) {
    Widget_DefaultStart(w);
    KineticScroll_Start(&Of(w)->scroll);
    TouchTag_Register(&Of(w)->slider);
}

// The parts live inside the record: detached, never freed.
void End(Widget* w) {
    ZoomImage* image = Of(w);
    KineticScroll_End(&image->scroll);
    TouchTag_Unregister(&image->slider);
    Widget_DefaultEnd(w);
    Widget_Detach(&image->view.base);
}

const WidgetSlots kSlots = {
    Widget_DefaultInitialize, Start, Widget_DefaultEnable, Update, Render, Widget_DefaultIdle,
    Widget_DefaultDisable,    End};

} // namespace

void ZoomImage_SetZoom(ZoomImage* image, int32_t percent) {
    int32_t highest = MaxZoom(image);
    if (percent > highest) percent = highest;
    if (percent < 100) percent = 100;
    if (percent == image->zoom) return;
    // The view centres the picture, so the point in the middle of the view
    // lies scroll pixels from the picture's middle: it scales with the zoom.
    image->view.scrollX =
        static_cast<int16_t>(int64_t(image->view.scrollX) * percent / image->zoom);
    image->view.scrollY =
        static_cast<int16_t>(int64_t(image->view.scrollY) * percent / image->zoom);
    image->zoom = percent;
    // A coast would carry on from where the drag left the old zoom.
    image->scroll.velocityX = image->scroll.velocityY = 0;
    SizePicture(image);
}

void ZoomImage_Init(ZoomImage* image) {
    Widget_Init(&image->base);
    image->base.kind = kKindZoomImage;
    image->base.slots = &kSlots;
    image->base.localWidth = 200;
    image->base.localHeight = 150;
    image->theme = prop::CurrentTheme;
    image->maxZoom = FourTimes;
    image->onZoom = prop::Nothing;
    image->zoom = 100;

    ScrollLayout_Init(&image->view);
    image->view.alignment = ALIGN_CENTER | ALIGN_CENTER << 2;
    image->view.clip = 1;
    image->view.base.flags |= kWidgetActive;
    image->view.base.owner = image;
    Widget_AttachFirst(&image->view.base, &image->base);
    Image_Init(&image->picture);
    image->picture.scaling = 3; // stretched over the size the zoom gives it
    image->picture.autoSize = 0;
    image->picture.base.flags |= kWidgetActive;
    image->picture.base.owner = image;
    Widget_AttachFirst(&image->picture.base, &image->view.base);

    TouchTag_Init(&image->slider, image);
    ScrollBinding<ZoomImage>::Bind(image);
}
