#include "packages/scene_descriptor.h"
