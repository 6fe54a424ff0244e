// The samples' component types, for their scene documents.
#pragma once

namespace isle::sdk::samples {

void RegisterSampleComponents();

}  // namespace isle::sdk::samples
