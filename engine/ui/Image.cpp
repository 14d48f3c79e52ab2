/*
 * Registers Image's fields by name with the type registry, on top of those Graphic registers; the
 * class's few methods are inline in its header.
 */
#include "engine/ui/Image.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_TYPE(Image, Graphic) {
    type.field("sprite", &Image::sprite)
        .field("type", &Image::type)
        .field("fillMethod", &Image::fillMethod)
        .field("fillAmount", &Image::fillAmount)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillClockwise", &Image::fillClockwise)
        .field("preserveAspect", &Image::preserveAspect)
        .field("border", &Image::border);
}

} // namespace engine
