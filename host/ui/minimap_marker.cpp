/*
 * Registers the marker by name, with its icon as a field and hiding and showing as operations, so
 * both can be bound as data.
 */
#include "host/ui/minimap_marker.h"

#include "host/core/reflect.h"

namespace host {

static const auto reflect_minimap_marker = Reflect<MinimapMarker>("MinimapMarker")
                                               .field("icon", &MinimapMarker::icon)
                                               .op("hide", &MinimapMarker::hide)
                                               .op("show", &MinimapMarker::show);

}  // namespace host
