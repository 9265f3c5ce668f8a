#pragma once
// A placeholder that scenes may carry on level objects; it has no fields and
// does nothing.

#include "host/core/component.h"

class LevelPlaceholder : public host::Component {};
