// The package's wp_data.ini: where the camera may go, where it stops, what
// the stops say and the colour behind the model.
#pragma once
#include <string>
#include <vector>

#include "importer/conversion_rules.h"

// The file's text; written as UTF-16 with a byte-order mark, so a caption in
// any language reads back as written.
std::wstring SceneDescriptorText(const SceneFraming& framing, const std::vector<std::wstring>& captions,
                                 const Colour& background);
